// Previews 1,000 rank certificates as one document on SQLite: selection, typing and the layout
// of every page, then prints the seconds that took.
#include "certificates/awards/AwardCertificateRun.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocumentLayout.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// One certificate page is expected per registration.
constexpr int registrations = 1000;

// Answers every question the run asks without any window: yes to yes/no, no to retry, success for
// print and preview, and it keeps each message for the failure report.
class SilentHost : public CertificateRunHost
{
public:
    Document opened;
    QStringList messages;

    void message(const QString &text, Icon) override { messages << text; }
    bool askYesNo(const QString &, Icon) override { return true; }
    bool askRetry(const QString &, Icon) override { return false; }
    bool printDocument(const Document &, QString *) override { return true; }
    bool previewDocument(const Document &) override { return true; }
    // Keeps the opened document so main can lay it out afterwards.
    void open(const Document &document) override { opened = document; }
    void setStatus(const QString &) override {}
    void setSerial(const QString &) override {}
    void focusDegree() override {}
    void delay() override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    TestDataFolder folder;
    // The place settings are written into the test data folder before the run reads them.
    folder.write(QStringLiteral("config/award-certificates.ini"),
                 "[Place]\nCampusName=Jnana Campus\nLocality=Sample Nagar\nDistrict=Sample\n");
    TestDatabase tdb;
    if (!tdb.isOpen()) {
        out << "cannot make the database: " << tdb.errorText() << Qt::endl;
        return 1;
    }
    CandidateRows rows(tdb.db());
    if (!rows.addMasters()) {
        out << rows.lastError() << Qt::endl;
        return 1;
    }
    // Ranks cycle I..X, and fslno follows as 1..10 for the same i.
    static const char *ranks[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    // The 1,000 candidates and their rank rows go in one transaction; a failure returns before
    // commit.
    tdb.db().transaction();
    for (int i = 0; i < registrations; ++i) {
        CandidateRow row;
        row.fregno = QStringLiteral("U%1").arg(i, 6, 10, QLatin1Char('0'));
        row.fname = QStringLiteral("CANDIDATE NUMBER %1 RAO").arg(i);
        // Each candidate gets a rankreg row of type 'RC' for BSC in convocation C24.
        if (!rows.add(row) ||
            !Sql::execute(tdb.db(),
                          QStringLiteral("insert into rankreg (fcerttype, fregno, fdegree, frank, fslno, fconvocode)"
                                         " values ('RC', ?, 'BSC', ?, ?, 'C24')"),
                          {row.fregno, QLatin1String(ranks[i % 10]), i % 10 + 1})) {
            out << "cannot add the registrations" << Qt::endl;
            return 1;
        }
    }
    tdb.db().commit();

    // "0".."Z" covers "U000000".."U000999"; serials start at 1 with prefix RK, and the operation
    // is a preview.
    CertificateSelection selection;
    selection.degree = QStringLiteral("BSC");
    selection.fromRegNo = QStringLiteral("0");
    selection.toRegNo = QStringLiteral("Z");
    selection.prefix = QStringLiteral("RK");
    selection.startSerial = QStringLiteral("1");
    selection.certDate = QStringLiteral("15/03/2024");
    selection.operation = QStringLiteral("preview");

    SilentHost host;
    // C24 is the convocation the rank rows were written for.
    AwardCertificateRun run(AwardKind::Rank,
                            {tdb.db(), QStringLiteral("C24"), QStringLiteral("BENCH"), QStringLiteral("003"),
                             QStringLiteral("CONVO"), QString()},
                            host);

    QElapsedTimer timer;
    timer.start();
    run.run(selection);
    // Laying out every page is part of the timed work.
    const DocumentLayout layout = layoutDocument(host.opened);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Any page count other than 1,000 fails, with the run's collected messages printed.
    if (layout.pageCount() != registrations) {
        out << "expected " << registrations << " pages, laid out " << layout.pageCount() << ": "
            << host.messages.join(QLatin1Char(' ')) << Qt::endl;
        return 1;
    }
    out << "award_preview: " << QString::number(seconds, 'f', 2) << " s" << Qt::endl;
    return 0;
}
