// Builds 50,000 (or the size given) candidates of one degree with every column filled (Kannada names of 20-40 glyph
// bytes) in a fresh SQLite database, writes the workbook with Kannada names to its file and
// prints how long that took, query to closed file.
#include "BenchDatabase.h"
#include "BenchSize.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/files/DataFolder.h"
#include "reports/data/StudentWorkbooks.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Returns 20 + seed % 21 characters, so 20 to 40 of them. Character i is 0xA1 + (seed * 7 + i *
// 13) % 94, which always lies between 0xA1 and 0xFE; seed 0 gives 20 characters starting 0xA1,
// 0xAE.
QString glyphs(int seed)
{
    QString text;
    const int length = 20 + seed % 21;
    for (int i = 0; i < length; ++i)
        text += QChar(0xA1 + (seed * 7 + i * 13) % 94);
    return text;
}

// Adds the degree and college that the selection names, then one convocation row per candidate,
// all in one transaction. Returns false before the commit on the first failure.
bool fill(const QSqlDatabase &db, int candidateCount)
{
    Transaction transaction(db);
    QSqlQuery rows(db);
    if (!Sql::exec(rows,
                   QStringLiteral("INSERT INTO degree (fdegree, fdescpn) VALUES ('BSC', 'Bachelor of Science')")) ||
        !Sql::exec(rows, QStringLiteral("INSERT INTO college (fcollcode, fcollname) VALUES ('0012', 'Govt College')")))
        return false;
    rows.prepare(QStringLiteral("INSERT INTO convo (fregno, fdegree, fcollcode, fconvocode, fname, fnamekan, ffatname, "
                                "ffatnamekan, fmotname, fmotnamekan, fsirname, fsirnamekan, fprintord, fcertno, fdate, "
                                "factive) VALUES (?, 'BSC', '0012', 'C26', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T')"));
    // Converted once for this database, then bound to every row.
    const QVariant date = Sql::toDbValue(db, QDate(2026, 3, 5));
    for (int i = 0; i < candidateCount; ++i) {
        rows.addBindValue(QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')));
        // Binds the four name parts in the statement's column order (fname, ffatname, fmotname,
        // fsirname), each as English text followed by glyphs(i + part).
        for (int part = 0; part < 4; ++part) {
            rows.addBindValue(QStringLiteral("ENGLISH NAME %1 %2").arg(part).arg(i));
            rows.addBindValue(glyphs(i + part));
        }
        // Print order is i padded to five digits, and the certificate number is "A" plus six
        // digits.
        rows.addBindValue(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')));
        rows.addBindValue(date);
        if (!rows.exec())
            return false;
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Fitting the columns measures texts with fonts.
    qputenv("DQX_NO_OPEN", "1");
    // Offscreen only when the caller has not chosen a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int candidateCount = benchSize(argc, argv, 50000);
    QTemporaryDir dir;
    DataFolder::setRoot(dir.path());
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh, candidateCount); });
    if (!db.isValid())
        return 1;
    Session session;
    // The session carries only the database connection here.
    session.gConn = db;
    StudentListSelection selection;
    selection.convoCode = QStringLiteral("C26");
    selection.degree = QStringLiteral("BSC");
    // The college bounds enclose '0012', the only college made.
    selection.fromCollege = QStringLiteral("0000");
    selection.toCollege = QStringLiteral("ZZZZ");

    QElapsedTimer timer;
    timer.start();
    const WorkbookRunResult result = writeKannadaNamesWorkbook(session, selection);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!result.outcome.written()) {
        std::fprintf(stderr, "the workbook failed: %s\n", qPrintable(result.outcome.errorText));
        return 1;
    }
    // Prints the number of candidates made, not a count read back from the workbook.
    std::printf("%d candidates written to %s\n", candidateCount, qPrintable(result.path));
    std::printf("kannada_workbook: %.2f s\n", seconds);
    return 0;
}
