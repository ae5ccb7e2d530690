/*
 * Checks how database errors become the program's message texts and which of them count as a lost
 * connection rather than a failure the caller reports. The table-driven cases feed built QSqlError
 * values to Sql's message functions, SqlDialect::isConnectionLoss and ConnectionLoss::isLost. The
 * live cases run real statements on a TestDatabase while a RecordingLossService exists. They read
 * that service's errors list as the losses noticed, so refusals must leave it empty and broken
 * files or killed sessions must fill it.
 */
#include "platform/db/ConnectionLoss.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "support/ConnectionKiller.h"
#include "support/HeldDatabase.h"
#include "support/RecordingLossService.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTest>

// Error texts as the program shows them, and a lost connection noticed wherever a statement runs.
class tst_ConnectionLoss : public QObject
{
    Q_OBJECT

private slots:
    void errorTexts_data()
    {
        QTest::addColumn<QSqlError>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("runtimeMessage");
        // The database text ends in a line holding the code in brackets; the message drops that
        // line and puts the code and two spaces in front: "…value\n(23505)" becomes "23505  ERROR:
        // duplicate key value". The runtime form adds "Error Message  : Err No. " before it.
        QTest::newRow("server's SQLSTATE") << QSqlError(QStringLiteral("QPSQL: Unable to create query"),
                                                        QStringLiteral("ERROR:  duplicate key value\n(23505)"),
                                                        QSqlError::StatementError, QStringLiteral("23505"))
                                           << "23505  ERROR:  duplicate key value"
                                           << "Error Message  : Err No. 23505  ERROR:  duplicate key value";
        // The driver's error class (3, a transaction error) is no number of the server's.
        QTest::newRow("no code from the server")
            << QSqlError(QStringLiteral("QPSQL: Could not begin transaction"),
                         QStringLiteral("server closed the connection unexpectedly\n()"),
                         QSqlError::TransactionError, QString())
            << "server closed the connection unexpectedly"
            << "Error Message  : server closed the connection unexpectedly";
        // SQLite's code has no trailing line to strip, yet it is still put in front of the text.
        QTest::newRow("SQLite result code")
            << QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("no such table: X"),
                         QSqlError::StatementError, QStringLiteral("1"))
            << "1  no such table: X"
            << "Error Message  : Err No. 1  no such table: X";
        // With no database text the driver text is the whole message, and with no code there is no
        // "Err No." part.
        QTest::newRow("driver's text only") << QSqlError(QStringLiteral("Parameter count mismatch"), QString(),
                                                         QSqlError::StatementError, QString())
                                            << "Parameter count mismatch"
                                            << "Error Message  : Parameter count mismatch";
    }
    void errorTexts()
    {
        QFETCH(QSqlError, error);
        QFETCH(QString, message);
        QFETCH(QString, runtimeMessage);
        QCOMPARE(Sql::errorMessage(error), message);
        QCOMPARE(Sql::runtimeErrorMessage(error), runtimeMessage);
    }

    // Only the driver name and the code vary; the error type is always StatementError, so these
    // rows test the code lists alone.
    void lossCodes_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        // Not every code of a class is a loss: 57P01 to 57P03 are, while 57014 of the same class
        // 57 is not.
        QTest::newRow("terminated by administrator") << "QPSQL" << "57P01" << true;
        QTest::newRow("server crashed") << "QPSQL" << "57P02" << true;
        QTest::newRow("server starting up") << "QPSQL" << "57P03" << true;
        QTest::newRow("connection failure") << "QPSQL" << "08006" << true;
        QTest::newRow("connection does not exist") << "QPSQL" << "08003" << true;
        QTest::newRow("unique violation") << "QPSQL" << "23505" << false;
        QTest::newRow("query cancelled") << "QPSQL" << "57014" << false;
        // An empty code is never a loss by code alone.
        QTest::newRow("no code") << "QPSQL" << "" << false;
        QTest::newRow("SQLite I/O error") << "QSQLITE" << "10" << true;
        // SQLite's extended codes carry the primary code in the low byte: 266 is 256 + 10 and 526
        // is 512 + 14. Both follow their primaries here.
        QTest::newRow("SQLite extended I/O error") << "QSQLITE" << "266" << true;
        QTest::newRow("SQLite cannot open") << "QSQLITE" << "14" << true;
        QTest::newRow("SQLite cannot open a folder") << "QSQLITE" << "526" << true;
        QTest::newRow("SQLite disk image malformed") << "QSQLITE" << "11" << true;
        QTest::newRow("SQLite not a database") << "QSQLITE" << "26" << true;
        // The low byte alone does not decide it: 1032 (1024 + 8) is a loss, while 8 and 1544 (6 ×
        // 256 + 8) below are not.
        QTest::newRow("SQLite file moved or removed") << "QSQLITE" << "1032" << true;
        QTest::newRow("SQLite busy") << "QSQLITE" << "5" << false;
        QTest::newRow("SQLite locked") << "QSQLITE" << "6" << false;
        QTest::newRow("SQLite read-only") << "QSQLITE" << "8" << false;
        QTest::newRow("SQLite read-only folder") << "QSQLITE" << "1544" << false;
        QTest::newRow("SQLite disk full") << "QSQLITE" << "13" << false;
        QTest::newRow("SQLite constraint") << "QSQLITE" << "19" << false;
        QTest::newRow("SQLite check") << "QSQLITE" << "275" << false;
        QTest::newRow("SQLite unique") << "QSQLITE" << "2067" << false;
        QTest::newRow("SQLite no code") << "QSQLITE" << "" << false;
    }
    void lossCodes()
    {
        QFETCH(QString, driver);
        QFETCH(QString, code);
        QFETCH(bool, lost);
        // The same connection name is reused by every row, so each row must remove it again.
        const QString name = QStringLiteral("loss-codes");
        {
            // The connection is only registered and never opened; the dialect is picked from the
            // driver name.
            const QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
            const QSqlError error(QStringLiteral("driver text"), QStringLiteral("database text"),
                                  QSqlError::StatementError, code);
            QCOMPARE(SqlDialect::of(db).isConnectionLoss(error), lost);
        }
        // removeDatabase runs after the inner block, once no QSqlDatabase copy of the connection
        // is left alive. Qt warns if a copy is still in use.
        QSqlDatabase::removeDatabase(name);
    }

    // Qt's SQLite driver types every error of a stepping statement a connection error, a
    // refused value as much as a file gone: there SQLite's code alone tells a loss. On
    // PostgreSQL the type still does, as well as the code.
    void lossOnAnOpenConnection_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        // Rows are added only for backends the run has configured; with neither, the test has no
        // rows.
        const auto row = [](const char *name, const char *backend, QSqlError::ErrorType type, const char *code,
                            bool lost) {
            if (TestDatabase::backends().contains(QLatin1String(backend)))
                QTest::newRow(name) << QString::fromLatin1(backend) << int(type) << QString::fromLatin1(code) << lost;
        };
        row("SQLite unique", "sqlite", QSqlError::ConnectionError, "2067", false);
        row("SQLite check", "sqlite", QSqlError::ConnectionError, "275", false);
        row("SQLite busy", "sqlite", QSqlError::ConnectionError, "5", false);
        row("SQLite read-only", "sqlite", QSqlError::ConnectionError, "8", false);
        row("SQLite disk full", "sqlite", QSqlError::ConnectionError, "13", false);
        // A refused begin with no code is not a loss, even though it is a transaction error.
        row("SQLite begin refused, no code", "sqlite", QSqlError::TransactionError, "", false);
        row("SQLite I/O error", "sqlite", QSqlError::ConnectionError, "778", true);
        row("SQLite disk image malformed", "sqlite", QSqlError::ConnectionError, "11", true);
        row("SQLite not a database", "sqlite", QSqlError::StatementError, "26", true);
        row("SQLite file removed", "sqlite", QSqlError::ConnectionError, "1032", true);
        // On PostgreSQL a ConnectionError type with no code is enough for a loss.
        row("server connection error", "postgres", QSqlError::ConnectionError, "", true);
        row("server shut down", "postgres", QSqlError::StatementError, "57P01", true);
        row("server unique", "postgres", QSqlError::StatementError, "23505", false);
        row("server lock timeout", "postgres", QSqlError::StatementError, "55P03", false);
    }
    void lossOnAnOpenConnection()
    {
        QFETCH(QString, backend);
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(bool, lost);
        TestDatabase tdb(backend, TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlError error(QStringLiteral("driver text"), QStringLiteral("database text"),
                              QSqlError::ErrorType(type), code);
        // The verdict here goes through the open connection's driver rather than the driver name
        // used in lossCodes.
        QCOMPARE(ConnectionLoss::isLost(tdb.db().driver(), error), lost);
    }

    // A refused value, a database another program holds and a reader at the commit are the
    // caller's to report, through the calls the stores make; once the cause is gone the same
    // statement runs.
    void refusalsAreNoLoss_data()
    {
        // Each row names the code each backend gives for a duplicate, a value too wide and a table
        // another connection holds.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("uniqueCode");
        QTest::addColumn<QString>("widthCode");
        QTest::addColumn<QString>("heldCode");
        for (const QString &backend : TestDatabase::backends()) {
            if (backend == QLatin1String("postgres"))
                QTest::newRow("postgres") << backend << "23505" << "22001" << "55P03";
            else
                QTest::newRow("sqlite") << backend << "2067" << "275" << "5";
        }
    }
    void refusalsAreNoLoss()
    {
        QFETCH(QString, backend);
        QFETCH(QString, uniqueCode);
        QFETCH(QString, widthCode);
        QFETCH(QString, heldCode);
        TestDatabase tdb(backend, TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        const SqlDialect &dialect = SqlDialect::of(db);
        // The unique index on fcode makes the second "A1" a duplicate, and fname's width of 6
        // refuses "SEVENTY".
        QVERIFY(Sql::execute(db, dialect.createTableSql(QStringLiteral("held"),
                                                       {ColumnDefinition::parse(QStringLiteral("fcode VARCHAR(4)")),
                                                        ColumnDefinition::parse(QStringLiteral("fname VARCHAR(6)"))})));
        QVERIFY(Sql::execute(db, QStringLiteral("CREATE UNIQUE INDEX held_code ON held (fcode)")));
        const QString insert = QStringLiteral("INSERT INTO held (fcode, fname) VALUES (?, ?)");
        QVERIFY(Sql::execute(db, insert, {QStringLiteral("A1"), QStringLiteral("ONE")}));
        // This must succeed before the held-database steps below.
        QVERIFY(HeldDatabase::waitBriefly(db));
        RecordingLossService service;
        QSqlError error;

        {
            // The transaction ends without a commit, so the refused insert leaves only the first
            // "A1" row.
            Transaction transaction(db, Transaction::Mode::Writing);
            QVERIFY(transaction.isActive());
            QVERIFY(!Sql::execute(db, insert, {QStringLiteral("A1"), QStringLiteral("TWO")}, &error));
            QCOMPARE(Sql::errorNumber(error), uniqueCode);
        }
        // Outside any transaction, a value one character too wide is refused with the width code.
        // On SQLite that is 275, a failed check.
        QVERIFY(!Sql::execute(db, insert, {QStringLiteral("A2"), QStringLiteral("SEVENTY")}, &error));
        QCOMPARE(Sql::errorNumber(error), widthCode);

        {
            // A second connection holds the table "held" while this block lasts.
            HeldDatabase other(tdb.target(), QStringLiteral("held"));
            QVERIFY(other.isHeld());
            {
                Transaction transaction(db, Transaction::Mode::Writing);
                // On SQLite the begin itself can be refused with the held code, so the error is
                // taken from the transaction instead of an insert.
                if (transaction.isActive()) // PostgreSQL waits at the statement
                    QVERIFY(!Sql::execute(db, insert, {QStringLiteral("A3"), QStringLiteral("THREE")}, &error));
                else
                    error = transaction.error();
                QCOMPARE(Sql::errorNumber(error), heldCode);
            }
            // The same refusal happens without a transaction of this connection's own.
            QVERIFY(!Sql::execute(db, insert, {QStringLiteral("A3"), QStringLiteral("THREE")}, &error));
            QCOMPARE(Sql::errorNumber(error), heldCode);
        }

        if (!dialect.isPostgres()) {
            // SQLite's commit waits for every reader of the file; its refusal keeps the code.
            const QString name = QStringLiteral("reader");
            {
                // Inside BEGIN, the reader's SELECT keeps a read on the file that lasts until its
                // ROLLBACK.
                const OpenResult reader = openConnection(tdb.target(), name);
                QVERIFY(reader.ok());
                QVERIFY(Sql::execute(reader.db, QStringLiteral("BEGIN")));
                QVERIFY(Sql::scalar(reader.db, QStringLiteral("SELECT count(*) FROM held")));
                Transaction transaction(db, Transaction::Mode::Writing);
                QVERIFY(Sql::execute(db, insert, {QStringLiteral("A4"), QStringLiteral("FOUR")}));
                // The insert succeeds, but the commit is refused with busy code 5 while the reader
                // is still in its transaction.
                QVERIFY(!transaction.commit());
                QCOMPARE(Sql::errorNumber(transaction.error()), QStringLiteral("5"));
                QVERIFY(Sql::execute(reader.db, QStringLiteral("ROLLBACK")));
            }
            // Closed after the block so the reader's QSqlDatabase copy is gone first.
            closeConnection(name);
        }
        // None of these refusals is reported as a loss.
        QCOMPARE(service.errors.size(), 0);

        // Nothing was written, and the connection goes on.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM held"))->toInt(), 1);
        Transaction transaction(db, Transaction::Mode::Writing);
        // "A2" was never stored, since "SEVENTY" was refused, so this insert succeeds once the
        // causes are gone.
        QVERIFY(Sql::execute(db, insert, {QStringLiteral("A2"), QStringLiteral("TWO")}));
        QVERIFY(transaction.commit());
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM held"))->toInt(), 2);
    }

    // The database file taken away or its pages gone bad under the program (a share that
    // dropped mid-read comes back as a malformed page): the next write is a loss.
    void fileGoneIsALoss_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        QTest::newRow("file removed") << "file" << "1032";
        QTest::newRow("folder removed") << "folder" << "1032";
        QTest::newRow("table's page unreadable") << "page" << "11";
    }
    void fileGoneIsALoss()
    {
        QFETCH(QString, how);
        QFETCH(QString, code);
        TestDatabase tdb(QStringLiteral("sqlite"), TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("CREATE TABLE t (a INTEGER)")));
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("INSERT INTO t (a) VALUES (?)"), {1}));
        RecordingLossService service;
        // Taken before the damage so the path stays known after the file or its folder is removed.
        const QFileInfo file(tdb.target().sqliteFile);
        if (how == QLatin1String("page")) {
            // The table's page (the second) overwritten, and the header's change counter moved so
            // that the connection reads the file again instead of its cache.
            const int pageSize = Sql::scalar(tdb.db(), QStringLiteral("PRAGMA page_size"))->toInt();
            QFile damaged(file.filePath());
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            QByteArray header = damaged.read(100);
            // The change counter is the big-endian four bytes at offsets 24 to 27; bumping byte 27
            // changes its lowest byte.
            ++header[27];
            QVERIFY(damaged.seek(0) && damaged.write(header) == header.size());
            // Page 1 starts at offset 0, so the table's page, the second, starts at offset
            // pageSize and is overwritten with 0xff bytes.
            QVERIFY(damaged.seek(pageSize) && damaged.write(QByteArray(pageSize, '\xff')) == pageSize);
            damaged.close();
        } else {
            // Removing the folder takes the file with it; both removals are expected to give code
            // 1032.
            QVERIFY(how == QLatin1String("folder") ? QDir(file.absolutePath()).removeRecursively()
                                                   : QFile::remove(file.filePath()));
        }

        QSqlError error;
        {
            Transaction transaction(tdb.db(), Transaction::Mode::Writing);
            // The failure may come at the begin or at the insert; either one must reach the
            // service.
            QVERIFY(!transaction.isActive() ||
                    !Sql::execute(tdb.db(), QStringLiteral("INSERT INTO t (a) VALUES (?)"), {2}, &error));
        }
        QVERIFY(!service.errors.isEmpty());
        // The first error noticed decides the code: 1032 for a removed file or folder, 11 for the
        // damaged page.
        QCOMPARE(Sql::errorNumber(service.errors.first()), code);
    }

    // Qt's PostgreSQL driver closes a connection the server ended and then refuses every
    // statement with an empty error: each failure is noticed and none is empty.
    void killedConnectionIsNoticed()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("DQX_TEST_PG is not set");
        TestDatabase tdb(QStringLiteral("postgres"), TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("CREATE TABLE t (a INTEGER)")));
        RecordingLossService service;
        // Ends this connection's session on the server from outside.
        QVERIFY(killPostgresSession(tdb.db(), tdb.target()));

        QSqlError error;
        // The first statement after the kill meets the server's end of the session and is noticed
        // once.
        QVERIFY(!Sql::scalar(tdb.db(), QStringLiteral("SELECT count(*) FROM t"), {}, &error));
        QCOMPARE(service.errors.size(), 1);
        QVERIFY2(!Sql::errorMessage(error).isEmpty(), "the first failure has no text");

        // Later statements find the connection already closed; the empty driver error is replaced
        // by a fixed text.
        QVERIFY(!Sql::execute(tdb.db(), QStringLiteral("INSERT INTO t (a) VALUES (?)"), {1}, &error));
        QCOMPARE(Sql::errorMessage(error), QStringLiteral("The database connection is closed"));
        QVERIFY(!Sql::execute(tdb.db(), QStringLiteral("DELETE FROM t"), {}, &error));
        QCOMPARE(Sql::errorMessage(error), QStringLiteral("The database connection is closed"));
        {
            Transaction transaction(tdb.db(), Transaction::Mode::Writing);
            QVERIFY(!transaction.isActive());
            QCOMPARE(Sql::errorMessage(transaction.error()), QStringLiteral("The database connection is closed"));
        }
        // One loss each: the SELECT, the INSERT, the DELETE and the refused begin, 4 in all.
        QCOMPARE(service.errors.size(), 4);
        for (const QSqlError &noticed : std::as_const(service.errors))
            QVERIFY2(!Sql::errorMessage(noticed).isEmpty(), "an empty error was reported");
    }

    // An ordinary failure on an open connection is the caller's to report.
    void ordinaryErrorIsNoLoss_data() { TestDatabase::addBackendColumn(); }
    void ordinaryErrorIsNoLoss()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend, TestDatabase::Content::Empty);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        RecordingLossService service;
        QSqlError error;
        // The missing table gives a real error code (SQLite's 1, as in errorTexts), but an error
        // on an open connection is not a loss.
        QVERIFY(!Sql::execute(tdb.db(), QStringLiteral("SELECT * FROM missing_table"), {}, &error));
        QVERIFY(!Sql::errorNumber(error).isEmpty());
        QVERIFY(service.errors.isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_ConnectionLoss)
#include "tst_ConnectionLoss.moc"
