/*
 * Drives the candidate record window through its function keys inside the program's main window
 * and checks fields, focus, message boxes and stored rows against a seeded database. Each test
 * builds a Fixture, which signs in a user for a convocation, seeds master and candidate rows and
 * opens the window. FormMode reads "A" during an add, "E" during an edit, "D" during a delete and
 * "Z" when none is under way. The scripted dialogs record every box shown and answer with whatever
 * was queued by dialogs.answer or chooseFile, so a test queues the answer before the key that
 * raises the box. Tests with a backend column run once per database backend.
 */
#include "masters/QueryRows.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaGlyphPicker.h"
#include "platform/kannada/KannadaLineEdit.h"
#include "students/CandidateRecordStore.h"
#include "students/STUDENT.h"
#include "students/StudentWindows.h"
#include "support/CandidateRows.h"
#include "support/MainWindowBench.h"
#include "support/TestShare.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// Passes every box on to the scripted dialogs, noting what the window showed at that moment.
class WatchedMessages final : public MessageService
{
public:
    // Reads the installed service before installing itself, so every box is forwarded to the
    // scripted dialogs and their queued answers still apply.
    explicit WatchedMessages(std::function<QString()> watch)
        : m_previous(MessageService::current()), m_watch(std::move(watch))
    {
        MessageService::install(this);
    }
    // Puts back the service that was current at construction, so nested instances must be
    // destroyed in reverse order, as a stack object in a test ensures.
    ~WatchedMessages() override { MessageService::install(m_previous); }

    // One entry per box, in the order shown, holding what the watch returned while that box was
    // pending.
    QStringList seen;

    // The watch runs before forwarding, so it records the window's state while the box is up
    // rather than after the answer is handled.
    MsgAnswer show(const MsgBoxRequest &request) override
    {
        seen << m_watch();
        return m_previous->show(request);
    }

private:
    // Not owned; it is only restored on destruction.
    MessageService *m_previous;
    std::function<QString()> m_watch;
};

// Creates the parent folder first because saving an image does not create missing directories; a
// failed save only warns, and the test then fails on its own comparisons.
void writePicture(const QString &path, Qt::GlobalColor colour, const char *format)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A 12 by 14 solid picture, so any pixel tested, such as (5, 5), carries the fill colour; the
    // explicit format lets a file's content differ from its extension, for example a BMP file
    // named .bmp beside a JPG of the same candidate.
    QImage image(12, 14, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, format))
        qWarning("picture %s not written", qPrintable(path));
}

} // namespace

// The candidate record window in the program's own main window, driven by its keys.
class tst_STUDENT : public QObject
{
    Q_OBJECT

private:
    // One per test: the bench supplies the session, the database, the scripted dialogs, the data
    // folder and the key helpers used below, and this fixture adds the candidate window and field
    // access by index.
    struct Fixture : MainWindowBench
    {
        // Stays null when the window is not opened for the signed-in user and convocation, which
        // opensOutsideAdministrationOnly checks.
        QPointer<STUDENT> form;

        // The session is filled before the window is shown and opened, because whether the window
        // opens depends on user and convocation; seeding also comes first so the window finds the
        // rows.
        explicit Fixture(const QString &user = QStringLiteral("OPER"),
                         const QString &convocation = QStringLiteral("C24"),
                         const QString &backend = QStringLiteral("sqlite"))
            : MainWindowBench(backend)
        {
            session.gUserName = user;
            session.gConvoCode = convocation;
            seed();
            show(registerStudentWindows);
            form = open<STUDENT>(QStringLiteral("N22"), QStringLiteral("STUDENT"));
        }

        // Seeds the masters for C24, a second convocation C25, university U1 and four candidates:
        // R1 (university U1, female, serial 00041), R2 (MSC at college C002), R3 (certificate
        // DC0007, serial 00007) and R9 in C25. The ok chain stops at the first failure and reports
        // it once.
        void seed()
        {
            CandidateRows rows(database.db());
            bool ok = rows.addMasters(QStringLiteral("C24"));
            ok = ok && exec("insert into masconvo (fconvocode, fconvoname) values ('C25', 'CONVOCATION C25')");
            ok = ok && exec("insert into masuniv (funivcode, funivname) values ('U1', 'UNIVERSITY ONE')");
            ok = ok && rows.add({.fregno = "R1", .funivcode = "U1"});
            ok = ok && rows.add({.fregno = "R2", .fdegree = "MSC", .fcollcode = "C002"});
            ok = ok && rows.add({.fregno = "R3", .fcertno = "DC0007", .funivcode = "U1"});
            ok = ok && rows.add({.fregno = "R9", .fconvocode = "C25"});
            ok = ok && exec("update convo set fsex = 'F', fprintord = '00041' where fregno = 'R1'");
            ok = ok && exec("update convo set fprintord = '00007' where fregno = 'R3'");
            if (!ok)
                qWarning("seed failed: %s", qPrintable(rows.lastError()));
        }
        // Runs one statement on the test database and returns whether it succeeded.
        bool exec(const char *sql) const { return Sql::execute(database.db(), QLatin1String(sql)); }

        // Index i is the window's field number: 0 is the register number, 17 the convocation, 12,
        // 13, 14 and 19 the descriptions of fields 2, 3, 4 and 18.
        QLineEdit *text(int i) const { return form->text(i); }
        // Scans fields 0 to 25 and returns the index of the one holding focus, or -1 when focus is
        // on anything else.
        int focusedField() const
        {
            for (int i = 0; i < 26; ++i) {
                if (QApplication::focusWidget() == text(i))
                    return i;
            }
            return -1;
        }
        // Lets pending events run after the focus change so the field's focus handling is done
        // before the next key arrives.
        void focus(int i) const
        {
            text(i)->setFocus(Qt::OtherFocusReason);
            settle();
        }
        // Answers "<no row>" when no row matches and "<null>" for an SQL null, so tests can tell a
        // missing row, a null and an empty string apart; name is pasted into the statement and
        // must be a column of convo.
        QString column(const char *name, const QString &regNo, const QString &convocation = QStringLiteral("C24")) const
        {
            const std::optional<QVariant> value =
                Sql::scalar(database.db(),
                            QStringLiteral("select ") + QLatin1String(name) +
                                QStringLiteral(" from convo where fregno = ? and fconvocode = ?"),
                            {regNo, convocation});
            if (!value)
                return QStringLiteral("<no row>");
            return value->isNull() ? QStringLiteral("<null>") : value->toString();
        }
        // Counts every row of convo, across convocations and degrees.
        int candidates() const
        {
            return Sql::scalar(database.db(), QStringLiteral("select count(*) from convo"))->toInt();
        }
        // An add with every mandatory field filled, the register number accepted.
        void startAdd(const QString &regNo)
        {
            // F4 starts an add and Return accepts the typed register number, which must not exist
            // in this convocation. The other mandatory fields and the sex and active fields are
            // then set directly, so no typing filter or exit test runs until a field is left or
            // the record is saved; the convocation is already filled by F4.
            key(Qt::Key_F4);
            QTest::keyClicks(text(0), regNo);
            key(Qt::Key_Return);
            // Values chosen to pass every field test: degree BSC, college C001, class FC and
            // university U1 exist in the seeded masters, sex F is one of M or F, and active F is
            // one of T or F.
            const QList<QPair<int, QString>> values{{1, "Meera Rao"}, {2, "BSC"},        {3, "C001"},
                                                    {4, "FC"},        {18, "U1"},        {5, "F"},
                                                    {7, "2024"},      {8, "APRIL 2024"}, {10, "F"}};
            for (const auto &[field, value] : values)
                text(field)->setText(value);
        }
    };

    // Presses Esc in the look-up list once it is open (it is modal).
    void closeListWithEsc(int tries)
    {
        // A look-up list is modal, so the key that opens it does not return until it closes; this
        // timer must therefore be started before that key. It looks every 5 ms, up to tries times
        // (200 tries is about one second), and sends Esc to the list's focus widget or to the list
        // itself.
        QTimer::singleShot(5, this, [this, tries] {
            QWidget *list = QApplication::activeModalWidget();
            if (list && list->isVisible())
                QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
            else if (tries > 0)
                closeListWithEsc(tries - 1);
            else
                qWarning("look-up list not open");
        });
    }

private slots:
    // The administrator fixture sits in its own scope so it is torn down before the operator
    // fixture is built.
    void opensOutsideAdministrationOnly()
    {
        {
            // With user ADMIN and convocation ADMN the database opens but the window does not, so
            // the null form is not a database failure.
            Fixture admin(QStringLiteral("ADMIN"), QStringLiteral("ADMN"));
            QVERIFY2(admin.database.isOpen(), admin.database.errorText());
            QVERIFY(!admin.form);
        }

        Fixture f;
        QVERIFY(f.form);
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Students . . ."));
        // The window starts with no row shown and its fields frame disabled until a mode key is
        // pressed.
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(!f.form->frame(0)->isEnabled());
        // The mandatory list is checked in its exact order, and navCount 21 matches the 21
        // distinct fields walked in enterWalksTheNavigationList.
        QCOMPARE(f.form->mandList, QStringLiteral("T0,T1,T2,T3,T4,T18,T7,T8,T17"));
        QCOMPARE(f.form->navCount, 21);
        // The Kannada fields are shown in their font; the rest keep the window's.
        for (int i : {15, 21, 23, 25}) {
            auto *kannada = qobject_cast<KannadaLineEdit *>(f.text(i));
            QVERIFY(kannada);
            QCOMPARE(kannada->font().family(), QLatin1String(KannadaFonts::nudi));
            QCOMPARE(kannada->font().pointSize(), KannadaFonts::fieldPointSize);
        }
        QCOMPARE(f.text(1)->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.text(0)->maxLength(), 10);
        QCOMPARE(f.text(17)->maxLength(), 10);
        QCOMPARE(f.text(5)->toolTip(), QStringLiteral("Sex, M - Male, F - Female"));
        // The save and exit handlers must exist as slots under these exact signatures.
        QVERIFY(f.form->metaObject()->indexOfSlot("CmdSave_Click()") >= 0);
        QVERIFY(f.form->metaObject()->indexOfSlot("cmdExit_Click()") >= 0);
    }

    // Adds the backend column so the browse runs on every backend.
    void browsesTheConvocationWithDescriptionsAndPhotos_data() { TestDatabase::addBackendColumn(); }
    void browsesTheConvocationWithDescriptionsAndPhotos()
    {
        QFETCH(QString, backend);
        Fixture f(QStringLiteral("OPER"), QStringLiteral("C24"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // R1 gets both a JPG and a BMP and the BMP is the one shown; R2 has only an upper-case
        // .JPEG, which is still found.
        writePicture(f.folder.file("Photos/R1.jpg"), Qt::red, "JPG");
        writePicture(f.folder.file("Photos/R1.bmp"), Qt::blue, "BMP");
        writePicture(f.folder.file("Photos/R2.JPEG"), Qt::green, "JPG");

        // F8 shows the first row of the convocation; degree, college, class and university codes
        // are shown with their master descriptions, and field 15 holds the Kannada name exactly as
        // seeded.
        f.key(Qt::Key_F8);
        QCOMPARE(f.text(0)->text(), QStringLiteral("R1"));
        QCOMPARE(f.text(1)->text(), QStringLiteral("ANU RAO"));
        QCOMPARE(f.text(5)->text(), QStringLiteral("F"));
        QCOMPARE(f.text(16)->text(), QStringLiteral("00041"));
        QCOMPARE(f.text(12)->text(), QStringLiteral("Bachelor of Science"));
        QCOMPARE(f.text(13)->text(), QStringLiteral("First College"));
        QCOMPARE(f.text(14)->text(), QStringLiteral("First Class"));
        QCOMPARE(f.text(19)->text(), QStringLiteral("UNIVERSITY ONE"));
        QCOMPARE(f.text(15)->text(), QStringLiteral("\u00C1\u00E5 \u00D1\u00E0"));
        QCOMPARE(QFileInfo(f.form->shownPhoto()).fileName(), QStringLiteral("R1.bmp"));
        // Checking a pixel's colour proves the BMP's content was loaded, not only its name chosen.
        QCOMPARE(f.form->IMG()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
        QVERIFY(!f.form->frame(0)->isEnabled());
        // Panel 2 lists the browse keys while no mode is active.
        QCOMPARE(f.form->statusPanel(2), QStringLiteral(" F4-Add, F5-Edit, F7-Delete, Ctl+T-Close "));

        // F3 steps to the next row; moving to a candidate without a photograph clears both the
        // path and the picture.
        f.key(Qt::Key_F3); // R3 has no photograph
        QCOMPARE(f.text(0)->text(), QStringLiteral("R3"));
        QVERIFY(f.form->shownPhoto().isEmpty());
        QVERIFY(f.form->IMG()->pixmap().isNull());

        f.key(Qt::Key_F3); // R2: another degree and college, a photograph in capitals
        QCOMPARE(f.text(0)->text(), QStringLiteral("R2"));
        QCOMPARE(f.text(12)->text(), QStringLiteral("Master of Science"));
        QCOMPARE(f.text(13)->text(), QStringLiteral("Second College"));
        // R2 has no university code, so its description stays empty.
        QCOMPARE(f.text(19)->text(), QString()); // no university code
        QCOMPARE(QFileInfo(f.form->shownPhoto()).fileName(), QStringLiteral("R2.JPEG"));
        // At the last row of C24 F3 stays on R2, since R9 belongs to C25 and is not in this
        // browse.
        f.key(Qt::Key_F3); // R9 is of another convocation
        QCOMPARE(f.text(0)->text(), QStringLiteral("R2"));
    }

    // Each row types into one field during an add: the name keeps case but turns an apostrophe
    // into a backquote; codes are upper-cased with the same swap; the year keeps only digits and
    // dots, so 2a0.4 becomes 20.4; the Kannada fields keep what is typed, apostrophe included.
    void typingRules_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name keeps case") << 1 << "o'neil rao"
                                         << "o`neil rao";
        QTest::newRow("codes upper-cased") << 2 << "b'sc"
                                           << "B`SC";
        QTest::newRow("year digits and dot") << 7 << "2a0.4"
                                             << "20.4";
        QTest::newRow("kannada as typed") << 15 << "ab'C"
                                          << "ab'C";
        QTest::newRow("kannada surname") << 25 << "q'r"
                                         << "q'r";
    }
    // keyClicks sends real key events, so the window's per-field filtering applies, unlike setText
    // elsewhere; F4 enables the fields first.
    void typingRules()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f;
        f.key(Qt::Key_F4);
        f.focus(field);
        QTest::keyClicks(f.text(field), typed);
        QCOMPARE(f.text(field)->text(), shown);
    }

    // With every field valid, Return moves focus along the navigation list: 0, 1, 15, 24, 25, 20,
    // 21, 22, 23, 2, 3, 4, 18, 5, 6, 7, 8, 9, 11, 10, 17. On the last field Return keeps focus
    // there, so the 22 presses end with 17 three times.
    void enterWalksTheNavigationList()
    {
        Fixture f;
        f.startAdd(QStringLiteral("R5"));
        // Set explicitly so the convocation's exit test passes when the walk reaches it.
        f.text(17)->setText(QStringLiteral("C24"));
        f.focus(0);
        QList<int> walked{0};
        for (int step = 0; step < 22; ++step) {
            f.key(Qt::Key_Return);
            walked << f.focusedField();
        }
        QCOMPARE(walked,
                 (QList<int>{0, 1, 15, 24, 25, 20, 21, 22, 23, 2, 3, 4, 18, 5, 6, 7, 8, 9, 11, 10, 17, 17, 17}));
        QCOMPARE(f.dialogs.texts(), QStringList());
        // Up walks back without testing anything.
        f.text(5)->setText(QStringLiteral("X"));
        f.focus(5);
        f.key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.text(18));
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    // Each row names the field, the value left in it, the expected box text (empty for none), the
    // field holding its description (-1 for none) and the expected description. " msc" with a
    // leading space and lower case is accepted as MSC; an unknown code leaves its description
    // empty; active refuses both Y and an empty value.
    void fieldTests_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("described");
        QTest::addColumn<QString>("description");
        QTest::newRow("degree unknown") << 2 << "XYZ"
                                        << "Invalid Degree Code" << 12 << "";
        QTest::newRow("degree") << 2 << " msc"
                                << "" << 12 << "Master of Science";
        QTest::newRow("college unknown") << 3 << "C9"
                                         << "Invalid College Code" << 13 << "";
        QTest::newRow("college") << 3 << "C002"
                                 << "" << 13 << "Second College";
        QTest::newRow("class unknown") << 4 << "SC"
                                       << "Invalid Class Code" << 14 << "";
        QTest::newRow("university unknown") << 18 << "U2"
                                            << "Invalid University Code" << 19 << "";
        QTest::newRow("university") << 18 << "U1"
                                    << "" << 19 << "UNIVERSITY ONE";
        QTest::newRow("convocation unknown") << 17 << "C99"
                                             << "Invalid Convocation Code" << -1 << "";
        QTest::newRow("convocation") << 17 << "C25"
                                     << "" << -1 << "";
        QTest::newRow("sex") << 5 << "X"
                             << "Enter M - Male, F - Female" << -1 << "";
        QTest::newRow("active") << 10 << "Y"
                                << "Enter T - Activate, F - Deactivate" << -1 << "";
        QTest::newRow("active empty") << 10 << ""
                                      << "Enter T - Activate, F - Deactivate" << -1 << "";
    }
    // The boxes from startAdd are cleared so only the one raised by leaving the field counts.
    void fieldTests()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, described);
        QFETCH(QString, description);
        Fixture f;
        f.startAdd(QStringLiteral("R5"));
        f.dialogs.clearShown();
        f.text(field)->setText(value);
        f.focus(field);
        // Tab forwards runs the field's exit test; on failure the box carries the program title
        // and focus stays in the field.
        f.key(Qt::Key_Tab); // forwards
        QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(f.dialogs.shown().last().title, programTitle());
            QCOMPARE(QApplication::focusWidget(), f.text(field));
        }
        if (described >= 0)
            QCOMPARE(f.text(described)->text(), description);
        // Backwards nothing is tested.
        f.dialogs.clearShown();
        f.focus(field);
        // Backtab leaves the same value without any test, so no box appears even for an invalid
        // value.
        QTest::keyClick(f.text(field), Qt::Key_Backtab);
        f.settle();
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    // In an add the register number is checked against the signed-in convocation only: "r1" is
    // refused because R1 exists in C24, and R9 is accepted because it exists only in C25.
    void registerNumberOpensOrRefuses()
    {
        Fixture f;
        // Add: a register number of this convocation is refused, one of another is accepted.
        f.key(Qt::Key_F4);
        QCOMPARE(f.text(17)->text(), QStringLiteral("C24"));
        QTRY_COMPARE(QApplication::focusWidget(), f.text(0));
        // Typed in lower case and still found, as the typing filter upper-cases codes.
        QTest::keyClicks(f.text(0), QStringLiteral("r1"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.dialogs.texts(), QStringList{"This Code already exist!!"});
        QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Exclamation);
        QCOMPARE(QApplication::focusWidget(), f.text(0));
        f.text(0)->setText(QStringLiteral("R9"));
        f.key(Qt::Key_Return);
        // Still one box, so accepting R9 raised none and focus moved on to the name.
        QCOMPARE(f.dialogs.shown().size(), 1);
        QCOMPARE(QApplication::focusWidget(), f.text(1));
        // F1 in the register number of a new candidate lists nothing.
        f.focus(0);
        // F1 in the register number during an add leaves the field as it was.
        f.key(Qt::Key_F1);
        QCOMPARE(f.text(0)->text(), QStringLiteral("R9"));

        // F11 cancels the add; the Yes for its box is queued before the key.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        // Edit with no row shown: unknown and other-convocation numbers are refused.
        f.key(Qt::Key_F5);
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QTRY_COMPARE(QApplication::focusWidget(), f.text(0));
        QVERIFY(f.text(0)->text().isEmpty()); // nothing saved yet
        // An unknown number and a number of another convocation give the same refusal and keep
        // focus in field 0.
        for (const char *regNo : {"R404", "R9"}) {
            f.dialogs.clearShown();
            f.text(0)->setText(QLatin1String(regNo));
            f.key(Qt::Key_Return);
            QCOMPARE(f.dialogs.texts(), QStringList{"Invalid Reg. No."});
            QCOMPARE(QApplication::focusWidget(), f.text(0));
        }
        // Opening R2 fills its fields and descriptions, enables the frame and empties the key
        // panel while the edit lasts.
        f.text(0)->setText(QStringLiteral("R2"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.text(12)->text(), QStringLiteral("Master of Science"));
        QCOMPARE(f.text(3)->text(), QStringLiteral("C002"));
        QVERIFY(f.form->frame(0)->isEnabled());
        QCOMPARE(f.form->statusPanel(2), QString());
        // Back to the register number and on again keeps what was typed meanwhile.
        f.text(6)->setText(QStringLiteral("GM"));
        f.focus(1);
        f.key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.text(0));
        f.key(Qt::Key_Return);
        QCOMPARE(f.text(6)->text(), QStringLiteral("GM"));
    }

    // F6 saves; each part below leaves one check failing and expects the save to stop before any
    // row is written.
    void saveStopsOnFailedChecks()
    {
        Fixture f;
        const int before = f.candidates();
        // The register number being typed is tested first: a duplicate stops the save.
        f.startAdd(QStringLiteral("R5"));
        f.dialogs.clearShown();
        // The register number is changed while focus is in it, so F6 tests it first: R2 exists,
        // the save stops and the add goes on.
        f.text(0)->setText(QStringLiteral("R2"));
        f.focus(0);
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"This Code already exist!!"});
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));

        // An empty convocation is asked for before anything else.
        f.text(0)->setText(QStringLiteral("R5"));
        // With the convocation empty the save asks for it before the other mandatory fields, even
        // with focus on field 8, and moves focus to field 17.
        f.text(17)->clear();
        f.focus(8);
        f.dialogs.clearShown();
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"Enter Convocation number"});
        QCOMPARE(QApplication::focusWidget(), f.text(17));

        // Every mandatory field is checked at the save.
        f.text(17)->setText(QStringLiteral("C24"));
        // Two spaces count as empty: the class field fails the mandatory check and receives focus.
        f.text(4)->setText(QStringLiteral("  "));
        f.focus(6);
        f.dialogs.clearShown();
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"Information should be entered"});
        QCOMPARE(QApplication::focusWidget(), f.text(4));
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));
        QCOMPARE(f.candidates(), before);
    }

    // Adds the backend column so add and edit run on every backend.
    void addThenEditDrawsTheSerial_data() { TestDatabase::addBackendColumn(); }
    void addThenEditDrawsTheSerial()
    {
        QFETCH(QString, backend);
        Fixture f(QStringLiteral("OPER"), QStringLiteral("C24"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // With every serial cleared, the first serial drawn is 00001.
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("update convo set fprintord = null")));
        f.startAdd(QStringLiteral("R5"));
        // A two-word Kannada name with an apostrophe, so its storage and the word learning below
        // can be checked.
        f.text(15)->setText(QStringLiteral("\u00C1\u00E5 \u00D1'"));
        f.text(10)->setText(QStringLiteral("T"));
        f.focus(8);
        f.key(Qt::Key_F6);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.column("fname", "R5"), QStringLiteral("Meera Rao"));
        QCOMPARE(f.column("fnamekan", "R5"), QStringLiteral("\u00C1\u00E5 \u00D1'"));
        QCOMPARE(f.column("fmanual", "R5"), QStringLiteral("T"));
        // An add stores the row with active T but draws no serial; the window remembers R5 as the
        // last saved number and clears its fields.
        QCOMPARE(f.column("fprintord", "R5"), QStringLiteral("<null>")); // no serial on add
        QCOMPARE(f.form->LastRegNo(), QStringLiteral("R5"));
        QVERIFY(f.text(0)->text().isEmpty());

        // Edit with nothing shown opens the candidate saved last; activating draws the serial.
        WatchedMessages watch([&f] { return f.text(16)->text(); });
        f.dialogs.clearShown();
        // F5 with no row shown proposes the last saved number, and Return opens it.
        f.key(Qt::Key_F5);
        QCOMPARE(f.text(0)->text(), QStringLiteral("R5"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.text(1)->text(), QStringLiteral("Meera Rao"));
        QCOMPARE(f.text(10)->text(), QStringLiteral("T"));
        f.focus(22);
        // Saving an active row without a serial draws one and shows it in an Information box;
        // field 16 holds it while the box is up and is cleared afterwards.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"Sl. No. is \r\n00001"});
        QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Information);
        QCOMPARE(watch.seen, QStringList{"00001"});
        QCOMPARE(f.column("fprintord", "R5"), QStringLiteral("00001"));
        // The name's two words against the two Kannada words are learned.
        QCOMPARE(Sql::scalar(f.database.db(), QStringLiteral("select count(*) from kanlib"))->toInt(), 2);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(f.text(16)->text().isEmpty());
    }

    // R3 has certificate DC0007; the tests expect operators to be refused changes and deletion of
    // such a candidate, each with one box naming its register number.
    void certifiedCandidatesSayWhy()
    {
        {
            Fixture f;
            f.key(Qt::Key_F8);
            f.key(Qt::Key_F3); // R3, the certified one
            QCOMPARE(f.text(0)->text(), QStringLiteral("R3"));
            f.key(Qt::Key_F5);
            // Editing an existing row disables the register number and starts at the name.
            QVERIFY(!f.text(0)->isEnabled());
            QTRY_COMPARE(QApplication::focusWidget(), f.text(1));
            f.text(6)->setText(QStringLiteral("GM"));
            f.text(9)->setText(QStringLiteral("DC9999"));
            // The refused save writes nothing: caste stays null and the certificate number stays
            // DC0007.
            f.key(Qt::Key_F6);
            QCOMPARE(f.dialogs.texts().size(), 1);
            QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("R3")), qPrintable(f.dialogs.lastText()));
            QCOMPARE(f.column("fcaste", "R3"), QStringLiteral("<null>"));
            QCOMPARE(f.column("fcertno", "R3"), QStringLiteral("DC0007"));

            f.dialogs.clearShown();
            f.key(Qt::Key_F8);
            f.key(Qt::Key_F3);
            // Yes answers "Confirm deletion"; the second box names R3 and the row stays active.
            f.dialogs.answer(MsgAnswer::Yes);
            f.key(Qt::Key_F7);
            QCOMPARE(f.dialogs.texts().size(), 2);
            QCOMPARE(f.dialogs.texts().first(), QStringLiteral("Confirm deletion"));
            QVERIFY(f.dialogs.lastText().contains(QStringLiteral("R3")));
            QCOMPARE(f.column("factive", "R3"), QStringLiteral("T"));
            QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        }
        // The administrator alone changes a printed candidate's certificate number.
        Fixture admin(QStringLiteral("ADMIN"));
        admin.key(Qt::Key_F8);
        admin.key(Qt::Key_F3);
        admin.key(Qt::Key_F5);
        admin.text(9)->setText(QStringLiteral("DC0008"));
        admin.focus(6);
        admin.key(Qt::Key_F6);
        QCOMPARE(admin.column("fcertno", "R3"), QStringLiteral("DC0008"));
    }

    // Another connection writes the open row before F6 (a print run's certificate number, another
    // operator's save): the save writes nothing and says why; the next opening of the row reads
    // it as stored now, and the edit redone there is saved.
    void staleSaveWritesNothing_data()
    {
        // Columns: the backend, the user, the column written by the other connection, that
        // column's field, the value written, whether the edit was opened by typing the register
        // number, how the row is reopened, and the father's name expected after the reopened save.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("column"); // written by the other connection
        QTest::addColumn<int>("field");      // that column's field
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("typedRegNo"); // the edit opened the row by its Reg. No., else from the browse
        QTest::addColumn<QString>("reopen");  // how the operator opens the row again
        QTest::addColumn<QString>("father");  // after the save of the row opened again
        // For each backend, three ways of reopening are tried for both the administrator and the
        // operator, plus one case where the row was opened and reopened by typing its number.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toUtf8();
            for (const char *reopen : {"Reg. No. left", "F6 in the Reg. No.", "cancel and edit"}) {
                // Printed now, the row keeps its columns but for the administrator's two.
                QTest::addRow("%s ADMIN after a print, %s", b.constData(), reopen)
                    << backend << "ADMIN" << "fcertno" << 9 << "A000021" << false << reopen << "<null>";
                QTest::addRow("%s operator after an edit, %s", b.constData(), reopen)
                    << backend << "OPER" << "fmotname" << 22 << "SITA" << false << reopen << "RAMAPPA";
            }
            QTest::addRow("%s operator after an edit, Reg. No. typed and retyped", b.constData())
                << backend << "OPER" << "fmotname" << 22 << "SITA" << true << "Reg. No. retyped" << "RAMAPPA";
        }
    }
    // The other connection writes the row after it was opened and before F6; the save must detect
    // the change, write nothing, keep the edit open and store the redone edit once the row is
    // reopened.
    void staleSaveWritesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, user);
        QFETCH(QString, column);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(bool, typedRegNo);
        QFETCH(QString, reopen);
        QFETCH(QString, father);
        Fixture f(user, QStringLiteral("C24"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        if (typedRegNo) {
            f.key(Qt::Key_F5);
            QTRY_COMPARE(QApplication::focusWidget(), f.text(0));
            f.type(QStringLiteral("R1"));
            f.key(Qt::Key_Return);
            QCOMPARE(f.text(1)->text(), QStringLiteral("ANU RAO"));
        } else {
            f.key(Qt::Key_F8);
            QCOMPARE(f.text(0)->text(), QStringLiteral("R1"));
            f.key(Qt::Key_F5);
        }
        // Runs on a second connection and returns an empty text when the update succeeds.
        QCOMPARE(f.database.executeElsewhere(
                     QStringLiteral("update convo set %1 = ? where fregno = 'R1' and fconvocode = 'C24'").arg(column),
                     {value}),
                 QString());
        // Field 20 is the father's name, the ffatname column.
        f.text(20)->setText(QStringLiteral("RAMAPPA"));
        f.focus(6);
        f.key(Qt::Key_F6);
        // The refusal names the register number and degree; the mode stays E, the other
        // connection's value stays, and ffatname is still null.
        QCOMPARE(f.dialogs.texts(), QStringList{"Reg. No. R1 (BSC) was changed by another operator since it was opened: "
                                                "nothing was saved. Open it again."});
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QCOMPARE(f.column(column.toLatin1().constData(), QStringLiteral("R1")), value);
        QCOMPARE(f.column("ffatname", QStringLiteral("R1")), QStringLiteral("<null>"));
        // What was typed stays in view until the row is opened again from its Reg. No.
        QCOMPARE(f.text(20)->text(), QStringLiteral("RAMAPPA"));
        QVERIFY(f.text(0)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), f.text(0));

        f.dialogs.clearShown();
        // Each branch reopens R1 in its own way: Return on the number left as it is, the number
        // retyped, F6 with focus in the number, or cancel with F11 and edit again from the browse.
        if (reopen == QLatin1String("Reg. No. left")) {
            f.key(Qt::Key_Return);
        } else if (reopen == QLatin1String("Reg. No. retyped")) {
            f.text(0)->clear();
            f.type(QStringLiteral("r1"));
            f.key(Qt::Key_Return);
        } else if (reopen == QLatin1String("F6 in the Reg. No.")) {
            f.key(Qt::Key_F6); // shows the row as stored now and saves nothing yet
        } else {
            f.dialogs.answer(MsgAnswer::Yes);
            f.key(Qt::Key_F11);
            f.key(Qt::Key_F8);
            f.key(Qt::Key_F5);
        }
        // Reopening reloads the row as stored now: the other connection's value shows and the
        // father's name typed before is gone.
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QCOMPARE(f.text(0)->text(), QStringLiteral("R1"));
        QCOMPARE(f.text(field)->text(), value);
        QCOMPARE(f.text(20)->text(), QString());
        QCOMPARE(f.column("ffatname", QStringLiteral("R1")), QStringLiteral("<null>"));

        f.dialogs.clearShown();
        f.text(20)->setText(QStringLiteral("RAMAPPA"));
        f.focus(6);
        f.key(Qt::Key_F6);
        // The redone save raises no stale-row box; the mode returns to Z and both the father's
        // name and the other connection's value are as expected.
        QCOMPARE(f.dialogs.texts().filter(QStringLiteral("another operator")), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.column("ffatname", QStringLiteral("R1")), father);
        QCOMPARE(f.column(column.toLatin1().constData(), QStringLiteral("R1")), value);
        // Every queued answer has been used, so no reopening path skipped a box it was expected to
        // raise.
        QVERIFY(f.dialogs.allUsed());
    }

    // F6 on a printed candidate with nothing changed says so and writes nothing: no serial, no
    // user, no learned word.
    void printedCandidateUnchangedWritesNothing_data()
    {
        // One row per backend and user, administrator and operator.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("user");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *user : {"ADMIN", "OPER"})
                QTest::addRow("%s %s", qPrintable(backend), user) << backend << user;
        }
    }
    void printedCandidateUnchangedWritesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, user);
        Fixture f(user, QStringLiteral("C24"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // R3 is printed, active and has no serial (activated before serials were drawn).
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("update convo set fprintord = null where fregno = 'R3'")));
        // The browse navigation is built again after the update and stored in the session for the
        // window's browse.
        f.session.gNavRs = CandidateRecordStore(f.database.db(), user, QStringLiteral("C24")).navigation(nullptr);
        const QString row = QStringLiteral("select * from convo where fregno = 'R3'");
        // Snapshots of the row and of the word library, compared after F6 to show neither changed.
        const QStringList before = queryRows(f.database.db(), row);
        const QStringList library = queryRows(f.database.db(), QStringLiteral("select * from kanlib"));
        f.key(Qt::Key_F8);
        f.key(Qt::Key_F3);
        QCOMPARE(f.text(0)->text(), QStringLiteral("R3"));
        f.key(Qt::Key_F5);
        f.focus(6);
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"The certificate of Reg. No. R3 is printed; the record was not changed."});
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(queryRows(f.database.db(), row), before);
        QCOMPARE(queryRows(f.database.db(), QStringLiteral("select * from kanlib")), library);
    }

    // A candidate with a BSC and an MSC row: the edit of the row the browse stands on changes
    // that row only (its fields and its activation serial).
    void editChangesTheOpenedDegreeRowOnly()
    {
        Fixture f;
        // A second row for R1 with degree MSC; the navigation is rebuilt so the browse includes
        // it.
        QVERIFY(CandidateRows(f.database.db()).add({.fregno = "R1", .fdegree = "MSC", .fcollcode = "C002"}));
        f.session.gNavRs = CandidateRecordStore(f.database.db(), QStringLiteral("OPER"), QStringLiteral("C24")).navigation(nullptr);
        f.key(Qt::Key_F8);
        f.key(Qt::Key_F3);
        // Browse order here is R1 BSC, R3, then R1 MSC, so two F3 presses reach the MSC row.
        f.key(Qt::Key_F3); // R1's MSC row, after the BSC rows R1 and R3
        QCOMPARE(f.text(0)->text(), QStringLiteral("R1"));
        QCOMPARE(f.text(12)->text(), QStringLiteral("Master of Science"));
        f.key(Qt::Key_F5);
        // Name changed, and university, year and exam filled so the mandatory checks pass on a row
        // seeded without them.
        f.text(1)->setText(QStringLiteral("Second Degree"));
        f.text(18)->setText(QStringLiteral("U1"));
        f.text(7)->setText(QStringLiteral("2024"));
        f.text(8)->setText(QStringLiteral("APRIL 2024"));
        f.focus(6);
        f.key(Qt::Key_F6);
        // With 00041 the highest stored serial, the MSC row gets 00042 as its own serial.
        QCOMPARE(f.dialogs.texts(), QStringList{"Sl. No. is \r\n00042"}); // the MSC row's own serial
        // Ordered by degree so the BSC row comes first; it must keep its name and serial 00041.
        const QString rows = QStringLiteral("select fdegree || ':' || fname || ':' || fprintord from convo "
                                            "where fregno = 'R1' order by fdegree");
        QCOMPARE(Sql::firstColumn(f.database.db(), rows).value_or(QVariantList()),
                 (QVariantList{QStringLiteral("BSC:ANU RAO:00041"), QStringLiteral("MSC:Second Degree:00042")}));
    }

    // Delete does not remove rows: it sets factive to F after a Yes.
    void deleteDeactivates()
    {
        Fixture f;
        // "No" leaves the row and empties the fields.
        f.key(Qt::Key_F8);
        // No answers "Confirm deletion", whose box is titled Delete; the row stays active and the
        // fields are emptied.
        f.dialogs.answer(MsgAnswer::No);
        f.key(Qt::Key_F7);
        QCOMPARE(f.dialogs.texts(), QStringList{"Confirm deletion"});
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("Delete"));
        QCOMPARE(f.column("factive", "R1"), QStringLiteral("T"));
        QVERIFY(f.text(0)->text().isEmpty());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));

        // Delete with nothing shown waits for the register number; "Yes" deactivates.
        f.key(Qt::Key_F7);
        QTRY_COMPARE(QApplication::focusWidget(), f.text(0));
        f.text(0)->setText(QStringLiteral("R1"));
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_Return);
        // Deactivation also clears the serial.
        QCOMPARE(f.column("factive", "R1"), QStringLiteral("F"));
        QCOMPARE(f.column("fprintord", "R1"), QStringLiteral("<null>"));
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(!f.form->frame(0)->isEnabled());

        // A deactivation that fails is rolled back and leaves the window in delete mode.
        f.key(Qt::Key_F8);
        // Renaming the table makes the deactivation fail, giving a second box titled Message and
        // leaving delete mode on.
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("alter table convo rename to convo_away")));
        f.dialogs.clearShown();
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F7);
        QCOMPARE(f.dialogs.texts().size(), 2);
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("Message"));
        QCOMPARE(f.form->FormMode(), QStringLiteral("D"));
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("alter table convo_away rename to convo")));
        // With the table back, R2 is still active, so the failed change left nothing behind.
        QCOMPARE(f.column("factive", "R2"), QStringLiteral("T"));
        // F11 with Yes leaves delete mode for Z.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
    }

    void photoMovesOnlyAfterASave()
    {
        Fixture f;
        const QString chosen = f.folder.file("camera/shot.jpg");
        writePicture(chosen, Qt::red, "JPG");
        // In browse mode a double click opens no dialog: the one choice waits for the add.
        f.dialogs.chooseFile(chosen);
        QTest::mouseDClick(f.form->IMG(), Qt::LeftButton);
        QVERIFY(!f.dialogs.allUsed());

        f.startAdd(QStringLiteral("R6"));
        // During an add the double click takes the queued choice, showing it and keeping it as the
        // photo file; nothing is copied to the photos folder yet.
        QTest::mouseDClick(f.form->IMG(), Qt::LeftButton);
        QCOMPARE(f.form->shownPhoto(), chosen);
        QCOMPARE(f.form->PhotoFile(), chosen);
        const QString target = f.folder.file("Photos/R6.jpg");
        QVERIFY(!QFile::exists(target));

        // A save that fails moves nothing.
        f.text(17)->setText(QStringLiteral("C24XYZ"));
        f.focus(6);
        f.key(Qt::Key_F6);
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("Message"));
        QCOMPARE(QApplication::focusWidget(), f.text(17)); // the field too wide for its column
        QVERIFY(QFile::exists(chosen));
        QVERIFY(!QFile::exists(target));

        // Once the save succeeds the chosen file is moved to Photos under the register number, the
        // source is gone and the shown photograph is cleared.
        f.text(17)->setText(QStringLiteral("C24"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(QFile::exists(target));
        QVERIFY(!QFile::exists(chosen));
        QVERIFY(f.form->shownPhoto().isEmpty());
    }

    // A photograph that could not be moved after the save: the box says the record was saved and
    // why the photograph was not moved, never that nothing was written.
    void photoNotMovedAfterASaveSaysWhy_data()
    {
        // One row per backend for each cause: the shared folder unmounted, or the chosen file
        // deleted before F6.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("cause");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s share gone", b.data()) << backend << "share gone";
            QTest::addRow("%s chosen file gone", b.data()) << backend << "chosen file gone";
        }
    }
    void photoNotMovedAfterASaveSaysWhy()
    {
        QFETCH(QString, backend);
        QFETCH(QString, cause);
        Fixture f(QStringLiteral("OPER"), QStringLiteral("C24"), backend);
        // The photos go to the shared folder set here, which can be unmounted to make the move
        // fail.
        TestShare share;
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        const QString chosen = f.folder.file("camera/shot.jpg");
        writePicture(chosen, Qt::red, "JPG");
        f.startAdd(QStringLiteral("R6"));
        f.dialogs.chooseFile(chosen);
        QTest::mouseDClick(f.form->IMG(), Qt::LeftButton);
        QCOMPARE(f.form->PhotoFile(), chosen);
        const bool shareGone = cause == QLatin1String("share gone");
        // Made to fail only after the choice is accepted, so the record itself still saves.
        QVERIFY(shareGone ? share.unmount() : QFile::remove(chosen));
        f.dialogs.clearShown();
        f.focus(8);
        f.key(Qt::Key_F6);

        // The row is stored and the mode is Z; the one box says the record was saved and gives the
        // cause, and PhotoFile still holds the chosen path.
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.column("fname", "R6"), QStringLiteral("Meera Rao"));
        const QString why =
            shareGone
                ? QStringLiteral("The shared folder %1 (SHAREDFOLDER in Quillora.INI) is not there").arg(share.folder)
                : QStringLiteral("The chosen photograph %1 cannot be found").arg(chosen);
        QCOMPARE(f.dialogs.texts(),
                 QStringList{QStringLiteral("The record was saved, but the photograph was not moved: ") + why});
        QCOMPARE(f.form->PhotoFile(), chosen);
    }

    void lookUpFillsCodeAndDescription()
    {
        Fixture f;
        f.startAdd(QStringLiteral("R5"));
        f.focus(2);
        // The Esc timer starts before F1 because the list opens modally and blocks the key call.
        closeListWithEsc(200);
        f.key(Qt::Key_F1);
        // Esc empties the code and its description.
        QVERIFY(f.text(2)->text().isEmpty());
        QVERIFY(f.text(12)->text().isEmpty());
    }
};

// Creates the test application and runs each private slot in turn; the moc include below is needed
// because the test class with Q_OBJECT is declared in this file.
QTEST_MAIN(tst_STUDENT)
#include "tst_STUDENT.moc"
