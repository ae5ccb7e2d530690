/*
 * Drives the RESTOREDB window and the backup menu entries with scripted message boxes. It checks
 * the texts shown, the answers they take and what happens to the database. Each Fixture writes a
 * backup of four candidates and then deletes them, so a candidates() count of 4 means the restore
 * ran and 0 means it did not. Command 1 restores the path in text 0, and command 0 opens the file
 * chooser. ScriptedDialogs records each message, answers as it is told and notes when the program
 * is ended.
 */
#include "BackupFixture.h"
#include "core/admin/BackupMenuEntries.h"
#include "core/admin/DatabaseBackup.h"
#include "core/admin/RESTOREDB.h"
#include "core/mainwindow/WindowRegistry.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QTimer>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_RESTOREDB : public QObject
{
    Q_OBJECT

    // A database with its backup, taken before the candidates were deleted.
    struct Fixture : BackupFixture
    {
        explicit Fixture(const QString &backend)
            : BackupFixture(backend)
        {
            addCandidates();
            QString error;
            // A failed write leaves backup empty, which restoresAfterConfirmation checks before
            // using it.
            backup = DatabaseBackup(session.gConn, QStringLiteral("CONVO")).write(QDate(2024, 3, 5), &error).value_or(QString());
            // Deleting after the backup makes a restored database differ from the working one.
            Sql::execute(session.gConn, QStringLiteral("DELETE FROM CONVO"));
        }
        int candidates() const { return int(regnos().size()); }

        QString backup;
    };

private slots:
    void restoresAfterConfirmation_data() { TestDatabase::addBackendColumn(); }
    void restoresAfterConfirmation()
    {
        QFETCH(QString, backend);
        ScriptedDialogs dialogs;
        Fixture fixture(backend);
        QVERIFY2(!fixture.backup.isEmpty(), fixture.tdb.errorText());
        RESTOREDB window(fixture.session);
        QCOMPARE(window.windowTitle(), QStringLiteral("Restore Database . . ."));
        window.text(0)->setText(fixture.backup);

        // Answering No to the overwrite question: no status text, the connection stays open and
        // the candidates stay deleted.
        dialogs.answer(MsgAnswer::No);
        window.cmd_Click(1);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Database already exists!!. Do you want to overwrite the existing one")});
        QCOMPARE(dialogs.shown().first().buttons, MsgButtons::YesNo);
        // Default button index 1 means Enter picks No.
        QCOMPARE(dialogs.shown().first().defaultButton, 1); // Enter answers No
        QVERIFY(window.statusText().isEmpty());
        QVERIFY(fixture.session.gConn.isOpen());
        QCOMPARE(fixture.candidates(), 0);

        dialogs.clearShown();
        dialogs.answer(MsgAnswer::Yes);
        window.cmd_Click(1);
        // Yes leads to a second message, the success text, which ends with the kept database name
        // or file path.
        QCOMPARE(dialogs.texts().size(), 2);
        const QString done = QStringLiteral("Restored Database Successfully!!. System will restart now!!\r\n"
                                            "The replaced database is kept as ");
        QVERIFY2(dialogs.lastText().startsWith(done), qPrintable(dialogs.lastText()));
        QCOMPARE(dialogs.shown().last().icon, MsgIcon::Information);
        QCOMPARE(window.statusText(), QStringLiteral("Restoring database completed!!"));
        // After success the program is ended and the connection closed; the test reopens it.
        QVERIFY(dialogs.programEnded());
        QVERIFY(fixture.session.gConn.open());
        QCOMPARE(fixture.candidates(), 4);
        DbTarget kept = fixture.tdb.target();
        if (fixture.tdb.isPostgres()) {
            // The text after the fixed prefix is the kept database name, dropped here; for SQLite
            // it is a file path that must exist.
            kept.database = dialogs.lastText().mid(done.size());
            QVERIFY(dropPostgresDatabase(kept));
        } else {
            QVERIFY(QFile::exists(dialogs.lastText().mid(done.size())));
        }
    }

    // With CONTROL emptied the database does not count as existing, so no overwrite question is
    // asked and the only message is the success.
    void emptyControlRestoresWithoutAsking()
    {
        ScriptedDialogs dialogs;
        Fixture fixture(QStringLiteral("sqlite"));
        Sql::execute(fixture.session.gConn, QStringLiteral("DELETE FROM CONTROL"));
        RESTOREDB window(fixture.session);
        window.text(0)->setText(fixture.backup);
        window.cmd_Click(1);
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Restored Database Successfully!!. System will restart now!!")));
        QCOMPARE(dialogs.texts().size(), 1);
        QVERIFY(dialogs.programEnded());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("not ADMIN") << QStringLiteral("CLERK") << QStringLiteral("backup") << QStringLiteral("Only ADMIN can restore the database");
        // A blank, missing or folder path gets the path message before any restore; a file that is
        // no backup gets the restore error as a prefix.
        QTest::newRow("empty path") << QStringLiteral("ADMIN") << QStringLiteral("  ") << QStringLiteral("Invalid File path!!");
        // Lower-case "admin" gets past the user check and reaches the path check, so the user name
        // is not compared case by case.
        QTest::newRow("missing file") << QStringLiteral("admin") << QStringLiteral("/no/such/file.bak") << QStringLiteral("Invalid File path!!");
        QTest::newRow("a folder") << QStringLiteral("ADMIN") << QStringLiteral("/tmp") << QStringLiteral("Invalid File path!!");
        QTest::newRow("no backup") << QStringLiteral("ADMIN") << QStringLiteral("notes") << QStringLiteral("The database could not be restored: ");
    }
    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, path);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        Fixture fixture(QStringLiteral("sqlite"));
        fixture.home.write(QStringLiteral("notes"), "text");
        fixture.session.gUserName = user;
        RESTOREDB window(fixture.session);
        // The path values "backup" and "notes" are turned into the fixture's files; any other
        // value is used as typed.
        window.text(0)->setText(path == QLatin1String("backup") ? fixture.backup
                                : path == QLatin1String("notes") ? fixture.home.file(path)
                                                                  : path);
        dialogs.answer(MsgAnswer::Yes);
        window.cmd_Click(1);
        // Each refusal shows an exclamation icon, does not end the program and leaves the
        // candidates deleted.
        QVERIFY2(dialogs.lastText().startsWith(message), qPrintable(dialogs.lastText()));
        QCOMPARE(dialogs.shown().last().icon, MsgIcon::Exclamation);
        QVERIFY(!dialogs.programEnded());
        QVERIFY(fixture.session.gConn.isOpen());
        QCOMPARE(fixture.candidates(), 0);
    }

    void menuEntries()
    {
        ScriptedDialogs dialogs;
        Fixture fixture(QStringLiteral("sqlite"));
        QWidget mainWindow;
        auto *area = new QMdiArea(&mainWindow);
        WindowRegistry registry(area, fixture.session, &mainWindow);
        registerBackupEntries(registry, fixture.session);

        // Entry N47 takes a backup and reports success.
        registry.open(QStringLiteral("N47"));
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Backup Taken Successfully")});

        QString opened;
        // The restore window opens modally, so the check runs from a zero-time timer inside its
        // event loop and rejects the window so open() returns.
        QTimer::singleShot(0, this, [&opened] {
            if (auto *window = qobject_cast<RESTOREDB *>(QApplication::activeModalWidget())) {
                opened = window->windowTitle();
                window->reject();
            }
        });
        registry.open(QStringLiteral("N45"));
        QCOMPARE(opened, QStringLiteral("Restore Database . . ."));
    }

    void choosingTheFile()
    {
        ScriptedDialogs dialogs;
        Session session;
        RESTOREDB window(session);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.text(0)->setText(QStringLiteral("/kept/Path.bak"));
        // No file has been scripted yet, so the chooser counts as cancelled and the typed path
        // stays.
        window.cmd_Click(0); // cancelled
        QCOMPARE(window.text(0)->text(), QStringLiteral("/kept/Path.bak"));
        dialogs.chooseFile(QStringLiteral("/data/Backup/CONVO05032024.bak"));
        window.cmd_Click(0);
        QCOMPARE(window.text(0)->text(), QStringLiteral("/data/Backup/CONVO05032024.bak"));

        // Typed paths keep their case: file names on this system depend on it.
        window.text(0)->clear();
        window.text(0)->setFocus();
        // Typing by key clicks passes the text through the field's input handling; the lower-case
        // letters stay lower case.
        QTest::keyClicks(window.text(0), QStringLiteral("/data/b.bak"));
        QCOMPARE(window.text(0)->text(), QStringLiteral("/data/b.bak"));
        QCOMPARE(window.statusText(), QStringLiteral("Backup file Path, Maximum length 0"));
    }
};

QTEST_MAIN(tst_RESTOREDB)
#include "tst_RESTOREDB.moc"
