// Builds 50,000 (or the size given) active candidates of one convocation in 250 colleges in a fresh
// SQLite database and a Photos folder holding the photographs of nine in ten of them (some named
// in capitals or as .jpeg), makes the activated-student list with its photo scan over the whole
// range and prints how long it took.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "reports/data/RangeListReports.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Candidate i belongs to college i % 250 + 1, so the default 50,000 candidates give each of the
// 250 colleges 200 rows.
constexpr int collegeCount = 250;

// "R" plus an eight-digit zero-padded number, e.g. i = 42 gives "R00000042"; the same string is
// stored in convo and used for the photograph's file name, so both stay in step.
QString regNo(int i)
{
    return QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0'));
}

// Every candidate whose index ends in 9 has no photograph; makePhotos skips these, and main counts
// them with this same test to check the list's result.
bool missingPhoto(int i)
{
    return i % 10 == 9;
}

// The photograph's file name as sites keep them: mostly as the number is stored, some in other case.
QString photoName(int i)
{
    // Chosen by the index's last digit: 3 gives "R00000003.JPG", 5 lower-cases the whole name
    // ("r00000005.jpg"), 7 gives ".jpeg", others keep the stored form. The check in main fails
    // unless the photo scan counts all of these variants as present.
    switch (i % 10) {
    case 3:
        return regNo(i) + QStringLiteral(".JPG");
    case 5:
        return regNo(i).toLower() + QStringLiteral(".jpg");
    case 7:
        return regNo(i) + QStringLiteral(".jpeg");
    default:
        return regNo(i) + QStringLiteral(".jpg");
    }
}

bool fill(const QSqlDatabase &db, int candidateCount)
{
    // All inserts run in one transaction; any failed row returns false before commit is reached.
    Transaction transaction(db);
    if (!addScienceColleges(db, collegeCount))
        return false;
    QSqlQuery rows(db);
    // Prepared once and bound per row; 'C26' matches the selection's convocation and factive 'T'
    // keeps every row inside an active-only selection.
    rows.prepare(QStringLiteral("INSERT INTO convo (fregno, fdegree, fcollcode, fconvocode, fname, fyear, fclasscode, "
                                "fexamdate, factive, ffeepaid) VALUES (?, 'BSC', ?, 'C26', ?, '2025', 'FC', "
                                "'April 2025', 'T', 'T')"));
    for (int i = 0; i < candidateCount; ++i) {
        rows.addBindValue(regNo(i));
        // Four-digit codes "0001".."0250", the same ones addScienceColleges writes, so each
        // candidate's college exists.
        rows.addBindValue(QStringLiteral("%1").arg(i % collegeCount + 1, 4, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("CANDIDATE NAME %1").arg(i));
        if (!rows.exec())
            return false;
    }
    return transaction.commit();
}

// Each photograph is an empty file: only its name matters, and the QFile is closed when it leaves
// scope.
bool makePhotos(const QString &folder, int candidateCount)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < candidateCount; ++i) {
        if (missingPhoto(i))
            continue;
        QFile photo(folder + QLatin1Char('/') + photoName(i));
        if (!photo.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    pinToOneCore();
    const int candidateCount = benchSize(argc, argv, 50000);
    QTemporaryDir dir;
    const QString photos = dir.filePath(QStringLiteral("Photos"));
    // An invalid connection means benchDatabase has already printed the reason.
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, candidateCount); });
    if (!db.isValid())
        return 1;
    if (!makePhotos(photos, candidateCount)) {
        std::fprintf(stderr, "could not write the photographs in %s\n", qPrintable(photos));
        return 1;
    }
    Session session;
    session.gConn = db;
    ActivatedListSelection selection;
    selection.convoCode = QStringLiteral("C26");
    selection.convoName = QStringLiteral("March 2026");
    // Bounds "0000".."ZZZZ" wide enough to take in every generated candidate.
    selection.ranges = {QStringLiteral("0000"), QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
    selection.activeOnly = true;
    selection.photoFolder = photos;

    QElapsedTimer timer;
    timer.start();
    // Only this call is timed; building the data and the photographs is not.
    const ActivatedListResult result =
        writeActivatedList({session, dir.filePath(QStringLiteral("REP001.Prn")), {}, {}}, selection);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!result.outcome.written()) {
        std::fprintf(stderr, "the list failed: %s\n", qPrintable(result.outcome.errorText));
        return 1;
    }
    // The expected count of missing photographs, e.g. 5,000 for 50,000 candidates.
    int missing = 0;
    for (int i = 0; i < candidateCount; ++i)
        missing += missingPhoto(i) ? 1 : 0;
    const auto pending =
        Sql::scalar(db, QStringLiteral("select count(*) from convo where isexist = '0' and fconvocode = 'C26'"));
    // A failed query (no value) or a count other than the expected one ends the run with 1; -1 is
    // printed for the failed query.
    if (!pending || pending->toInt() != missing) {
        std::fprintf(stderr, "%d candidates marked without a photograph, %d expected\n",
                     pending ? pending->toInt() : -1, missing);
        return 1;
    }
    std::printf("%d active candidates, %d photographs missing\n", candidateCount, missing);
    std::printf("activated_list: %.2f s\n", seconds);
    return 0;
}
