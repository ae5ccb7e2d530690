// Builds 10,000 (or the size given) printed candidates with their online applications (CONVOFEE) in a
// fresh SQLite database, then, on one core, writes the letters to students with the office copy: the
// document, its layout and one PDF file. Prints the peak memory, then how long it took.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "documents/letters/data/Letterhead.h"
#include "documents/letters/data/StudentLetters.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/docs/PdfExport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Colleges run from "0001" to "0050"; candidate i goes to college i % 50 + 1.
constexpr int collegeCount = 50;

// Adds the colleges, then one convo row and one convofee row per candidate, all in one
// transaction. Every candidate gets the same print date.
bool fill(const QSqlDatabase &db, int candidateCount)
{
    Transaction transaction(db);
    if (!addScienceColleges(db, collegeCount))
        return false;
    QSqlQuery rows(db);
    rows.prepare(QStringLiteral(
        "INSERT INTO convo (fregno, fdegree, fcollcode, fconvocode, fname, fyear, fclasscode, factive, fcertno, "
        "fprintdate, fspecial, faddr1, faddr2, faddr3, fmobile) VALUES (?, 'BSC', ?, 'C26', ?, '2025', 'FC', 'T', ?, "
        "?, "
        "'Physics', ?, 'Second Cross, Third Stage', ?, '9900011122')"));
    QSqlQuery fees(db);
    fees.prepare(QStringLiteral("INSERT INTO convofee (fappno, fregno, famount, fscheme, fcity, fstate, fpincode) "
                                "VALUES (?, ?, ?, 'TATKAL', 'Mysuru', 'Karnataka', '570006')"));
    // The print time is converted once into the database's own value form. main selects exactly
    // this day as both date bounds.
    const QVariant printedOn = Sql::toDbValue(db, QDateTime(QDate(2026, 3, 5), QTime(11, 30)));
    for (int i = 0; i < candidateCount; ++i) {
        const QString regNo = QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0'));
        rows.addBindValue(regNo);
        // For example i = 123 gives 123 % 50 + 1 = 24, that is "0024".
        rows.addBindValue(QStringLiteral("%1").arg(i % collegeCount + 1, 4, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("Candidate Name Number %1").arg(i));
        // Every candidate gets a certificate number, "A" plus seven digits, so every one counts as
        // printed.
        rows.addBindValue(QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')));
        rows.addBindValue(printedOn);
        rows.addBindValue(QStringLiteral("House %1, Main Road").arg(i % 500 + 1));
        // Every third candidate (i % 3 == 0) has a null second address line, so the letters
        // include both shapes.
        rows.addBindValue(i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("Near the Bus Stand")));
        fees.addBindValue(QStringLiteral("AP%1").arg(i, 7, 10, QLatin1Char('0')));
        fees.addBindValue(regNo);
        // Even candidates pay 1500.0 and odd ones 1750.5.
        fees.addBindValue(i % 2 == 0 ? 1500.0 : 1750.5);
        if (!rows.exec() || !fees.exec())
            return false;
    }
    return transaction.commit();
}

// Reads ru_maxrss for this process, which Linux reports in kilobytes. It covers the whole run, the
// fill included.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pinning comes before the data is built, so both the fill and the timed part run on one core.
    pinToOneCore();

    QGuiApplication app(argc, argv);
    const int candidateCount = benchSize(argc, argv, 10000);
    QTemporaryDir dir;
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, candidateCount); });
    if (!db.isValid())
        return 1;
    // load is given the directory, and the file goes into its config subfolder. A failed open or
    // write ends the run with 1.
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QFile ini(dir.filePath(QStringLiteral("config/letterhead.ini")));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[Letterhead]\nKannadaName=C9 CE 20 CF F1\nName=Sample University\n"
                  "Address=Office of the Registrar (Evaluation), Sample Road\nReferencePrefix=SU/EXAM/CERT/\n") < 0)
        return 1;
    ini.close();
    Letterhead letterhead;
    QString message;
    if (!letterhead.load(dir.path(), &message)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    // Both date bounds equal the fill's print day. The four range bounds span all-zero to all-Z
    // codes, covering every generated college and number.
    CoveringSelection selection;
    selection.convoCode = QStringLiteral("C26");
    selection.fromDate = selection.toDate = QDate(2026, 3, 5);
    selection.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"),
                        QStringLiteral("ZZZZ")};
    const QString pdf = dir.filePath(QStringLiteral("letters.pdf"));

    // The timer covers building, laying out and writing the PDF, but not the fill or the
    // letterhead load.
    QElapsedTimer timer;
    timer.start();
    DocumentLayout layout;
    {
        // The document goes once it is laid out, as the window keeps only the layout it shows.
        const LettersResult result = buildStudentLetters(db, selection, letterhead, Acknowledgement::WithOfficeCopy);
        if (!result.outcome.written()) {
            std::fprintf(stderr, "the letters failed: %s\n", qPrintable(result.outcome.errorText));
            return 1;
        }
        // The layout is copied out before the scope ends, so the document and the PDF export never
        // hold memory at the same time.
        layout = layoutDocument(result.document);
    }
    if (!PdfExport::write(layout, pdf, &message)) {
        std::fprintf(stderr, "the PDF failed: %s\n", qPrintable(message));
        return 1;
    }
    const int pages = layout.pageCount();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%d letters, %d pages, %lld bytes of PDF\n", candidateCount, pages,
                static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("peak memory: %ld kB\n", peakMemoryKb());
    std::printf("student_letters: %.2f s\n", seconds);
    return 0;
}
