// Makes a fresh SQLite database with 50,000 printed certificates (their PDF files included) and
// 50,000 results rows over the ten results tables, runs the CDSL and the NSDL export and prints
// the seconds both took together, then the peak memory.
#include "BenchDatabase.h"
#include "depository/DepositoryExport.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/files/DataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

constexpr int certificates = 50000;
constexpr int results = 50000;

// Runs sql with values through Sql::exec. On failure it writes the statement and its error to
// stderr and returns false, so callers only need to stop.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {})
{
    if (Sql::exec(query, sql, values))
        return true;
    QTextStream(stderr) << sql << ": " << Sql::errorMessage(query.lastError()) << '\n';
    return false;
}

bool makeData(const QSqlDatabase &db, const QString &folder)
{
    QSqlQuery q(db);
    // These setup statements run one by one, outside the transaction below.
    QStringList setup{
        QStringLiteral("insert into masconvo (fconvocode, fconvoname, fdate, factive) values ('C24', 'C24', "
                       "'01/03/2024', 'T')"),
        QStringLiteral("insert into college (fcollcode, fcollname, ftown) values ('C001', 'First College', 'Town')"),
        QStringLiteral("insert into class (fclasscode, fclassdesc) values ('FC', 'FIRST CLASS')"),
        QStringLiteral("update control set fnadid = 'NAD000123'"),
        QStringLiteral("create table student (fdegree VARCHAR(5), fregno VARCHAR(10), fname VARCHAR(100), fdob "
                       "VARCHAR(10), fmobile VARCHAR(15), femail VARCHAR(50), fnational VARCHAR(20), freligion "
                       "VARCHAR(20), fsex VARCHAR(1), fgroup VARCHAR(10))"),
        QStringLiteral("create table reason (freasoncd VARCHAR(4), fdescpn VARCHAR(100))"),
        QStringLiteral("insert into reason (freasoncd, fdescpn) values ('FC', 'First Class')")};
    // Adds six columns to degree, which the 20 degree inserts below fill, so the columns must
    // exist first.
    for (const char *column : {"fmaxtype VARCHAR(10)", "fexamno VARCHAR(5)", "fyear VARCHAR(4)", "fexamtype VARCHAR(1)",
                               "fexamdate VARCHAR(50)", "fexamname VARCHAR(100)"})
        setup << QStringLiteral("alter table degree add ") + QLatin1String(column);
    // Ten results tables, resultA to resultJ, all of the same shape.
    for (char letter = 'A'; letter <= 'J'; ++letter)
        setup << QStringLiteral("create table result%1 (fdegree VARCHAR(5), fexamno VARCHAR(5), fyear VARCHAR(4),"
                                " fexamtype VARCHAR(1), fregno VARCHAR(10), fcollcode VARCHAR(4), factive VARCHAR(1),"
                                " fresult VARCHAR(1), fclass VARCHAR(4), fpercent NUMERIC, fcgpa NUMERIC,"
                                " feligible VARCHAR(1))")
                     .arg(QLatin1Char(letter));
    // Degrees D00 to D19. All three %1 markers take the padded number, and %2 sets fcredit to 'T'
    // for odd d and 'F' for even d.
    for (int d = 0; d < 20; ++d)
        setup << QStringLiteral("insert into degree (fdegree, fdescpn, fcoursecode, feventid, fcredit, fmaxtype,"
                                " fexamno, fyear, fexamtype, fexamdate, fexamname) values ('D%1', 'Degree %1',"
                                " 'C%1', 'E%1', '%2', 'M', '1', '2023', 'R', 'MARCH 2023', 'FINAL')")
                     .arg(d, 2, 10, QLatin1Char('0'))
                     .arg(d % 2 ? QStringLiteral("T") : QStringLiteral("F"));
    for (const QString &sql : setup)
        if (!exec(q, sql))
            return false;

    // All 100,000 row inserts share this transaction, which is committed at the end; any failure
    // returns false before the commit.
    Transaction transaction(db);
    QDir().mkpath(folder + QStringLiteral("/CSV/DCPDF"));
    for (int i = 0; i < certificates; ++i) {
        // Certificate i gets register "U" plus seven digits, degree D(i % 20) and certificate
        // number "A" plus six digits, all in convocation C24 and college C001.
        const QString reg = QStringLiteral("U%1").arg(i, 7, 10, QLatin1Char('0'));
        if (!exec(q,
                  QStringLiteral("insert into convo (fregno, fname, fdegree, fcollcode, fclasscode, fexamdate, fyear,"
                                 " fexamtype, fcertno, factive, fdate, fconvocode) values (?, ?, ?, 'C001', 'FC',"
                                 " 'MARCH 2023', '2023', 'R', ?, 'T', ?, 'C24')"),
                  {reg, QStringLiteral("CANDIDATE ") + reg, QStringLiteral("D%1").arg(i % 20, 2, 10, QLatin1Char('0')),
                   QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 2, 10)}))
            return false;
        // Opening the file for writing creates an empty PDF for each certificate, for example
        // DC_003_U0000005_F_2023_R.pdf.
        QFile pdf(folder + QStringLiteral("/CSV/DCPDF/DC_003_") + reg + QStringLiteral("_F_2023_R.pdf"));
        if (!pdf.open(QIODevice::WriteOnly))
            return false;
    }
    // Result i gets a student row and a row in table result(A + i % 10), so i = 13 goes to
    // resultD. Every seventh result, starting at i = 0, is 'F' and the rest are 'P'.
    for (int i = 0; i < results; ++i) {
        const QString reg = QStringLiteral("R%1").arg(i, 7, 10, QLatin1Char('0'));
        const QString degree = QStringLiteral("D%1").arg(i % 20, 2, 10, QLatin1Char('0'));
        if (!exec(q,
                  QStringLiteral("insert into student (fdegree, fregno, fname, fdob, fmobile, femail) values"
                                 " (?, ?, ?, '2001-01-01', '9999999999', 'someone@example.org')"),
                  {degree, reg, QStringLiteral("STUDENT ") + reg}) ||
            !exec(q,
                  QStringLiteral("insert into result%1 (fdegree, fexamno, fyear, fexamtype, fregno, fcollcode,"
                                 " factive, fresult, fclass, fpercent, fcgpa, feligible) values (?, '1', '2023',"
                                 " 'R', ?, 'C001', 'T', ?, 'FC', 66.5, 7.5, 'T')")
                      .arg(QLatin1Char('A' + i % 10)),
                  {degree, reg, i % 7 ? QStringLiteral("P") : QStringLiteral("F")}))
            return false;
    }
    return transaction.commit();
}

// Peak resident memory of the process from getrusage. On Linux ru_maxrss is in kilobytes, hence
// the division by 1024 to get MiB below.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("DQX_NO_OPEN", "1");
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // The root is set before the data is made, because makeData writes the PDF files under
    // dir.path().
    DataFolder::setRoot(dir.path());
    // benchDatabase makes the database in dir and fills it with makeData; an invalid handle ends
    // the program.
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return makeData(fresh, dir.path()); });
    if (!db.isValid())
        return 1;
    // "C24" and "003" match the convocation of the rows and the prefix of the PDF names made
    // above.
    const DepositoryExport::Context context{db, QStringLiteral("C24"), QStringLiteral("003"), dir.path()};
    QElapsedTimer timer;
    timer.start();
    // Two pairs of bounds that each run from "0000" to "ZZZZ"; the check below expects all 50,000
    // certificates to be exported.
    const DepositoryExport::Result cdsl = DepositoryExport::cdsl(
        context, {QStringLiteral("0000"), QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")});
    const qint64 cdslMs = timer.elapsed();
    const DepositoryExport::Result nsdl = DepositoryExport::nsdl(context, QString());
    // One timer covers both exports, so the NSDL share is the total minus cdslMs.
    const double seconds = timer.elapsed() / 1000.0;
    QTextStream out(stdout);
    // Counts that differ from the rows made fail the run and print both messages before any time
    // is printed.
    if (cdsl.rows != certificates || nsdl.rows != results) {
        QTextStream(stderr) << "rows: " << cdsl.rows << " / " << nsdl.rows << ' ' << cdsl.message << nsdl.message
                            << '\n';
        return 1;
    }
    out << "cdsl: " << cdslMs / 1000.0 << " s, nsdl: " << seconds - cdslMs / 1000.0 << " s\n";
    out << "peak memory: " << peakKilobytes() / 1024 << " MiB\n";
    out << "depository_export: " << seconds << " s\n";
    return 0;
}
