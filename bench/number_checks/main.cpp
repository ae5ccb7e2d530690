// Builds 200,000 candidates (or the size given) of two convocations, half of them numbered, and a
// cancellation log of one number per 40 candidates; then makes the certificate-number checks of a
// run of one sheet per 200 candidates: every number before the first sheet, then each number
// before its sheet and at its write-back. Prints the seconds of the checks.
//
// With the argument "postgres" the data goes into a new database on the server DQX_TEST_PG
// (user and password from DQX_TEST_PG_USER and DQX_TEST_PG_PASSWORD), dropped at the end.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateSelection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QString prefix = QStringLiteral("A");
const QString convocation = QStringLiteral("C24");
const QString earlierConvocation = QStringLiteral("C23");

// Serials of the data: cancelled 1 .. cancellations, then held by the convocation's numbered
// candidates, then the run's; the earlier convocation holds the run's serials too.
struct Plan
{
    int candidates = 0;
    int cancellations = 0;
    int sheets = 0;
    int earlier() const { return std::max(sheets, candidates / 10); } // candidates of C23
    int numbered() const { return (candidates - earlier()) / 2; }     // numbered candidates of C24
    qint64 firstRunSerial() const { return qint64(cancellations) + numbered() + 1; }
};

QString regNo(int i)
{
    return QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0'));
}

bool fill(const QSqlDatabase &db, const Plan &plan)
{
    Transaction transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into convo (fregno, fname, fdegree, fcollcode, fclasscode, factive,"
                                  " fconvocode, fcertno) values (?, ?, 'BSC', '0001', 'FC', 'T', ?, ?)"));
    const int ownCandidates = plan.candidates - plan.earlier();
    for (int i = 0; i < plan.candidates; ++i) {
        const bool earlier = i >= ownCandidates;
        QString certNo;
        if (earlier)
            certNo = CertNo(prefix, plan.firstRunSerial() + (i - ownCandidates));
        else if (i < plan.numbered())
            certNo = CertNo(prefix, plan.cancellations + i + 1);
        insert.addBindValue(regNo(i));
        insert.addBindValue(QStringLiteral("CANDIDATE %1").arg(i));
        insert.addBindValue(earlier ? earlierConvocation : convocation);
        insert.addBindValue(certNo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(certNo));
        if (!insert.exec())
            return false;
    }
    // Certificates cancelled and printed again under later numbers.
    QSqlQuery cancel(db);
    cancel.prepare(QStringLiteral("insert into certcan (fdegree, fcollcode, fregno, fcertno, fremarks)"
                                  " values ('BSC', '0001', ?, ?, 'DAMAGED')"));
    for (int c = 0; c < plan.cancellations; ++c) {
        cancel.addBindValue(regNo(int(qint64(c) * plan.numbered() / plan.cancellations)));
        cancel.addBindValue(CertNo(prefix, c + 1));
        if (!cancel.exec())
            return false;
    }
    return transaction.commit();
}

// The data on the PostgreSQL test server, in a database of its own.
QSqlDatabase postgresDatabase(DbTarget &target, const Plan &plan)
{
    const QString server = qEnvironmentVariable("DQX_TEST_PG");
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    target.kind = DbTarget::Kind::Postgres;
    target.host = colon < 0 ? server : server.left(colon);
    target.port = colon < 0 ? 5432 : server.mid(colon + 1).toInt();
    target.user = qEnvironmentVariable("DQX_TEST_PG_USER", QStringLiteral("dqx"));
    target.password = qEnvironmentVariable("DQX_TEST_PG_PASSWORD");
    target.database = QStringLiteral("dqxbench_numbers_%1").arg(QCoreApplication::applicationPid());
    QSqlError error;
    if (target.host.isEmpty())
        error = QSqlError(QStringLiteral("DQX_TEST_PG is not set"));
    else if (createPostgresDatabase(target, &error)) {
        const OpenResult opened = openConnection(target, QStringLiteral("bench"));
        error = opened.error;
        if (opened.ok() && SchemaUpdater::createFullSchema(opened.db, &error) && fill(opened.db, plan) &&
            Sql::execute(opened.db, QStringLiteral("analyze"), {}, &error))
            return opened.db;
    }
    std::fprintf(stderr, "could not build the data %s\n", qPrintable(Sql::errorMessage(error)));
    return {};
}

// The run's checks; false (and why on stderr) when one fails or finds a holder.
bool check(CertPrintStore &store, const Plan &plan)
{
    const std::optional<QStringList> clashes = store.numberClashes(prefix, plan.firstRunSerial(), plan.sheets);
    if (!clashes || !clashes->isEmpty()) {
        std::fprintf(stderr, "before the first sheet: %s\n",
                     qPrintable(clashes ? clashes->join(QLatin1Char(' ')) : Sql::errorMessage(store.lastError())));
        return false;
    }
    for (int sheet = 0; sheet < plan.sheets; ++sheet) {
        const QString certNo = CertNo(prefix, plan.firstRunSerial() + sheet);
        for (const char *when : {"before its sheet", "at its write-back"}) {
            const std::optional<QString> holder = store.numberHolder(certNo);
            if (!holder || !holder->isEmpty()) {
                std::fprintf(stderr, "%s %s: %s\n", qPrintable(certNo), when,
                             qPrintable(holder ? *holder : Sql::errorMessage(store.lastError())));
                return false;
            }
        }
    }
    return true;
}

// The checks find what is there: a held number, a cancelled one, the earlier convocation's.
bool findsHolders(const QSqlDatabase &db, const Plan &plan)
{
    CertPrintStore store(db, convocation);
    CertPrintStore earlier(db, earlierConvocation);
    const QString held = CertNo(prefix, plan.cancellations + 1);
    const QString cancelled = CertNo(prefix, 1);
    const QString run = CertNo(prefix, plan.firstRunSerial());
    const bool found =
        store.numberHolder(held) == regNo(0) + QStringLiteral(" - ") + held &&
        store.numberHolder(cancelled) ==
            regNo(0) + QStringLiteral(" - ") + cancelled + QStringLiteral(" (cancelled)") &&
        earlier.numberHolder(run) == regNo(plan.candidates - plan.earlier()) + QStringLiteral(" - ") + run;
    if (!found)
        std::fprintf(stderr, "the checks miss numbers that are held\n");
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    Plan plan;
    plan.candidates = benchSize(argc, argv, 200000);
    plan.cancellations = std::max(1, plan.candidates / 40);
    plan.sheets = std::max(1, plan.candidates / 200);

    QTemporaryDir dir;
    DbTarget target;
    const bool postgres = arguments.contains(QStringLiteral("postgres"));
    QSqlDatabase db = postgres ? postgresDatabase(target, plan)
                               : benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, plan); });
    if (!db.isValid())
        return 1;
    pinToOneCore();

    bool checked = false;
    double seconds = 0;
    {
        CertPrintStore store(db, convocation);
        QElapsedTimer timer;
        timer.start();
        checked = check(store, plan);
        seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    const bool found = checked && findsHolders(db, plan);

    db = QSqlDatabase();
    closeConnection(QStringLiteral("bench"));
    if (postgres)
        dropPostgresDatabase(target);
    if (!found)
        return 1;
    std::printf("%d candidates, %d cancellations, %d sheets: %d checks on %s\n", plan.candidates, plan.cancellations,
                plan.sheets, 3 * plan.sheets, postgres ? "PostgreSQL" : "SQLite");
    std::printf("number_checks: %.3f s\n", seconds);
    return 0;
}
