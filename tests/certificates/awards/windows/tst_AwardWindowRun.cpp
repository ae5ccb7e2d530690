/*
 * Builds a session, a test database holding two rank-register candidates and a recording document
 * output service, then drives the real main window the way an operator would. The N24 menu action
 * loads the CERTPRINT window, the test types the selection into its text fields, and it issues the
 * "preview" command. A timer closes every modal message box with Enter and keeps the box's text.
 * The test checks that exactly one message appeared, that one two-page layout was opened, and that
 * the window is idle with an empty status panel afterwards.
 */
#include "certificates/awards/AwardCertificateRun.h"
#include "certificates/printing/windows/CERTPRINT.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/docs/windows/DocumentOutput.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Counts print calls, continues from every preview, and keeps the page count of each opened
// layout, so the test can check how many pages were opened without showing anything.
class RecordingOutput final : public DocumentOutputService
{
public:
    int printed = 0;
    QList<int> openedPages;
    bool print(const DocumentLayout &, QString *) override
    {
        ++printed;
        return true;
    }
    PreviewChoice preview(const DocumentLayout &, PreviewMode, const QString &) override
    {
        return PreviewChoice::Continue;
    }
    void open(const DocumentLayout &layout, const QString &) override { openedPages << layout.pageCount(); }
};

} // namespace

// A rank preview started from the printing window, its closing message answered with a key.
class tst_AwardWindowRun : public QObject
{
    Q_OBJECT

private slots:
    void rankPreviewFromThePrintingWindow()
    {
        TestDataFolder folder;
        folder.write(QStringLiteral("config/award-certificates.ini"),
                     "[Place]\nCampusName=Jnana Campus\nLocality=Sample Nagar\nDistrict=Sample\n");
        Session session;
        Session::setCurrent(&session);
        RecordingOutput output;
        // Installed before the window exists so the preview reaches the recorder; it is
        // uninstalled at the end because `output` lives on this stack frame.
        DocumentOutputService::install(&output);
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        tdb.makeSessionConnection();
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        // Each registration number gets a candidate row and a rank row with degree BSC and
        // convocation C24, the same values later typed into the window and set on the session.
        for (const char *regno : {"R1", "R2"}) {
            CandidateRow row;
            row.fregno = QLatin1String(regno);
            QVERIFY(rows.add(row));
            QVERIFY(Sql::execute(tdb.db(),
                                 QStringLiteral("insert into rankreg (fcerttype, fregno, fdegree, frank, fconvocode)"
                                                " values ('RC', ?, 'BSC', 'II', 'C24')"),
                                 {QLatin1String(regno)}));
        }
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("update control set funitcode = '003'")));
        session.gConvoCode = QStringLiteral("C24");
        session.gUserName = QStringLiteral("OPERATOR");
        session.gDatabaseName = QStringLiteral("CONVO");
        AwardCertificateRun::registerRuns();

        // Every message box is a real one, answered with Enter and remembered.
        QStringList answered;
        QTimer answering;
        // A preview shows its message box from inside the command's own event loop, so only a
        // timer firing during that loop can answer it.
        connect(&answering, &QTimer::timeout, this, [&answered] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                answered << box->text();
                QTest::keyClick(box, Qt::Key_Enter);
            }
        });
        answering.start(50);

        {
            // Scoped so the main window and CERTPRINT are destroyed before the output service is
            // uninstalled.
            MdiMainMenu main(session);
            main.registry().registerWindow(QStringLiteral("N24"), [](QWidget *) { return new CERTPRINT; });
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            main.menuAction(QStringLiteral("N24"))->trigger();
            auto *w = qobject_cast<CERTPRINT *>(main.registry().loadedWindow(QStringLiteral("CERTPRINT")));
            QVERIFY(w);
            // Activation of the loaded window is asynchronous, so this waits for the session's
            // active form to become it.
            QTRY_COMPARE(session.gActiveForm.data(), w);
            // Index-to-text pairs for CERTPRINT's fields; 00000000 and ZZZZZZZZ bracket R1 and R2
            // in string order, since 'R' sorts between '0' and 'Z'.
            const QList<std::pair<int, const char *>> fields{{0, "BSC"},      {1, "0000"},     {28, "ZZZZ"},
                                                             {2, "00000000"}, {3, "ZZZZZZZZ"}, {4, "RK"},
                                                             {5, "41"},       {30, "99"},      {6, "R"}};
            for (const auto &[index, value] : fields)
                w->text(index)->setText(QLatin1String(value));
            // Answers collected while the window opened are dropped, so only those produced by the
            // preview are compared.
            answered.clear();
            main.DoCommand(QStringLiteral("preview"));

            QCOMPARE(answered, QStringList{"Printed Successfully"});
            QCOMPARE(output.openedPages, QList<int>{2});
            // Field 5 still reads 41 after a preview.
            QCOMPARE(w->text(5)->text(), QStringLiteral("41"));
            QCOMPARE(w->statusPanel(1), QString());
            QVERIFY(!w->running());
        }
        DocumentOutputService::install(nullptr);
    }
};

QTEST_MAIN(tst_AwardWindowRun)
#include "tst_AwardWindowRun.moc"
