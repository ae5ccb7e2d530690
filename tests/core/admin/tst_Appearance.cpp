/*
 * Tests ApplyAppearance, which reads colours, fonts and a background picture from the CONTROL row
 * of the session's connection and applies them to a window's controls. Each test builds its own
 * data folder, session and test database, edits or empties the control row, applies the look to a
 * SampleWindow with one control of each kind, and checks palette roles, fonts and grid properties.
 * The cases cover an empty table, stored values that include unreadable ones, caption colours too
 * close to the screen colour, and no connection at all. Each test makes its session current and
 * sets it back to null before returning.
 */
#include "core/admin/ApplyAppearance.h"
#include "core/admin/ColourText.h"
#include "core/forms/DateBox.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"
#include "platform/grid/SpreadGrid.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

// One control of each kind the look treats differently.
struct SampleWindow : QWidget
{
    // Every control but the status bar sits in this frame, so the frame's colour and the controls'
    // looks are checked separately from the status bar.
    QWidget *frame = new QWidget(this);
    QLabel *label = new QLabel(QStringLiteral("Name"), frame);
    QLineEdit *edit = new QLineEdit(frame);
    QLineEdit *kannada = new QLineEdit(frame);
    DateBox *date = new DateBox(frame);
    QCheckBox *check = new QCheckBox(QStringLiteral("Flag"), frame);
    QPushButton *button = new QPushButton(QStringLiteral("OK"), frame);
    SpreadGrid *grid = new SpreadGrid(frame);
    QStatusBar *status = new QStatusBar(this);
    // Given a 20 point font below so the test can show the status bar's panel is left alone.
    QLabel *panel = new QLabel(status);

    SampleWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(frame);
        layout->addWidget(status);
        status->addWidget(panel);
        QFont f = button->font();
        f.setPointSize(20);
        panel->setFont(f);
        // The font set here is what the tests expect to survive ApplyAppearance on this box.
        kannada->setFont(QFont(QStringLiteral("BRH Kannada"), 13));
    }
};

class tst_Appearance : public QObject
{
    Q_OBJECT

private:
    static QColor colour(const QWidget *w, QPalette::ColorRole role) { return w->palette().color(role); }

private slots:
    void emptyTableGetsItsRowAndTheDefaults()
    {
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();
        // Empties the table so ApplyAppearance meets no control row.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("delete from control")));

        SampleWindow w;
        ApplyAppearance(&w);
        const QColor teal(0x00, 0x80, 0x80);
        const QColor paleYellow(0xFF, 0xFF, 0xC0);
        QCOMPARE(colour(&w, QPalette::Window), teal);
        QCOMPARE(colour(w.frame, QPalette::Window), teal);
        QCOMPARE(colour(w.label, QPalette::Window), teal);
        QCOMPARE(colour(w.label, QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(colour(w.check, QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(colour(w.edit, QPalette::Base), paleYellow);
        QCOMPARE(colour(w.edit, QPalette::Text), teal);
        QCOMPARE(colour(w.date, QPalette::Base), paleYellow);
        // Grid colours are read as dynamic properties of the grid, not from its palette.
        QCOMPARE(w.grid->property("GrayAreaBackColor").value<QColor>(), teal);
        QCOMPARE(w.grid->property("ShadowText").value<QColor>(), teal);
        for (QWidget *control : QList<QWidget *>{w.label, w.edit, w.date, w.check, w.button, w.grid}) {
            QCOMPARE(control->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(control->font().pointSize(), 8);
            QVERIFY(control->font().bold());
        }
        QCOMPARE(w.panel->font().pointSize(), 20); // the status bar keeps its look
        QCOMPARE(w.kannada->font().family(), QStringLiteral("BRH Kannada")); // glyph codes keep their font
        QCOMPARE(w.kannada->font().pointSize(), 13);
        QCOMPARE(colour(w.kannada, QPalette::Base), paleYellow);
        // The table was emptied above, so this read succeeds only because ApplyAppearance wrote a
        // row with a company name.
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("select fcompany from control"))->toString(),
                 QStringLiteral("Quenmar"));
        // Cleared before the local session is destroyed on return.
        Session::setCurrent(nullptr);
    }

    void storedValuesAndFaultyOnes()
    {
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        // The session font size is set before ApplyAppearance runs; the grid check below expects
        // 11 while the control row's size is empty.
        session.gFontSize = QStringLiteral("11");
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();
        QVERIFY(Sql::execute(tdb.db(),
                             QStringLiteral("update control set fscol='255', ftocol='12648447', ffontcol='&H80000008', "
                                            "flbfontcol='blue', ffont='Arial', ffontsize=''")));
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Written to the data root before ApplyAppearance so it finds the background picture
        // there.
        QVERIFY(picture.save(DataFolder::root() + QStringLiteral("/BackPic.JPG"), "JPG"));

        SampleWindow w;
        const QFont designedLabel = w.label->font();
        const QColor designedLabelText = colour(w.label, QPalette::WindowText);
        ApplyAppearance(&w);
        QCOMPARE(colour(&w, QPalette::Window), QColor(Qt::red));
        QCOMPARE(colour(w.edit, QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        // The edit's text colour falls back to the application palette's text colour.
        QCOMPARE(colour(w.edit, QPalette::Text), QGuiApplication::palette().color(QPalette::Text));
        QCOMPARE(colour(w.label, QPalette::WindowText), designedLabelText); // not a colour: as designed
        QCOMPARE(w.label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.label->font().pointSize(), designedLabel.pointSize()); // empty size: as designed
        QCOMPARE(w.grid->font().pointSize(), 11); // grids take the size read at start
        QVERIFY(w.findChild<QObject *>(QStringLiteral("Picture")));
        // A second call must not add a second Picture child.
        ApplyAppearance(&w);
        QCOMPARE(w.findChildren<QObject *>(QStringLiteral("Picture")).size(), 1); // painted once
        Session::setCurrent(nullptr);
    }

    // A caption colour too close to the screen colour gives way to the palette's text colour.
    void captionsStayReadable_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("kept");
        QTest::newRow("white on teal") << "&H808000" << "&HFFFFFF" << true;
        QTest::newRow("white on pale yellow") << "&HC0FFFF" << "&HFFFFFF" << false;
        QTest::newRow("white on silver") << "&HC0C0C0" << "&HFFFFFF" << false;
        QTest::newRow("equal dark colours") << "&H800000" << "&H800000" << false;
        QTest::newRow("black on silver") << "&HC0C0C0" << "&H0" << true;
    }
    void captionsStayReadable()
    {
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(bool, kept);
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("update control set fscol = ?, flbfontcol = ?"), {screen, caption}));
        SampleWindow w;
        ApplyAppearance(&w);
        // A kept caption must equal the colour ColourText parses from the stored text; otherwise
        // the application palette's window-text colour is expected.
        const QColor expected = kept ? *ColourText::colour(caption) : QGuiApplication::palette().color(QPalette::WindowText);
        QCOMPARE(colour(w.label, QPalette::WindowText), expected);
        QCOMPARE(colour(w.check, QPalette::WindowText), expected);
        // The colour the check box really fills its background with.
        QCOMPARE(colour(w.check, w.check->backgroundRole()), *ColourText::colour(screen));
        Session::setCurrent(nullptr);
    }

    void unreadableTableKeepsTheDesignedLook()
    {
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        SampleWindow w;
        const QPalette designed = w.edit->palette();
        ApplyAppearance(&w); // no connection at all
        QCOMPARE(w.edit->palette().color(QPalette::Base), designed.color(QPalette::Base));
        // Not bolded either, so nothing of the look was applied.
        QVERIFY(!w.label->font().bold());
        Session::setCurrent(nullptr);
    }
};

QTEST_MAIN(tst_Appearance)
#include "tst_Appearance.moc"
