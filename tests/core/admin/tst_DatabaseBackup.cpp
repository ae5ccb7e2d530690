/*
 * Tests DatabaseBackup and DatabaseRestore on each backend, using BackupFixture's session, data
 * folder and candidate rows. A backup goes into the folder's Backup directory, named by database
 * and day. A successful restore replaces the working database with the file's content and closes
 * the session connection, so the caller must reopen it. The replaced database is kept under a name
 * that kept() returns. The tests cover naming, same-day replacement, refused files and versions,
 * and, on PostgreSQL only, role grants and other open sessions.
 */
#include "BackupFixture.h"
#include "core/admin/DatabaseBackup.h"
#include "core/admin/DatabaseRestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
// A fixed day keeps file names predictable: 5 March 2024 appears as 05032024.
const QDate Day(2024, 3, 5);
} // namespace

class tst_DatabaseBackup : public QObject
{
    Q_OBJECT

private slots:
    void namesTheFileByDatabaseAndDay()
    {
        // The name is the database name, then day, month and four-digit year, then .bak: 11
        // December 2026 gives 11122026.
        QCOMPARE(DatabaseBackup::fileName(QStringLiteral("CONVO"), Day), QStringLiteral("CONVO05032024.bak"));
        QCOMPARE(DatabaseBackup::fileName(QStringLiteral("CONVODIST"), QDate(2026, 12, 11)),
                 QStringLiteral("CONVODIST11122026.bak"));
    }

    void backupCleanUpAndRestore_data() { TestDatabase::addBackendColumn(); }
    void backupCleanUpAndRestore()
    {
        QFETCH(QString, backend);
        BackupFixture fixture(backend);
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        const TestDataFolder &home = fixture.home;
        Session &session = fixture.session;
        fixture.addCandidates();

        DatabaseBackup backup(session.gConn, QStringLiteral("CONVODIST"));
        QString error;
        const std::optional<QString> file = backup.write(Day, &error);
        QVERIFY2(file, qPrintable(error));
        QCOMPARE(*file, home.file(QStringLiteral("Backup/CONVODIST05032024.bak")));
        // A single file in Backup also shows that no temporary file is left beside it.
        QCOMPARE(QDir(home.file(QStringLiteral("Backup"))).entryList(QDir::Files), QStringList{QStringLiteral("CONVODIST05032024.bak")});
        // The backup holds every record (user passwords too): for the owner's eyes only.
        QCOMPARE(QFileInfo(*file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        // Two of the four candidates are removed, leaving R1 and R4.
        QCOMPARE(backup.removeRowsWithoutConvocation(&error), std::optional<int>(2));
        QCOMPARE(fixture.regnos(), (QStringList{QStringLiteral("R1"), QStringLiteral("R4")}));

        // Change the data after the backup.
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("DELETE FROM CONVO WHERE FREGNO = ?"), {QStringLiteral("R1")}));
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("UPDATE CONTROL SET FCOMPANY = ?"), {QStringLiteral("Changed")}));

        DatabaseRestore restore(session);
        QVERIFY(restore.databaseExists());
        QVERIFY2(restore.restore(*file, &error), qPrintable(error));
        // A successful restore leaves the session connection closed; it is reopened before any
        // reading.
        QVERIFY(!session.gConn.isOpen());

        QVERIFY(session.gConn.open());
        QCOMPARE(fixture.regnos(),
                 (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4")}));
        // The company text is back to what the backup held.
        QVERIFY(Sql::scalar(session.gConn, QStringLiteral("SELECT FCOMPANY FROM CONTROL"))->toString() != QLatin1String("Changed"));

        // The replaced database is kept as it was, beside the restored one.
        DbTarget kept = fixture.tdb.target();
        // The kept name ends in an eight-digit date and a six-digit time, joined by a hyphen or
        // underscore. PostgreSQL keeps a database with _before_restore_ and the stamp; SQLite
        // keeps a file with .before-restore- and the stamp.
        const QString stamp = QStringLiteral("\\d{8}[-_]\\d{6}$");
        if (fixture.tdb.isPostgres()) {
            QVERIFY2(QRegularExpression(QStringLiteral("^") + kept.database + QStringLiteral("_before_restore_") + stamp)
                         .match(restore.kept()).hasMatch(), qPrintable(restore.kept()));
            kept.database = restore.kept();
        } else {
            // The file path is escaped so its dots and separators match literally.
            QVERIFY2(QRegularExpression(QRegularExpression::escape(kept.sqliteFile + QStringLiteral(".before-restore-")) + stamp)
                         .match(restore.kept()).hasMatch(), qPrintable(restore.kept()));
            kept.sqliteFile = restore.kept();
        }
        // The handle is opened in an inner block so it is out of scope before closeConnection
        // removes the named connection.
        QString company;
        {
            const OpenResult opened = openConnection(kept, QStringLiteral("kept"));
            QVERIFY2(opened.ok(), qPrintable(opened.error.text()));
            company = Sql::scalar(opened.db, QStringLiteral("SELECT FCOMPANY FROM CONTROL")).value_or(QVariant()).toString();
        }
        closeConnection(QStringLiteral("kept"));
        // Only a kept PostgreSQL database is dropped; a kept SQLite file is left.
        if (fixture.tdb.isPostgres())
            QVERIFY(dropPostgresDatabase(kept));
        // The kept copy holds the change made after the backup, so it is the database exactly as
        // restore found it.
        QCOMPARE(company, QStringLiteral("Changed"));
    }

    // A backup made by a newer program is refused; the working database stays in place.
    void refusesBackupOfNewerVersion_data() { TestDatabase::addBackendColumn(); }
    void refusesBackupOfNewerVersion()
    {
        QFETCH(QString, backend);
        BackupFixture fixture(backend);
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        Session &session = fixture.session;
        fixture.addCandidates();
        // The backup records version 3.10.0; the working row is set back afterwards, so only the
        // file carries the newer version.
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("UPDATE CONTROL SET FVERSION = ?"), {QStringLiteral("3.10.0")}));
        QString error;
        const std::optional<QString> file = DatabaseBackup(session.gConn, QStringLiteral("CONVO")).write(Day, &error);
        QVERIFY2(file, qPrintable(error));
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("UPDATE CONTROL SET FVERSION = ?"), {QStringLiteral("3.3.4")}));
        // Deleting R1 leaves three rows; the count staying 3 after the refusal shows nothing was
        // restored.
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("DELETE FROM CONVO WHERE FREGNO = ?"), {QStringLiteral("R1")}));

        DatabaseRestore restore(session);
        QVERIFY(!restore.restore(*file, &error));
        QCOMPARE(error, QStringLiteral("The backup was made by version 3.10.0 of the program: install that version first."));
        // On a refusal kept() is empty and the connection stays open.
        QVERIFY(restore.kept().isEmpty());
        QVERIFY(session.gConn.isOpen());
        QCOMPARE(fixture.regnos().size(), 3);
    }

    void sameDayReplacesOnlyAfterSuccess_data() { TestDatabase::addBackendColumn(); }
    void sameDayReplacesOnlyAfterSuccess()
    {
        QFETCH(QString, backend);
        BackupFixture fixture(backend);
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        const TestDataFolder &home = fixture.home;
        DatabaseBackup backup(fixture.session.gConn, QStringLiteral("CONVO"));
        QString error;
        QVERIFY2(backup.write(Day, &error), qPrintable(error));
        // A second write on the same day replaces the first file rather than adding one; the next
        // day adds a second file.
        QVERIFY2(backup.write(Day, &error), qPrintable(error));
        QVERIFY2(backup.write(Day.addDays(1), &error), qPrintable(error));
        QCOMPARE(QDir(home.file(QStringLiteral("Backup"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("CONVO05032024.bak"), QStringLiteral("CONVO06032024.bak")}));

        // A backup that cannot be written leaves the day's earlier file and no temporary one.
        const QString earlier = home.file(QStringLiteral("Backup/CONVO05032024.bak"));
        const qint64 size = QFileInfo(earlier).size();
        // A default QSqlDatabase is not open, so this write fails.
        DatabaseBackup closed(QSqlDatabase(), QStringLiteral("CONVO"));
        QVERIFY(!closed.write(Day, &error));
        // The earlier file keeps its size, so a day's file is replaced only after a backup
        // succeeds.
        QCOMPARE(QFileInfo(earlier).size(), size);
        QCOMPARE(QDir(home.file(QStringLiteral("Backup"))).entryList(QDir::Files).size(), 2);
    }

    void refusesWhatIsNoBackup_data() { TestDatabase::addBackendColumn(); }
    void refusesWhatIsNoBackup()
    {
        QFETCH(QString, backend);
        BackupFixture fixture(backend);
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        const TestDataFolder &home = fixture.home;
        Session &session = fixture.session;
        // A text file with a .bak name must be refused with a non-empty error.
        home.write(QStringLiteral("notes.bak"), "not a database");
        // An empty SQLite database has no CONTROL table.
        TestDatabase other(QStringLiteral("sqlite"), TestDatabase::Content::Empty);
        QVERIFY(other.isOpen());

        DatabaseRestore restore(session);
        QString error;
        QVERIFY(!restore.restore(home.file(QStringLiteral("notes.bak")), &error));
        QVERIFY(!error.isEmpty());
        // A SQLite file without CONTROL, or one offered to the server, is refused as well.
        QVERIFY(!restore.restore(other.target().sqliteFile, &error));
        // After both refusals the session connection is still open and the database still counts
        // as existing.
        QVERIFY(session.gConn.isOpen());
        QVERIFY(restore.databaseExists());
    }

    // databaseExists needs a CONTROL table holding a row: emptying the table and dropping it both
    // give false.
    void existingDatabaseIsAskedAbout()
    {
        BackupFixture fixture;
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        Session &session = fixture.session;
        DatabaseRestore restore(session);
        QVERIFY(restore.databaseExists());
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("DELETE FROM CONTROL")));
        QVERIFY(!restore.databaseExists());
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("DROP TABLE CONTROL")));
        QVERIFY(!restore.databaseExists());
    }

    // An operator's role keeps its rights on the tables through a backup and a restore.
    void serverRestoreKeepsGrants()
    {
        // The server tests need the postgres backend and are skipped without it.
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("DQX_TEST_PG is not set");
        BackupFixture fixture(QStringLiteral("postgres"));
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        Session &session = fixture.session;
        // The process id in the role name keeps concurrent runs from clashing.
        const QString role = QStringLiteral("dqx_oper_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role)));
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("GRANT SELECT, UPDATE ON convo, control TO %1").arg(role)));
        QString error;
        const std::optional<QString> file = DatabaseBackup(session.gConn, QStringLiteral("CONVO")).write(Day, &error);
        QVERIFY2(file, qPrintable(error));
        DatabaseRestore restore(session);
        // The result is kept, not checked here, so the role and the kept database are cleaned up
        // before the assertions.
        const bool restored = restore.restore(*file, &error);
        QVERIFY(session.gConn.open());
        const QString rights = QStringLiteral("SELECT has_table_privilege(?, 'convo', 'UPDATE') AND "
                                              "has_table_privilege(?, 'control', 'SELECT')");
        // Both privileges must survive the restore; a failed query counts as false.
        const bool kept = Sql::scalar(session.gConn, rights, {role, role}).value_or(false).toBool();
        // PostgreSQL will not drop a role that still holds privileges, so they are revoked first.
        Sql::execute(session.gConn, QStringLiteral("REVOKE ALL ON convo, control FROM %1").arg(role));
        DbTarget replaced = fixture.tdb.target();
        replaced.database = restore.kept();
        // Only a successful restore leaves a kept database to drop.
        if (restored)
            dropPostgresDatabase(replaced);
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("DROP ROLE %1").arg(role)));
        QVERIFY2(restored, qPrintable(error));
        QVERIFY(kept);
    }

    void serverRestoreWaitsForOtherSessions()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("DQX_TEST_PG is not set");
        BackupFixture fixture(QStringLiteral("postgres"));
        QVERIFY2(fixture.tdb.isOpen(), fixture.tdb.errorText());
        Session &session = fixture.session;
        fixture.addCandidates();
        QString error;
        const std::optional<QString> file = DatabaseBackup(session.gConn, QStringLiteral("CONVO")).write(Day, &error);
        QVERIFY2(file, qPrintable(error));
        // Emptying CONVO makes a successful restore show as four rows again.
        QVERIFY(Sql::execute(session.gConn, QStringLiteral("DELETE FROM CONVO")));

        // Another operator still works on the database: nothing is replaced.
        OpenResult other = openConnection(fixture.tdb.target(), QStringLiteral("other operator"));
        QVERIFY(other.ok());
        QVERIFY(!DatabaseRestore(session).restore(*file, &error));
        QVERIFY2(error.contains(QStringLiteral("other users")), qPrintable(error));
        QVERIFY(session.gConn.isOpen());
        QCOMPARE(fixture.regnos(), QStringList());
        // The handle is closed and cleared before closeConnection, so no copy of the connection is
        // still in use when it is removed.
        other.db.close();
        other = OpenResult();
        closeConnection(QStringLiteral("other operator"));

        DatabaseRestore restore(session);
        QVERIFY2(restore.restore(*file, &error), qPrintable(error));
        QVERIFY(session.gConn.open());
        // With no other session open, the restore succeeds and the four candidates are back.
        QCOMPARE(fixture.regnos().size(), 4);
        DbTarget kept = fixture.tdb.target();
        kept.database = restore.kept();
        QVERIFY(dropPostgresDatabase(kept));
    }
};

QTEST_GUILESS_MAIN(tst_DatabaseBackup)
#include "tst_DatabaseBackup.moc"
