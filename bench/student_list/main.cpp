// Builds 100,000 (or the size given) candidates of one degree in 250 colleges (half of them printed) in a fresh
// SQLite database, writes the student list over every college and prints how long it took.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "reports/data/StudentListReport.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Candidate i goes to college i % 250 + 1, so 100,000 candidates give 400 per college.
constexpr int collegeCount = 250;

bool fill(const QSqlDatabase &db, int candidateCount)
{
    Transaction transaction(db);
    if (!addScienceColleges(db, collegeCount))
        return false;
    QSqlQuery rows(db);
    rows.prepare(QStringLiteral("INSERT INTO convo (fregno, fdegree, fcollcode, fconvocode, fname, fyear, fclasscode, "
                                "fcertno, fdate) VALUES (?, 'BSC', ?, 'C26', ?, '2025', 'FC', ?, ?)"));
    // A single date value is used for every printed candidate.
    const QVariant printedOn = Sql::toDbValue(db, QDate(2026, 3, 5));
    for (int i = 0; i < candidateCount; ++i) {
        // Even candidates get a certificate number and date; odd ones keep both null, so half the
        // list is printed.
        const bool printed = i % 2 == 0;
        rows.addBindValue(QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("%1").arg(i % collegeCount + 1, 4, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("CANDIDATE NAME %1").arg(i));
        rows.addBindValue(printed ? QVariant(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))) : QVariant());
        rows.addBindValue(printed ? printedOn : QVariant());
        if (!rows.exec())
            return false;
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int candidateCount = benchSize(argc, argv, 100000);
    QTemporaryDir dir;
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, candidateCount); });
    if (!db.isValid())
        return 1;
    // The report reaches the database through the session's gConn.
    Session session;
    session.gConn = db;
    StudentListSelection selection;
    selection.convoCode = QStringLiteral("C26");
    selection.convoName = QStringLiteral("March 2026");
    // The college range "0000" to "ZZZZ" spans every generated code from "0001" to "0250".
    selection.degree = QStringLiteral("BSC");
    selection.fromCollege = QStringLiteral("0000");
    selection.toCollege = QStringLiteral("ZZZZ");

    QElapsedTimer timer;
    timer.start();
    // Only this call is timed. The report goes to REP001.Prn in the temporary directory, and the
    // two braced empties leave those fields at their defaults.
    const ReportOutcome outcome =
        writeStudentList({session, dir.filePath(QStringLiteral("REP001.Prn")), {}, {}}, selection);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!outcome.written()) {
        std::fprintf(stderr, "the list failed: %s\n", qPrintable(outcome.errorText));
        return 1;
    }
    std::printf("%d candidates listed\n", candidateCount);
    std::printf("student_list: %.2f s\n", seconds);
    return 0;
}
