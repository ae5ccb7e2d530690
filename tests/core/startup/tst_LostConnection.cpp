/*
 * Checks how the program ends when its database connection is lost. One test replaces the message
 * service to check which mouse pointer is shown while the loss message is up. Two tests need a
 * PostgreSQL backend: they kill the server-side session in the middle of work, through a master
 * window or through a certificate run, and then check the single message the scripted dialogs
 * recorded. Each test keeps a LostConnection object alive on the session for its whole duration.
 */
#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/RunFixtures.h"
#include "core/startup/LostConnection.h"
#include "masters/windows/DEGREE.h"
#include "masters/windows/MasterWindows.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"
#include "support/CandidateRows.h"
#include "support/ConnectionKiller.h"
#include "support/MainWindowBench.h"
#include "support/ScriptedDialogs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

// A database connection lost under the running program: one message naming the server, the
// error and what was not saved, then the program ends; no other box, never an empty one.
class tst_LostConnection : public QObject
{
    Q_OBJECT

    static bool havePostgres() { return TestDatabase::backends().contains(QStringLiteral("postgres")); }

    // The server's own words; its SQLSTATE (57P01) only where Qt's driver passes it on.
    static QString lostPrefix(const TestDatabase &tdb)
    {
        // The prefix names the target's host and port and stops at the opening parenthesis, where
        // the server's own error text begins.
        return QStringLiteral("The connection to the database server %1:%2 was lost (")
            .arg(tdb.target().host)
            .arg(tdb.target().port);
    }
    static bool namesTheCause(const QString &text)
    {
        // The closing parenthesis is part of the match, so the server's text must end the part in
        // brackets.
        return text.contains(QStringLiteral("FATAL: terminating connection due to administrator command)"));
    }

private slots:
    // The loss message is read with the normal pointer, not the hourglass of the run it ends.
    void lossMessageShowsTheNormalPointer()
    {
        ScriptedDialogs dialogs;
        // PointerAtBox records the override cursor's shape at the moment a box is shown, and no
        // override counts as the arrow. It starts as WaitCursor, so if no box is ever shown the
        // check fails.
        struct PointerAtBox : MessageService
        {
            Qt::CursorShape shape = Qt::WaitCursor;
            MsgAnswer show(const MsgBoxRequest &) override
            {
                const QCursor *cursor = QGuiApplication::overrideCursor();
                shape = cursor ? cursor->shape() : Qt::ArrowCursor;
                return MsgAnswer::Ok;
            }
        } pointer;
        MessageService::install(&pointer);
        // Whatever way the test exits, the guard makes the scripted dialogs the message service
        // again.
        const auto restore = qScopeGuard([&dialogs] { MessageService::install(&dialogs); });
        // The wait cursor is pushed before the fault is reported. Finding it again afterwards
        // shows that the override was lifted only while the box was up; the test then pops its own
        // override.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        EndProgramAfterFault(QStringLiteral("The connection to the database server was lost."));
        const QCursor *after = QGuiApplication::overrideCursor();
        const bool waitingAgain = after && after->shape() == Qt::WaitCursor;
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(pointer.shape, Qt::ArrowCursor);
        QVERIFY(waitingAgain);
        QVERIFY(dialogs.programEnded());
    }

    void killedUnderAWindowEndsTheProgram()
    {
        // Without a PostgreSQL backend the test is skipped.
        if (!havePostgres())
            QSKIP("DQX_TEST_PG is not set");
        MainWindowBench bench(QStringLiteral("postgres"));
        QVERIFY2(bench.database.isOpen(), bench.database.errorText());
        LostConnection lost(bench.session);
        bench.session.gConvoCode = QStringLiteral("ADMN");
        bench.session.gUserName = QStringLiteral("ADMIN");
        bench.show([&bench](WindowRegistry &registry) { registerMasterWindows(registry, bench.session); });
        QPointer<DEGREE> form = bench.open<DEGREE>(QStringLiteral("N11"), QStringLiteral("DEGREE"));
        QVERIFY(form);
        bench.key(Qt::Key_F4);
        // QTRY_COMPARE waits until the form's first text field holds focus before typing.
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        bench.type(QStringLiteral("bsp"));

        // The server session is killed only after the code has been typed, so the next database
        // check is the one that finds the connection gone.
        QVERIFY(killPostgresSession(bench.database.db(), bench.database.target()));
        bench.key(Qt::Key_Return); // leaving the code checks it in the database
        // The extra F6 after the loss must not add a second box, as the count of one below checks.
        bench.key(Qt::Key_F6);

        const QStringList texts = bench.dialogs.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(lostPrefix(bench.database)), qPrintable(texts.first()));
        QVERIFY2(namesTheCause(texts.first()), qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(QStringLiteral("Work not saved: the change in progress, if any.")),
                 qPrintable(texts.first()));
        QVERIFY(texts.first().endsWith(QStringLiteral("DQX ends now; start it again.")));
        QCOMPARE(bench.dialogs.shown().first().icon, MsgIcon::Critical);
        QVERIFY(bench.dialogs.programEnded());
        // A lost connection ends the program with exit code 1.
        QCOMPARE(bench.dialogs.exitCode(), 1);
    }

    // The sheet is printed, then the number's write-back finds the connection gone: the message
    // names the sheet so the operator can record or cancel it.
    void certificateRunNamesTheUnrecordedSheet()
    {
        if (!havePostgres())
            QSKIP("DQX_TEST_PG is not set");
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        // On any exit the guard drops the session's database handle and clears the current
        // session.
        const auto unset = qScopeGuard([&session] {
            session.gConn = QSqlDatabase();
            Session::setCurrent(nullptr);
        });
        tdb.makeSessionConnection();
        ScriptedDialogs dialogs;
        LostConnection lost(session);
        CandidateRows rows(tdb.db());
        QVERIFY2(rows.addMasters(), qPrintable(rows.lastError()));
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        QVERIFY(rows.add(row));
        folder.write(QStringLiteral("Photos/R1.jpg"));

        TestRunHost host;
        TestLayout layout;
        // The kill happens when the run asks the host its question, after the sheet has been
        // printed and before the number is written back.
        host.onQuestion = [&](const QString &) { QVERIFY(killPostgresSession(tdb.db(), tdb.target())); };
        CertificateSelection s = wholeRangeSelection();
        // Start serial "21" is what the message below shows as Certificate No. A000021.
        s.startSerial = QStringLiteral("21");
        const CertificateRun::Context context{tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"),
                                              QStringLiteral("003"), QStringLiteral("CONVO"),
                                              folder.file(QStringLiteral("Photos"))};
        // The run reports Failed, yet exactly one document was printed.
        QCOMPARE(CertificateRun(context, host, layout).run(s), CertificateRun::Outcome::Failed);
        QCOMPARE(host.printedDocuments, 1);

        const QStringList texts = dialogs.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(lostPrefix(tdb)), qPrintable(texts.first()));
        QVERIFY2(namesTheCause(texts.first()), qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(QStringLiteral("Work not saved: Certificate No. A000021 of Reg. No. R1 printed "
                                                       "but not recorded (record or cancel that sheet).")),
                 qPrintable(texts.first()));
        QVERIFY(dialogs.programEnded());
    }
};

QTEST_MAIN(tst_LostConnection)
#include "tst_LostConnection.moc"
