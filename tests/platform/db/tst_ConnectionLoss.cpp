#include "platform/db/ConnectionLoss.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "support/ConnectionKiller.h"
#include "support/TestDatabase.h"

#include <QSqlDriver>
#include <QTest>

namespace {

// Records what the layer reported instead of ending anything.
class RecordingLossService final : public ConnectionLossService
{
public:
    RecordingLossService() { install(this); }
    ~RecordingLossService() override { install(nullptr); }
    void connectionLost(const QSqlDriver *, const QSqlError &error) override { errors << error; }
    QList<QSqlError> errors;
};

} // namespace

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
        QTest::newRow("SQLite result code")
            << QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("no such table: X"),
                         QSqlError::StatementError, QStringLiteral("1"))
            << "1  no such table: X"
            << "Error Message  : Err No. 1  no such table: X";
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

    void lossCodes_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        QTest::newRow("terminated by administrator") << "QPSQL" << "57P01" << true;
        QTest::newRow("server crashed") << "QPSQL" << "57P02" << true;
        QTest::newRow("server starting up") << "QPSQL" << "57P03" << true;
        QTest::newRow("connection failure") << "QPSQL" << "08006" << true;
        QTest::newRow("connection does not exist") << "QPSQL" << "08003" << true;
        QTest::newRow("unique violation") << "QPSQL" << "23505" << false;
        QTest::newRow("query cancelled") << "QPSQL" << "57014" << false;
        QTest::newRow("no code") << "QPSQL" << "" << false;
        QTest::newRow("SQLite I/O error") << "QSQLITE" << "10" << true;
        QTest::newRow("SQLite extended I/O error") << "QSQLITE" << "266" << true;
        QTest::newRow("SQLite cannot open") << "QSQLITE" << "14" << true;
        QTest::newRow("SQLite busy") << "QSQLITE" << "5" << false;
        QTest::newRow("SQLite constraint") << "QSQLITE" << "19" << false;
    }
    void lossCodes()
    {
        QFETCH(QString, driver);
        QFETCH(QString, code);
        QFETCH(bool, lost);
        const QString name = QStringLiteral("loss-codes");
        {
            const QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
            const QSqlError error(QStringLiteral("driver text"), QStringLiteral("database text"),
                                  QSqlError::StatementError, code);
            QCOMPARE(SqlDialect::of(db).isConnectionLoss(error), lost);
        }
        QSqlDatabase::removeDatabase(name);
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
        QVERIFY(killPostgresSession(tdb.db(), tdb.target()));

        QSqlError error;
        QVERIFY(!Sql::scalar(tdb.db(), QStringLiteral("SELECT count(*) FROM t"), {}, &error));
        QCOMPARE(service.errors.size(), 1);
        QVERIFY2(!Sql::errorMessage(error).isEmpty(), "the first failure has no text");

        QVERIFY(!Sql::execute(tdb.db(), QStringLiteral("INSERT INTO t (a) VALUES (?)"), {1}, &error));
        QCOMPARE(Sql::errorMessage(error), QStringLiteral("The database connection is closed"));
        QVERIFY(!Sql::execute(tdb.db(), QStringLiteral("DELETE FROM t"), {}, &error));
        QCOMPARE(Sql::errorMessage(error), QStringLiteral("The database connection is closed"));
        {
            Transaction transaction(tdb.db(), Transaction::Mode::Writing);
            QVERIFY(!transaction.isActive());
            QCOMPARE(Sql::errorMessage(transaction.error()), QStringLiteral("The database connection is closed"));
        }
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
        QVERIFY(!Sql::execute(tdb.db(), QStringLiteral("SELECT * FROM missing_table"), {}, &error));
        QVERIFY(!Sql::errorNumber(error).isEmpty());
        QVERIFY(service.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_ConnectionLoss)
#include "tst_ConnectionLoss.moc"
