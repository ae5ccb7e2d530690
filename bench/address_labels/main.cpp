// Builds 10,000 (or the size given) printed candidates with their online applications in a fresh
// SQLite database, then on one core selects them, types the address labels, lays the document out
// and writes it as one PDF file; prints how long that took.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "documents/sheets/data/AddressLabels.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/docs/PdfExport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// College codes run "0001".."0040".
constexpr int collegeCount = 40;
// One print timestamp for every row; the selection's date range is this single day.
const QDateTime printed(QDate(2026, 3, 5), QTime(11, 30));

// Each candidate gets a convo row and a convofee row joined by fregno, all in one transaction.
bool fill(const QSqlDatabase &db, int candidateCount)
{
    Transaction transaction(db);
    QSqlQuery rows(db);
    rows.prepare(QStringLiteral("INSERT INTO convo (fregno, fdegree, fcollcode, fconvocode, fname, fyear, fclasscode, "
                                "factive, fcertno, fprintdate) VALUES (?, ?, ?, 'C26', ?, '2025', 'FC', 'T', ?, ?)"));
    QSqlQuery fees(db);
    fees.prepare(
        QStringLiteral("INSERT INTO convofee (fappno, fregno, fname, faddr1, faddr2, faddr3, fcity, fstate, "
                       "fpincode, fmobile, fscheme, freccer) VALUES (?, ?, ?, ?, ?, ?, ?, 'Karnataka', ?, ?, ?, "
                       "'Post')"));
    // Converted once into the database's own form and bound for every row.
    const QVariant printedOn = Sql::toDbValue(db, printed);
    for (int i = 0; i < candidateCount; ++i) {
        // "U" plus nine digits, e.g. i = 7 gives "U000000007".
        const QString regNo = QStringLiteral("U%1").arg(i, 9, 10, QLatin1Char('0'));
        rows.addBindValue(regNo);
        // Every third candidate is BA, the rest BSC.
        rows.addBindValue(i % 3 == 0 ? QStringLiteral("BA") : QStringLiteral("BSC"));
        rows.addBindValue(QStringLiteral("%1").arg(i % collegeCount + 1, 4, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("CANDIDATE NAME %1").arg(i));
        // Certificate numbers "A0000000".. all fall inside the selection's "0".."ZZZZZZZZ" bounds.
        rows.addBindValue(QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')));
        rows.addBindValue(printedOn);
        fees.addBindValue(QStringLiteral("P%1").arg(i));
        fees.addBindValue(regNo);
        fees.addBindValue(QStringLiteral("Candidate name %1").arg(i));
        fees.addBindValue(QStringLiteral("No %1, %2th cross").arg(i % 200).arg(i % 17 + 1));
        fees.addBindValue(QStringLiteral("Vijayanagar %1 stage").arg(i % 4 + 1));
        // Even i leave the third address line NULL, so labels with and without it are both laid
        // out.
        fees.addBindValue(i % 2 ? QVariant(QStringLiteral("near the water tank")) : QVariant());
        fees.addBindValue(QStringLiteral("Mysuru"));
        // Pin codes run 570010..570099.
        fees.addBindValue(QStringLiteral("5700%1").arg(i % 90 + 10));
        // Ten-digit mobile numbers, the last five taken from i % 100000.
        fees.addBindValue(QStringLiteral("98450%1").arg(i % 100000, 5, 10, QLatin1Char('0')));
        // Every fifth application is Tatkal, the rest Normal.
        fees.addBindValue(i % 5 == 0 ? QStringLiteral("Tatkal") : QStringLiteral("Normal"));
        // A row only counts when both inserts succeed; otherwise the transaction is left
        // uncommitted.
        if (!rows.exec() || !fees.exec())
            return false;
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Pinned before any Qt thread starts.
    pinToOneCore();

    QGuiApplication app(argc, argv);
    const int candidateCount = benchSize(argc, argv, 10000);
    QTemporaryDir dir;
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, candidateCount); });
    if (!db.isValid())
        return 1;
    LabelSelection selection;
    selection.convoCode = QStringLiteral("C26");
    selection.fromDate = selection.toDate = printed.date();
    // Bounds "00000".."ZZZZZ" and "0000".."ZZZZ" wide enough to take in every candidate.
    selection.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"),
                        QStringLiteral("ZZZZ")};
    selection.fromCertNo = QStringLiteral("0");
    selection.toCertNo = QStringLiteral("ZZZZZZZZ");

    // The timing covers selection, typing, layout and writing the PDF file.
    QElapsedTimer timer;
    timer.start();
    const LabelsResult labels = buildAddressLabels(db, selection);
    // Every candidate must get a label; a shorter count is a failure even when nothing was
    // reported.
    if (!labels.outcome.written() || labels.labels != candidateCount) {
        std::fprintf(stderr, "the labels failed: %s\n", qPrintable(labels.outcome.errorText));
        return 1;
    }
    const DocumentLayout layout = layoutDocument(labels.document);
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString writeError;
    if (!PdfExport::write(layout, pdf, &writeError)) {
        std::fprintf(stderr, "the PDF failed: %s\n", qPrintable(writeError));
        return 1;
    }
    // Taken after the file is written, so the file size below does not count toward the time.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%d labels on %d pages, %lld bytes\n", labels.labels, layout.pageCount(),
                static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("address_labels: %.2f s\n", seconds);
    return 0;
}
