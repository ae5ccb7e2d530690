// Fills the MariaDB server named by DQX_TEST_MYSQL (host:port, DQX_TEST_MYSQL_USER,
// DQX_TEST_MYSQL_PASSWORD) with 50,000 paid applications and their student-list rows, a fresh
// local database with their 50,000 unpaid candidates, runs the download of paid applications
// and prints how long it took. SQLite by default; "postgres" as argument uses DQX_TEST_PG.
#include "BenchSize.h"
#include "core/startup/SchemaUpdater.h"
#include "import/data/PaidDownload.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// benchSize may replace this value in main before either fill runs, so the online and local data
// always hold the same register numbers.
int applications = 50000; // the figure is quoted for 50,000; CI runs it small
// Each multi-row INSERT sent to the online server carries at most 500 rows, so 50,000 applications
// take 100 statements per table.
constexpr int rowsPerInsert = 500;

// Pads to eight digits, so 42 becomes "R00000042". Both fills use it, so online and local rows
// match on fregno.
QString regNo(int i)
{
    return QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0'));
}

// Runs one unbound statement. On failure it prints the first 80 characters of the SQL and the
// driver's error, then returns false.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(query.lastError().text()));
    return false;
}

// Loads the schema script from the Qt resource and runs it statement by statement, then inserts
// matching student and payment rows in batches.
bool fillOnline(QSqlDatabase db)
{
    QFile schema(QStringLiteral(":/online_schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    QString text;
    // Lines starting with "--" are dropped whole before the split, so a semicolon inside such a
    // comment cannot cut a statement in two.
    for (const QString &line : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            text += line + QLatin1Char('\n');
    }
    // The split is on plain text, so any ';' ends a statement. Whitespace-only pieces, such as the
    // one after the last semicolon, are skipped.
    for (const QString &statement : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty() && !exec(db, statement))
            return false;
    }
    // The hosted tables carry keys; without one the server's join alone takes minutes.
    if (!exec(db, QStringLiteral("ALTER TABLE dcstud ADD INDEX (fregno)")))
        return false;
    // first steps by 500, and the min bound makes the last batch short: 1,234 applications give
    // batches of 500, 500 and 234.
    for (int first = 0; first < applications; first += rowsPerInsert) {
        QStringList students;
        QStringList payments;
        for (int i = first; i < std::min(first + rowsPerInsert, applications); ++i) {
            students << QStringLiteral("('%1', 'NAME', '')").arg(regNo(i));
            // Values are written into the SQL text, so the address quote is doubled to stay one
            // literal. Payment i has application number "A"+i and the same register number as its
            // student row.
            payments << QStringLiteral("('A%1', '%2', 'NAME', '9000000000', 'a@b.in', 'O''NEIL ROAD', 'TOWN', 'DIST', "
                                       "'570001', 750.00, '2024-03-05 10:20:30', 'success')")
                            .arg(i)
                            .arg(regNo(i));
        }
        // A batch goes in as two statements; the first failure stops the fill and main reports it.
        if (!exec(db, QStringLiteral("INSERT INTO dcstud (fregno, fname, fcertno) VALUES ") + students.join(u", ")) ||
            !exec(db, QStringLiteral("INSERT INTO dctran (FAPPNO, FREGNO, FNAME, FMOBILE, FEMAIL, FPOSTADDR1, "
                                     "FPOSTADDR2, FPOSTADDR3, FPOSTADDR4, FAMOUNT, FREGDATE, FPAYSTATUS) VALUES ") +
                          payments.join(u", ")))
            return false;
    }
    return true;
}

// Adds one local candidate per application with the same register number, using one prepared
// statement inside one transaction.
bool fillLocal(const QSqlDatabase &db)
{
    Transaction transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO convo (fregno, fname, fdegree, fcollcode, fconvocode) "
                                  "VALUES (?, 'NAME', 'BA', 'C01', '024')"));
    for (int i = 0; i < applications; ++i) {
        // Only the register number changes from row to row, so it is bound by position and the
        // rest stay constant in the SQL.
        insert.bindValue(0, regNo(i));
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    applications = benchSize(argc, argv, applications);
    // Only the first argument is compared, so "postgres" must come first.
    const bool postgres = argc > 1 && qstrcmp(argv[1], "postgres") == 0;
    const QString server = qEnvironmentVariable("DQX_TEST_MYSQL");
    if (server.isEmpty()) {
        std::fprintf(stderr, "DQX_TEST_MYSQL is not set\n");
        return 1;
    }
    // The process id in the name keeps parallel runs on one server apart. The database is dropped
    // before the outer scope ends.
    const QString onlineName = QStringLiteral("bench_paid_%1").arg(QCoreApplication::applicationPid());
    int status = 0;
    {
        // The connection lives in this scope so no QSqlDatabase copy is left when removeDatabase
        // runs at the end.
        QSqlDatabase online = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("online"));
        // section splits "host:port"; with no colon the port piece is empty and toInt gives 0.
        online.setHostName(server.section(QLatin1Char(':'), 0, 0));
        online.setPort(server.section(QLatin1Char(':'), 1, 1).toInt());
        online.setUserName(qEnvironmentVariable("DQX_TEST_MYSQL_USER"));
        online.setPassword(qEnvironmentVariable("DQX_TEST_MYSQL_PASSWORD"));
        // The calls run in order and stop at the first failure. USE switches the connection to the
        // new database, so fillOnline's tables land there.
        if (!online.open() || !exec(online, QStringLiteral("CREATE DATABASE %1").arg(onlineName)) ||
            !exec(online, QStringLiteral("USE %1").arg(onlineName)) || !fillOnline(online)) {
            std::fprintf(stderr, "could not build the online data\n");
            return 1;
        }

        QTemporaryDir dir;
        DbTarget target;
        if (postgres) {
            const QString pg = qEnvironmentVariable("DQX_TEST_PG");
            target.kind = DbTarget::Kind::Postgres;
            target.host = pg.section(QLatin1Char(':'), 0, 0);
            target.port = pg.section(QLatin1Char(':'), 1, 1).toInt();
            target.user = qEnvironmentVariable("DQX_TEST_PG_USER");
            target.password = qEnvironmentVariable("DQX_TEST_PG_PASSWORD");
            target.database = QStringLiteral("bench_paid_download_%1").arg(QCoreApplication::applicationPid());
            // A failed create sets status 1, which skips the local build and the timing.
            if (!createPostgresDatabase(target))
                status = 1;
        } else {
            // The SQLite file sits in the temporary directory and goes away with it.
            target.sqliteFile = dir.filePath(QStringLiteral("CONVO.sqlite"));
        }
        if (status == 0) {
            OpenResult opened = openConnection(target, QStringLiteral("bench"));
            QSqlError error;
            if (!opened.ok() || !SchemaUpdater::createFullSchema(opened.db, &error) || !fillLocal(opened.db)) {
                std::fprintf(stderr, "could not build the local data\n");
                status = 1;
            } else {
                QElapsedTimer timer;
                timer.start();
                // -1 means no progress yet. The first percent callback stamps the elapsed seconds
                // and later calls leave it unchanged; if no callback comes, -1 is printed.
                double firstRow = -1;
                PaidDownload::Listener listener;
                listener.percent = [&](int) {
                    if (firstRow < 0)
                        firstRow = double(timer.nsecsElapsed()) / 1e9;
                };
                // The timer covers the whole run, reading from the online server and writing the
                // local database.
                const PaidDownload::Result result = PaidDownload::run(opened.db, online, listener);
                const double seconds = double(timer.nsecsElapsed()) / 1e9;
                if (result.outcome != PaidDownload::Result::Outcome::Done) {
                    std::fprintf(stderr, "the download failed: %s\n", qPrintable(result.error));
                    status = 1;
                } else {
                    std::printf("%d copied, %d marked paid, %d skipped; read and checked after %.2f s\n", result.copied,
                                result.markedPaid, int(result.skipped.size()), firstRow);
                    std::printf("paid_download: %.2f s\n", seconds);
                }
            }
            // The handle is released before closeConnection. The PostgreSQL database is dropped
            // only after its connection is closed.
            opened.db = QSqlDatabase();
            closeConnection(QStringLiteral("bench"));
            if (postgres)
                dropPostgresDatabase(target);
        }
        // The online database is dropped whatever the status, once the local side has finished.
        exec(online, QStringLiteral("DROP DATABASE %1").arg(onlineName));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("online"));
    return status;
}
