/*
 * Runs the rank, gold-medal and cash-award certificate printing end to end on each database
 * backend. A recording host stands in for the printer, the preview and the message boxes. Each
 * test builds a fresh World of database, candidate masters, texts and pictures, and inserts
 * rankreg registrations. It then runs AwardCertificateRun under a fixed clock and checks the
 * outcome, the host's messages and documents, the page layout, and the numbers written back to
 * rankreg. Selection, checks before the first sheet, page content, stops between sheets and
 * conflicts over numbers are covered in turn.
 */
#include "certificates/awards/AwardCertificateRun.h"
#include "certificates/awards/AwardPage.h"
#include "certificates/awards/AwardStore.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/DocumentRuns.h"
#include "certificates/printing/RunFixtures.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocsFixtures.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/files/DataFolder.h"
#include "support/CandidateRows.h"
#include "support/HeldDatabase.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"
#include "support/TestShare.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <QTest>

namespace {

// Colour values as a run's format stores them. rankPage expects the first on the title and the
// other two on the sentence's lead and data runs.
const quint32 darkBlue = 6299648;
const quint32 blue = 12611584;
const quint32 darkRed = 192;

using DocumentRuns::TypedRun;
using DocumentRuns::typedRuns;

// Lists the text of each typed run in order, so a whole page can be compared as one list.
QStringList texts(const Document &doc)
{
    QStringList list;
    for (const TypedRun &run : typedRuns(doc))
        list << run.text;
    return list;
}

// A host that keeps the documents it was given.
class AwardHost : public TestRunHost
{
public:
    QList<Document> printed;
    QList<Document> previewed;
    QList<Document> opened;

    // Each override keeps the document and then defers to TestRunHost, so the counters and
    // messages that the tests also read still advance.
    bool printDocument(const Document &document, QString *error) override
    {
        printed << document;
        return TestRunHost::printDocument(document, error);
    }
    bool previewDocument(const Document &document) override
    {
        previewed << document;
        return TestRunHost::previewDocument(document);
    }
    void open(const Document &document) override
    {
        opened << document;
        TestRunHost::open(document);
    }
};

// A rankreg row to insert. The defaults make a rank registration of a BSC candidate in convocation
// C24, and each test overrides what it needs. Fields left as empty QVariants go in as nulls.
struct Registration
{
    QString type = QStringLiteral("RC");
    QString fregno;
    QString fdegree = QStringLiteral("BSC");
    // The rank is text, as the page spells it out; pageFailuresEndTheRun feeds it forms the run
    // refuses.
    QVariant frank = QStringLiteral("I");
    QVariant fsubject;
    QVariant famount;
    QVariant fslno;
    QString fconvocode = QStringLiteral("C24");
    QVariant fdonername = QStringLiteral("Sri K. Rao Endowment");
};

} // namespace

// The rank, gold-medal and cash-award run: selection, checks, pages, output and write-back.
class tst_AwardCertificateRun : public QObject
{
    Q_OBJECT

    struct World
    {
        // tdb is declared before rows, so it is constructed first and rows can be built from its
        // connection.
        explicit World(const QString &backend) : tdb(backend), rows(tdb.db()) {}
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;
        QTemporaryDir pictures;
        AwardHost host;
        // Passed into the run's context. headingAndPictures switches it to CONVODIST to get the
        // distance-education heading.
        QString databaseName = QStringLiteral("CONVO");
        QString userName = QStringLiteral("OPERATOR");

        bool addRegistration(const Registration &r)
        {
            // The nine values are bound in the listed column order.
            return Sql::execute(
                tdb.db(),
                QStringLiteral("insert into rankreg (fcerttype, fregno, fdegree, frank, fsubject, famount,"
                               " fslno, fconvocode, fdonername) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {r.type, r.fregno, r.fdegree, r.frank, r.fsubject, r.famount, r.fslno, r.fconvocode, r.fdonername});
        }
        // Defaults to a BSC candidate of college C001. selectsRegistrations passes other colleges
        // and degrees.
        bool addCandidate(const QString &fregno, const QString &fdegree = QStringLiteral("BSC"),
                          const QString &fcollcode = QStringLiteral("C001"))
        {
            CandidateRow row;
            row.fregno = fregno;
            row.fdegree = fdegree;
            row.fcollcode = fcollcode;
            return rows.add(row);
        }
        // C24 matches the registrations' default convocation. "003" is the code that, as a
        // candidate's university, prints no heading line. The last field stays empty.
        CertificateRun::Context context() const
        {
            return {tdb.db(), QStringLiteral("C24"), userName, QStringLiteral("003"), databaseName, QString()};
        }
        // A new run per call, using the sample texts, the temporary picture folder and a fixed
        // clock, so print dates and times written to rankreg are predictable.
        CertificateRun::Outcome run(AwardKind kind, const CertificateSelection &selection)
        {
            AwardCertificateRun run(kind, context(), host);
            run.setTextsPath(
                QDir(TestDataFolder::sourceDir()).filePath(QStringLiteral("config/samples/award-certificates.ini")));
            run.setPictureFolder(pictures.path());
            run.setClock([] { return QDateTime(QDate(2024, 3, 16), QTime(14, 5, 9)); });
            return run.run(selection);
        }
        // A column of the registration (type, register number, degree), read back.
        QVariant column(const QString &type, const QString &fregno, const QString &column,
                        const QString &subjectCondition = QString()) const
        {
            // column and subjectCondition are pasted into the SQL text. A failed query or missing
            // row gives "<no row>", while a null reads back through certNo as an empty string.
            QSqlQuery query(tdb.db());
            const QString sql = QStringLiteral("select ") + column +
                                QStringLiteral(" from rankreg where fcerttype = ? and fregno = ?") + subjectCondition;
            if (!Sql::exec(query, sql, {type, fregno}) || !query.next())
                return QStringLiteral("<no row>");
            return query.value(0);
        }
        // An empty result means the registration exists but has no number; "<no row>" means it was
        // not found.
        QString certNo(const QString &type, const QString &fregno, const QString &subjectCondition = QString()) const
        {
            return column(type, fregno, QStringLiteral("fcertno"), subjectCondition).toString();
        }
    };

    // Reset in cleanup, so every test function starts on a new database.
    std::unique_ptr<World> m_world;

    World *openWorld()
    {
        // QFETCH reads the backend column, so every test that opens a World needs that column in
        // its data.
        QFETCH(QString, backend);
        // Besides the masters, university 009 is inserted so that a candidate with that code gets
        // a heading naming it.
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen())
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
        else if (!m_world->rows.addMasters() ||
                 !Sql::execute(
                     m_world->tdb.db(),
                     QStringLiteral(
                         "insert into masuniv (funivcode, funivname) values ('009', 'Affiliated University')")))
            QTest::qFail(qPrintable(m_world->rows.lastError()), __FILE__, __LINE__);
        else
            return m_world.get();
        // Reached after either qFail; the caller's QVERIFY(w) then ends the test.
        return nullptr;
    }

    // With these values the first certificate number is RK000123, and the register range covers
    // every register number the tests use.
    static CertificateSelection selection(const QString &operation = QStringLiteral("print"))
    {
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromRegNo = QStringLiteral("00000000");
        s.toRegNo = QStringLiteral("ZZZZZZZZ");
        s.prefix = QStringLiteral("RK");
        s.startSerial = QStringLiteral("000123");
        s.certDate = QStringLiteral("15/03/2024");
        s.operation = operation;
        return s;
    }

    // Three rank registrations of BSC candidates, in serial order U3, U1, U2.
    bool addThreeRanks(World *w)
    {
        // Serial numbers 2, 3 and 1 make the print order U3, U1, U2, unlike the insert order.
        for (const auto &[regno, slno] : {std::pair{"U1", 2}, std::pair{"U2", 3}, std::pair{"U3", 1}}) {
            Registration r;
            r.fregno = QLatin1String(regno);
            r.fslno = slno;
            if (!w->addCandidate(r.fregno) || !w->addRegistration(r))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase() { qputenv("DQX_NO_OPEN", "1"); }
    void cleanup() { m_world.reset(); }

    void registered()
    {
        // registerRuns makes the three procedure names creatable. chooseProcedure with university
        // 003 and type C picks the cash one.
        AwardCertificateRun::registerRuns();
        for (const char *procedure : {"Gen_Data_Rank", "Gen_Data_Gold", "Gen_Data_Cash"})
            QVERIFY(CertificateLayouts::createRun(QLatin1String(procedure)));
        QCOMPARE(CertificateLayouts::chooseProcedure(QStringLiteral("003"), QStringLiteral("C"), false),
                 AwardCertificateRun::procedure(AwardKind::Cash));
    }

    void printNumbersConfirmedSheets_data() { TestDatabase::addBackendColumn(); }
    void printNumbersConfirmedSheets()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        // One answer per sheet: the second sheet, U1's, is declared wasted.
        w->host.answers << true << false << true;
        QCOMPARE(w->run(AwardKind::Rank, selection()), CertificateRun::Outcome::Completed);

        // Serial order: U3 (1), U1 (2), U2 (3).
        QCOMPARE(w->certNo("RC", "U3"), QStringLiteral("RK000123"));
        QCOMPARE(w->certNo("RC", "U1"), QString());
        QCOMPARE(w->certNo("RC", "U2"), QStringLiteral("RK000125"));
        // The host receives the serial following each sheet, wasted or not, one per sheet.
        QCOMPARE(w->host.serials, (QStringList{"124", "125", "126"}));
        QCOMPARE(w->host.statuses.first(), QStringLiteral("Printing Certificate RK000123 for Reg. No. - U3"));
        QCOMPARE(w->host.printedDocuments, 3);
        QCOMPARE(w->host.messages,
                 (QStringList{"Remove the waste certificate and click ok to continue", "Printed Successfully"}));
        // fdate takes the selection's certificate date, while fprintdate and fprinttime come from
        // the clock: 14:05:09 is written as 02:05:09 PM.
        QCOMPARE(Sql::toDate(w->column("RC", "U3", "fdate")), QDate(2024, 3, 15));
        QCOMPARE(Sql::toDate(w->column("RC", "U3", "fprintdate")), QDate(2024, 3, 16));
        QCOMPARE(w->column("RC", "U3", "fprinttime").toString(), QStringLiteral("02:05:09 PM"));
        QCOMPARE(w->column("RC", "U3", "fprintedby").toString(), QStringLiteral("OPERATOR"));
        // A new run selects the wasted one only.
        w->host = AwardHost();
        QCOMPARE(w->run(AwardKind::Rank, selection(QStringLiteral("preview"))), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.statuses, QStringList{"Printing Certificate RK000123 for Reg. No. - U1"});
    }

    void previewIsOneDocumentLeftOpen_data() { TestDatabase::addBackendColumn(); }
    void previewIsOneDocumentLeftOpen()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        DocsFixtures::solidJpeg(w->pictures, QStringLiteral("seal.jpg"), {96, 96}, Qt::red);
        DocsFixtures::solidJpeg(w->pictures, QStringLiteral("REGSIGN.JPG"), {120, 48}, Qt::blue);
        // A preview joins all pages into one document, opens it, prints nothing and writes no
        // numbers.
        QCOMPARE(w->run(AwardKind::Rank, selection(QStringLiteral("preview"))), CertificateRun::Outcome::Completed);

        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.previewed.isEmpty());
        QCOMPARE(w->host.opened.size(), 1);
        QCOMPARE(w->host.serials, QStringList()); // a preview uses no stationery
        QCOMPARE(w->host.messages, QStringList{"Printed Successfully"});
        QCOMPARE(w->certNo("RC", "U1"), QString());
        const Document &doc = w->host.opened.first();
        // Laying out the opened document gives one page per registration.
        const DocumentLayout laid = layoutDocument(doc);
        QCOMPARE(laid.pageCount(), 3);
        // Seal and signature on every page.
        for (int page = 0; page < 3; ++page) {
            int pictures = 0;
            // Each page must hold two pictures, the seal and the signature.
            for (const PageItem &item : laid.pages[page].items)
                pictures += std::holds_alternative<PagePicture>(item) ? 1 : 0;
            QCOMPARE(pictures, 2);
        }
    }

    void selectsRegistrations_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("nameLeft");
        QTest::addColumn<QStringList>("printed");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            // With Name Left blank, a rank run takes only the selected degree, in serial order: B2
            // (1) before B1 (2).
            QTest::newRow(b + "rank by serial") << backend << int(AwardKind::Rank) << "" << QStringList{"B2", "B1"};
            // A Name Left of exactly "99" widens rank and gold runs to every degree. With a blank
            // before it the degree still applies, and a cash run ignores it.
            QTest::newRow(b + "rank, 99: every degree")
                << backend << int(AwardKind::Rank) << "99" << QStringList{"B2", "B1", "M1"};
            QTest::newRow(b + "rank, blank and 99 keeps the degree")
                << backend << int(AwardKind::Rank) << " 99" << QStringList{"B2", "B1"};
            QTest::newRow(b + "gold by college")
                << backend << int(AwardKind::Gold) << "99" << QStringList{"B2", "B1", "M1"};
            QTest::newRow(b + "cash ignores 99") << backend << int(AwardKind::Cash) << "99" << QStringList{"B2", "B1"};
        }
    }
    void selectsRegistrations()
    {
        QFETCH(int, kind);
        QFETCH(QString, nameLeft);
        QFETCH(QStringList, printed);
        World *w = openWorld();
        QVERIFY(w);
        const QString type = AwardStore::certificateType(AwardKind(kind));
        // B1 holds two degree rows and, for cash, a registration of its MSC row would be another
        // candidate row: each registration meets only its own.
        QVERIFY(w->addCandidate(QStringLiteral("B1"), QStringLiteral("BSC"), QStringLiteral("C002")));
        QVERIFY(w->addCandidate(QStringLiteral("B1"), QStringLiteral("MSC"), QStringLiteral("C002")));
        QVERIFY(w->addCandidate(QStringLiteral("B2"), QStringLiteral("BSC"), QStringLiteral("C001")));
        QVERIFY(w->addCandidate(QStringLiteral("M1"), QStringLiteral("MSC"), QStringLiteral("C001")));
        QVERIFY(w->addCandidate(QStringLiteral("B3"), QStringLiteral("BSC"), QStringLiteral("C001")));
        Registration r;
        r.type = type;
        r.famount = QStringLiteral("1000");
        r.fsubject = QStringLiteral("PHYSICS");
        for (const auto &[regno, degree, slno] :
             {std::tuple{"B1", "BSC", 2}, std::tuple{"B2", "BSC", 1}, std::tuple{"M1", "MSC", 1}}) {
            r.fregno = QLatin1String(regno);
            r.fdegree = QLatin1String(degree);
            r.fslno = slno;
            QVERIFY(w->addRegistration(r));
        }
        // Not selected: numbered, of another type, of another convocation.
        r.fregno = QStringLiteral("B3");
        r.fdegree = QStringLiteral("BSC");
        r.fconvocode = QStringLiteral("C23");
        QVERIFY(w->addRegistration(r));
        r.fconvocode = QStringLiteral("C24");
        // The other type is GC, or CC when this run is itself gold.
        r.type = type == QLatin1String("GC") ? QStringLiteral("CC") : QStringLiteral("GC");
        QVERIFY(w->addRegistration(r));
        QVERIFY(
            Sql::execute(w->tdb.db(),
                         QStringLiteral("insert into rankreg (fcerttype, fregno, fdegree, frank, fsubject, famount,"
                                        " fconvocode, fcertno) values (?, 'B3', 'BSC', 'I', 'X', '5', 'C24', 'RK1')"),
                         {type}));

        CertificateSelection s = selection(QStringLiteral("preview"));
        // The second offset is Name Left; the first, Name Top, stays empty.
        s.offsets = QStringList{QString(), nameLeft}; // Name Top, Name Left
        QCOMPARE(w->run(AwardKind(kind), s), CertificateRun::Outcome::Completed);
        QStringList regnos;
        for (const QString &status : w->host.statuses)
            regnos << status.section(QLatin1Char(' '), -1);
        QCOMPARE(regnos, printed);
    }

    void nothingSelected_data() { TestDatabase::addBackendColumn(); }
    void nothingSelected()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        CertificateSelection s = selection();
        s.degree.clear();
        // With no degree nothing matches. The run says so and asks once for the focus to go back
        // to the degree box.
        QCOMPARE(w->run(AwardKind::Rank, s), CertificateRun::Outcome::NothingSelected);
        QCOMPARE(w->host.messages, QStringList{"No Records found for the given range"});
        QCOMPARE(w->host.degreeFocus, 1);
    }

    void checksBeforeFirstCertificate_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            // The day 31 of February does not exist, so the date check refuses it.
            QTest::newRow(b + "date") << backend << "date"
                                      << "Enter a valid certificate date (dd/mm/yyyy) in the Printed box";
            // A start serial containing a letter gives the numeric-conversion message.
            QTest::newRow(b + "serial") << backend << "serial"
                                        << "Error Message  : Err No. 13  Type mismatch";
            QTest::newRow(b + "number width") << backend << "prefix"
                                              << "Certificate No. RANK9999999 is longer than 10 characters.";
            // OPERATOR-OF-THE-EVENING has 23 characters, over the 20-character limit.
            QTest::newRow(b + "user width") << backend << "user"
                                            << "User name OPERATOR-OF-THE-EVENING is longer than 20 characters.";
            QTest::newRow(b + "amounts") << backend << "amount"
                                         << "The cash prize amount must be a whole number of rupees. Nothing was "
                                            "printed.\nC2 PHYSICS: \"25,000\"\nC3 : \"0\"\nC4 CHEMISTRY: \"\"\nC5 "
                                            "BOTANY: \"\"";
        }
    }
    void checksBeforeFirstCertificate()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        CertificateSelection s = selection();
        AwardKind kind = AwardKind::Rank;
        if (what == QLatin1String("date"))
            s.certDate = QStringLiteral("31/02/2024");
        else if (what == QLatin1String("serial"))
            s.startSerial = QStringLiteral("12A");
        else if (what == QLatin1String("prefix")) {
            s.prefix = QStringLiteral("RANK");
            // The message names RANK9999999, the number of the third sheet. Every number is
            // checked, and the whole run refused, before any sheet.
            s.startSerial = QStringLiteral("9999997"); // the third number is too wide
        } else if (what == QLatin1String("user"))
            w->userName = QStringLiteral("OPERATOR-OF-THE-EVENING");
        else {
            kind = AwardKind::Cash;
            // Only C1 passes, because outer blanks are allowed. A comma, a zero, an empty text and
            // a null are all listed together, each with its subject where one is set.
            const std::tuple<const char *, QVariant, QVariant> cash[] = {
                {"C1", QStringLiteral("PHYSICS"), QStringLiteral(" 500 ")},
                {"C2", QStringLiteral("PHYSICS"), QStringLiteral("25,000")},
                {"C3", QVariant(), QStringLiteral("0")},
                {"C4", QStringLiteral("CHEMISTRY"), QStringLiteral("")},
                {"C5", QStringLiteral("BOTANY"), QVariant()}};
            for (const auto &[regno, subject, amount] : cash) {
                Registration r;
                r.type = QStringLiteral("CC");
                r.fregno = QLatin1String(regno);
                r.fsubject = subject;
                r.famount = amount;
                QVERIFY(w->addCandidate(r.fregno) && w->addRegistration(r));
            }
        }
        // Every case fails before any sheet, leaving no document and no status line.
        QCOMPARE(w->run(kind, s), CertificateRun::Outcome::Failed);
        QCOMPARE(w->host.messages, QStringList{message});
        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.statuses.isEmpty());
    }

    void missingPlaceLines()
    {
        TestDataFolder folder;
        // Without setTextsPath, the run reads config/award-certificates.ini from the data folder.
        // The blank Locality is reported even though the context is empty.
        folder.write(QStringLiteral("config/award-certificates.ini"), "[Place]\nCampusName=Campus\nLocality= \n");
        AwardHost host;
        AwardCertificateRun run(AwardKind::Gold, {}, host);
        // The outcome is Failed, and the texts message is the only one shown.
        QCOMPARE(run.run(selection()), CertificateRun::Outcome::Failed);
        QCOMPARE(host.messages, QStringList{"The award certificates cannot be printed: the text Locality in section "
                                            "[Place] of config/award-certificates.ini is not set."});
    }

    void rankPage_data() { TestDatabase::addBackendColumn(); }
    void rankPage()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(Sql::execute(w->tdb.db(),
                             QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values"
                                            " ('MST', 'MASTER OF SCIENCE AND TECHNOLOGY', 'organic chemistry')")));
        // The first two characters of the register number are not printed: ABCD123456 appears as
        // CD123456.
        QVERIFY(w->addCandidate(QStringLiteral("ABCD123456"), QStringLiteral("MST")));
        Registration r;
        r.fregno = QStringLiteral("ABCD123456");
        r.fdegree = QStringLiteral("MST");
        // Rank IV is written out as "Fourth Rank".
        r.frank = QStringLiteral("IV");
        QVERIFY(w->addRegistration(r));
        CertificateSelection s = selection();
        s.degree = QStringLiteral("MST");
        QCOMPARE(w->run(AwardKind::Rank, s), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.printed.size(), 1);
        const Document &doc = w->host.printed.first();

        QCOMPARE(doc.page.paper, PaperSize::A4);
        // 3.9 in without a heading, 0.25 in, 0.8 in (as single-precision inches).
        QVERIFY(qAbs(doc.page.topMargin - 280.8) < 0.001);
        QVERIFY(qAbs(doc.page.bottomMargin - 18.0) < 0.001);
        QVERIFY(qAbs(doc.page.leftMargin - 57.6) < 0.001);
        QCOMPARE(doc.page.rightMargin, doc.page.leftMargin);
        // The degree description is title-cased and followed by its specialisation in parentheses.
        QCOMPARE(texts(doc), (QStringList{"RANK CERTIFICATE", "Certified that ", "Anu Rao ", "Register No. ",
                                          "CD123456 ", "has secured ", "Fourth Rank", " in ",
                                          "Master of Science And Technology (Organic Chemistry)  ",
                                          "Degree Examination held in the month of ", "April 2023", "Date : 15/03/2024",
                                          "Place : Jnana Campus", "         Sample Nagar", "         Sample District",
                                          QString(43, QLatin1Char(' ')) + QStringLiteral("Registrar (Evaluation)")}));
        const QList<TypedRun> runs = typedRuns(doc);
        // The empty line above the title, the title, an empty line, then the sentence.
        QCOMPARE(runs[0].paragraph, 1);
        // The title's font, size, boldness, colour, centring and line spacing are fixed.
        QCOMPARE(runs[0].format.fontName, QStringLiteral("Algerian"));
        QCOMPARE(runs[0].format.size, 20.0);
        QVERIFY(runs[0].format.bold);
        QCOMPARE(runs[0].format.color, darkBlue);
        QCOMPARE(runs[0].paragraphFormat.alignment, Alignment::Center);
        QCOMPARE(runs[0].paragraphFormat.lineSpacing.value, 1.3);
        QCOMPARE(runs[1].paragraph, 3);
        // Runs 1 to 10 alternate: odd runs are the lead words in one font, size and colour, and
        // even runs are the data in another.
        for (int i = 1; i <= 10; ++i) {
            const bool lead = i % 2 == 1;
            QCOMPARE(runs[i].paragraph, 3);
            QCOMPARE(runs[i].paragraphFormat.alignment, Alignment::Justify);
            QCOMPARE(runs[i].format.fontName, lead ? QStringLiteral("Brush Script MT") : QStringLiteral("AR CENA"));
            QCOMPARE(runs[i].format.size, lead ? 22.0 : 20.0);
            QCOMPARE(runs[i].format.color, lead ? blue : darkRed);
            QVERIFY(!runs[i].format.bold);
        }
        // Two spacers of 2 and 9 pt, then the date block at 15 pt, left, 1.1 lines, signature line at 17.
        QCOMPARE(std::get<Paragraph>(doc.blocks[4]).markFormat.size, 2.0);
        QCOMPARE(std::get<Paragraph>(doc.blocks[5]).markFormat.size, 9.0);
        // runs[11] opens the date block in the paragraph after the two spacers.
        QCOMPARE(runs[11].paragraph, 6);
        QCOMPARE(runs[11].format.size, 15.0);
        QCOMPARE(runs[11].paragraphFormat.alignment, Alignment::Left);
        QCOMPARE(runs[11].paragraphFormat.lineSpacing.value, 1.1);
        // The last place line and the signature line share one paragraph.
        QCOMPARE(runs[14].paragraph, runs[15].paragraph);
        QCOMPARE(runs[15].format.size, 17.0);
    }

    void awardWording_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("sentence");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "gold") << backend << int(AwardKind::Gold) << ""
                                      << QStringList{"Certified that ",
                                                     "Anu Rao ",
                                                     "Register No. ",
                                                     "G1 ",
                                                     "is awarded ",
                                                     "Sri K. Rao Endowment ",
                                                     "for securing ",
                                                     "PHYSICS ",
                                                     "in the ",
                                                     "Master of Science and Technology ",
                                                     "Examination held in the month of ",
                                                     "April 2023"};
            // The cash sentence names neither the register number nor the donor, and gives the
            // amount in words.
            QTest::newRow(b + "cash") << backend << int(AwardKind::Cash) << "25000"
                                      << QStringList{"Certified that ",
                                                     "Anu Rao ",
                                                     "is awarded a cash prize of Rupees ",
                                                     "Twenty Five Thousand ",
                                                     "for securing ",
                                                     "PHYSICS ",
                                                     "in the ",
                                                     "Master of Science and Technology ",
                                                     "Examination held in the month of ",
                                                     "April 2023"};
            // Only the presence of these words is checked: the three blanks inside the words for
            // 10050000 reach the page unchanged.
            QTest::newRow(b + "cash, inner blanks kept")
                << backend << int(AwardKind::Cash) << "10050000" << QStringList{"One Crore   Fifty Thousand "};
        }
    }
    void awardWording()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(QStringList, sentence);
        World *w = openWorld();
        QVERIFY(w);
        // A blank specialisation adds no parentheses after the degree.
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values"
                                                         " ('MST', 'MASTER OF SCIENCE AND TECHNOLOGY', '   ')")));
        QVERIFY(w->addCandidate(QStringLiteral("G1"), QStringLiteral("MST")));
        Registration r;
        r.type = AwardStore::certificateType(AwardKind(kind));
        r.fregno = QStringLiteral("G1");
        r.fdegree = QStringLiteral("MST");
        r.fsubject = QStringLiteral("PHYSICS");
        r.famount = amount;
        QVERIFY(w->addRegistration(r));
        CertificateSelection s = selection();
        s.degree = QStringLiteral("MST");
        QCOMPARE(w->run(AwardKind(kind), s), CertificateRun::Outcome::Completed);
        // Exactly one registration matches, so exactly one document is printed.
        QCOMPARE(w->host.printed.size(), 1);
        const QList<TypedRun> runs = typedRuns(w->host.printed.first());
        // Only the runs in the paragraph holding runs[1], the sentence, are collected.
        QStringList typed;
        for (const TypedRun &run : runs)
            if (run.paragraph == runs[1].paragraph)
                typed << run.text;
        if (sentence.size() == 1)
            QVERIFY2(typed.contains(sentence.first()), qPrintable(typed.join(QLatin1Char('|'))));
        else
            QCOMPARE(typed, sentence);
        // The first run is the kind's own title.
        QCOMPARE(runs.first().text, AwardKind(kind) == AwardKind::Gold ? QStringLiteral("GOLD MEDAL CERTIFICATE")
                                                                       : QStringLiteral("CASH AWARD CERTIFICATE"));
        QCOMPARE(runs.first().paragraph, 0); // no empty line above the title
        // The subject is set larger on the cash page than on the gold one.
        for (const TypedRun &run : runs)
            if (run.text == QLatin1String("PHYSICS "))
                QCOMPARE(run.format.size, AwardKind(kind) == AwardKind::Cash ? 23.0 : 20.0);
        // Every kind numbers from the same start serial, so the single certificate gets RK000123.
        QCOMPARE(w->certNo(r.type, "G1"), QStringLiteral("RK000123"));
    }

    void headingAndPictures_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("funivcode");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("sealTop");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            const int rank = int(AwardKind::Rank);
            const int gold = int(AwardKind::Gold);
            const int cash = int(AwardKind::Cash);
            // The CONVODIST database puts DISTANCE EDUCATION above the title whatever the
            // university code. Code 009 puts that university's name, and the own code 003 or a
            // blank code puts nothing. Top margin and seal height depend on kind and heading.
            QTest::newRow(b + "rank, distance") << backend << rank << "CONVODIST"
                                                << ""
                                                << "DISTANCE EDUCATION" << 3.1 << 6.55;
            QTest::newRow(b + "rank, other") << backend << rank << "CONVO"
                                             << "009"
                                             << "AFFILIATED UNIVERSITY" << 3.1 << 6.6;
            QTest::newRow(b + "rank, own") << backend << rank << "CONVO"
                                           << "003"
                                           << "" << 3.9 << 6.6;
            QTest::newRow(b + "gold, distance") << backend << gold << "CONVODIST"
                                                << "003"
                                                << "DISTANCE EDUCATION" << 4.0 << 6.6;
            QTest::newRow(b + "gold, blank code") << backend << gold << "CONVO"
                                                  << ""
                                                  << "" << 3.6 << 6.6;
            QTest::newRow(b + "cash, other") << backend << cash << "CONVO"
                                             << "009"
                                             << "AFFILIATED UNIVERSITY" << 4.0 << 6.6;
            QTest::newRow(b + "cash, own") << backend << cash << "CONVO"
                                           << "003"
                                           << "" << 3.9 << 6.6;
        }
    }
    void headingAndPictures()
    {
        QFETCH(int, kind);
        QFETCH(QString, database);
        QFETCH(QString, funivcode);
        QFETCH(QString, heading);
        QFETCH(double, top);
        QFETCH(double, sealTop);
        World *w = openWorld();
        QVERIFY(w);
        w->databaseName = database;
        DocsFixtures::solidJpeg(w->pictures, QStringLiteral("seal.jpg"), {96, 96}, Qt::red);
        // The signature picture is 144 by 48 pixels; its printed size is checked below.
        DocsFixtures::solidJpeg(w->pictures, QStringLiteral("regsign.jpg"), {144, 48}, Qt::blue);
        CandidateRow row;
        row.fregno = QStringLiteral("H1");
        row.funivcode = funivcode;
        QVERIFY(w->rows.add(row));
        Registration r;
        r.type = AwardStore::certificateType(AwardKind(kind));
        r.fregno = QStringLiteral("H1");
        r.fsubject = QStringLiteral("PHYSICS");
        r.famount = QStringLiteral("100");
        QVERIFY(w->addRegistration(r));
        QCOMPARE(w->run(AwardKind(kind), selection()), CertificateRun::Outcome::Completed);
        const Document &doc = w->host.printed.first();
        // The run keeps the inches in single precision, so the expected margin goes through float
        // as well.
        QCOMPARE(doc.page.topMargin, pointsFromInches(double(float(top))));
        const QList<TypedRun> runs = typedRuns(doc);
        if (heading.isEmpty()) {
            QVERIFY(runs.first().text.endsWith(QLatin1String("CERTIFICATE")));
        } else {
            QCOMPARE(runs.first().text, heading);
            QCOMPARE(runs.first().paragraph, 0);
            QCOMPARE(runs[1].text.endsWith(QLatin1String("CERTIFICATE")), true);
        }
        QCOMPARE(doc.shapes.size(), 2);
        // The seal sits in a 72-point box at 3.65 in across. Its top is 6.55 in only on the
        // distance rank page.
        QCOMPARE(doc.shapes[0].rect, QRectF(pointsFromInches(3.65), pointsFromInches(sealTop), 72, 72));
        QCOMPARE(doc.shapes[1].rect.topLeft(), QPointF(pointsFromInches(5.7), pointsFromInches(6.95)));
        // 144 × 72 / 96 = 108 and 48 × 72 / 96 = 36 points.
        QCOMPARE(doc.shapes[1].rect.size(), QSizeF(108, 36)); // own size at 96 dpi
    }

    void pageFailuresEndTheRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            // Lower-case, blank-led and digit ranks all end the run with the same message.
            QTest::newRow(b + "lower-case rank") << backend << "iv"
                                                 << "error in rank";
            QTest::newRow(b + "blank before rank") << backend << " IV"
                                                   << "error in rank";
            QTest::newRow(b + "digit rank") << backend << "4"
                                            << "error in rank";
            // Code 777 is not in the university masters.
            QTest::newRow(b + "unknown university") << backend << "univ"
                                                    << "Error in University";
            QTest::newRow(b + "null exam date") << backend << "examdate"
                                                << "Error Message  : Err No. 94  Invalid use of Null";
        }
    }
    void pageFailuresEndTheRun()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w)); // U3 is printed first, then the broken U1
        if (what == QLatin1String("univ"))
            QVERIFY(
                Sql::execute(w->tdb.db(), QStringLiteral("update convo set funivcode = '777' where fregno = 'U1'")));
        else if (what == QLatin1String("examdate"))
            QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update convo set fexamdate = null where fregno = 'U1'")));
        else
            QVERIFY(
                Sql::execute(w->tdb.db(), QStringLiteral("update rankreg set frank = ? where fregno = 'U1'"), {what}));
        QCOMPARE(w->run(AwardKind::Rank, selection()), CertificateRun::Outcome::Failed);
        QCOMPARE(w->host.messages, QStringList{message});
        // U3's sheet is printed and numbered before U1's failure ends the run, so only one serial
        // was used.
        QCOMPARE(w->host.printedDocuments, 1);
        QCOMPARE(w->certNo("RC", "U3"), QStringLiteral("RK000123"));
        QCOMPARE(w->certNo("RC", "U1"), QString());
        QCOMPARE(w->host.serials, QStringList{"124"});
    }

    // A certificate takes exactly one sheet: the run stops before a registration whose page runs
    // over (here a name of fifty lines), and shows, prints or numbers nothing for it; the pages
    // before it, previewed in one document or printed, each fit and keep their numbers.
    void overflowingPageIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("operation");
        for (const auto &[name, kind] : {std::pair{"rank", AwardKind::Rank}, std::pair{"gold", AwardKind::Gold},
                                         std::pair{"cash", AwardKind::Cash}})
            for (const char *operation : {"preview", "print"})
                QTest::addRow("%s %s", name, operation) << QStringLiteral("sqlite") << int(kind) << operation;
    }
    void overflowingPageIsRefused()
    {
        QFETCH(int, kindNumber);
        const auto kind = AwardKind(kindNumber);
        QFETCH(QString, operation);
        World *w = openWorld();
        QVERIFY(w);
        const QString type = AwardStore::certificateType(kind);
        for (int i = 1; i <= 3; ++i) {
            Registration r;
            r.type = type;
            r.fregno = QStringLiteral("U%1").arg(i);
            r.fslno = i;
            r.fsubject = QStringLiteral("PHYSICS");
            r.famount = QStringLiteral("5000");
            QVERIFY(w->addCandidate(r.fregno) && w->addRegistration(r));
        }
        // Fifty carriage-return lines in U3's name push its page past one sheet.
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update convo set fname = ? where fregno = 'U3'"),
                             {QStringLiteral("1\r").repeated(50)}));

        // The outcome is Stopped, not Failed, because earlier sheets may already be out.
        QCOMPARE(w->run(kind, selection(operation)), CertificateRun::Outcome::Stopped);
        QCOMPARE(w->host.messages, QStringList{"Certificate of Reg. No. U3 does not fit on one sheet (the text \"1\" "
                                               "in \"AR CENA\" on page 2). Nothing was printed for it."});
        const bool print = operation == QLatin1String("print");
        // Printing sends and numbers U1 and U2. A preview numbers nothing and opens no joined
        // document, while cash previews U1 and U2 one at a time.
        QCOMPARE(w->host.printedDocuments, print ? 2 : 0);
        QCOMPARE(w->host.previewed.size(), !print && kind == AwardKind::Cash ? 2 : 0);
        QCOMPARE(w->host.openedDocuments, 0);
        // Every document handed to the host lays out on one page.
        for (const Document &document : w->host.documents)
            QCOMPARE(layoutDocument(document).pageCount(), 1);
        // Numbers are written only when printing, and never for the refused U3.
        QCOMPARE(w->certNo(type, "U1"), print ? QStringLiteral("RK000123") : QString());
        QCOMPARE(w->certNo(type, "U2"), print ? QStringLiteral("RK000124") : QString());
        QCOMPARE(w->certNo(type, "U3"), QString());
    }

    // The texts, the seal and the signature lie in the shared folder. Gone at the start, the run
    // prints nothing; gone after a sheet, it stops before the next one, which would lack them.
    void shareGoneStopsBeforeTheNextSheet_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("dropsAfterFirstSheet");
        QTest::addColumn<int>("outcome");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s before the first sheet", qPrintable(backend))
                << backend << false << int(CertificateRun::Outcome::Failed);
            QTest::addRow("%s between sheets", qPrintable(backend))
                << backend << true << int(CertificateRun::Outcome::Stopped);
        }
    }
    void shareGoneStopsBeforeTheNextSheet()
    {
        QFETCH(bool, dropsAfterFirstSheet);
        QFETCH(int, outcome);
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        TestShare share;
        QFile texts(QDir(TestDataFolder::sourceDir()).filePath(QStringLiteral("config/samples/award-certificates.ini")));
        QVERIFY(texts.open(QIODevice::ReadOnly));
        // The share receives the sample texts and both pictures, then becomes the shared root.
        QVERIFY(share.write(QStringLiteral("config/award-certificates.ini"), texts.readAll()));
        for (const char *picture : {"seal.jpg", "regsign.jpg"}) {
            QImage image(48, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(share.file(QLatin1String(picture)), "JPEG"));
        }
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        // Unmounting at the host's first question removes the share after the first sheet.
        if (dropsAfterFirstSheet)
            w->host.onQuestion = [&share](const QString &) { share.unmount(); };
        else
            QVERIFY(share.unmount());

        AwardCertificateRun run(AwardKind::Rank, w->context(), w->host);
        // Failed when the share is gone from the start, Stopped when it goes between sheets.
        QCOMPARE(int(run.run(selection())), outcome);
        QCOMPARE(w->host.messages, QStringList{dropsAfterFirstSheet
                                                   ? share.stoppedBefore(QStringLiteral("RK000124"), QStringLiteral("U1"))
                                                   : share.missing()});
        // Any printed sheet still carries both pictures.
        QCOMPARE(w->host.printedDocuments, dropsAfterFirstSheet ? 1 : 0);
        for (const Document &printed : std::as_const(w->host.printed))
            QCOMPARE(printed.shapes.size(), 2);
        QCOMPARE(w->certNo("RC", "U3"), dropsAfterFirstSheet ? QStringLiteral("RK000123") : QString());
        QCOMPARE(w->certNo("RC", "U1"), QString());
        QVERIFY(share.mountPointEmpty());
    }

    void cashPreviewOneByOne_data() { TestDatabase::addBackendColumn(); }
    void cashPreviewOneByOne()
    {
        World *w = openWorld();
        QVERIFY(w);
        for (const char *regno : {"C1", "C2", "C3"}) {
            Registration r;
            r.type = QStringLiteral("CC");
            r.fregno = QLatin1String(regno);
            r.fsubject = QStringLiteral("PHYSICS");
            r.famount = QStringLiteral("5000");
            QVERIFY(w->addCandidate(r.fregno) && w->addRegistration(r));
        }
        // The preview completes with the usual closing message.
        QCOMPARE(w->run(AwardKind::Cash, selection(QStringLiteral("preview"))), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.previewed.size(), 3);
        // A cash preview shows each certificate as its own document, with one delay per preview,
        // and opens no joined document.
        QCOMPARE(w->host.delays, 3);
        QCOMPARE(w->host.openedDocuments, 0);
        QCOMPARE(w->host.messages, QStringList{"Printed Successfully"});
        QCOMPARE(layoutDocument(w->host.previewed.last()).pageCount(), 1);

        w->host = AwardHost();
        // Declining the first preview ends the run as Stopped, with no message.
        w->host.previewAnswers << false;
        QCOMPARE(w->run(AwardKind::Cash, selection(QStringLiteral("preview"))), CertificateRun::Outcome::Stopped);
        // Only the declined first preview was shown.
        QCOMPARE(w->host.previewed.size(), 1);
        QVERIFY(w->host.messages.isEmpty());
    }

    void subjectsKeyTheWriteBack_data() { TestDatabase::addBackendColumn(); }
    void subjectsKeyTheWriteBack()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(w->addCandidate(QStringLiteral("G1")));
        Registration r;
        r.type = QStringLiteral("GC");
        r.fregno = QStringLiteral("G1");
        r.fsubject = QStringLiteral("PHYSICS");
        QVERIFY(w->addRegistration(r));
        r.fsubject = QVariant();
        QVERIFY(w->addRegistration(r));
        QCOMPARE(w->run(AwardKind::Gold, selection()), CertificateRun::Outcome::Completed);
        // The two registrations of G1 differ only in subject, one of them null. Each number must
        // land on its own row, but which row gets which number is not fixed.
        const QStringList numbers{w->certNo("GC", "G1", QStringLiteral(" and fsubject = 'PHYSICS'")),
                                  w->certNo("GC", "G1", QStringLiteral(" and fsubject is null"))};
        // Both lookups found a row.
        QCOMPARE(numbers.size(), 2);
        QVERIFY2((numbers == QStringList{"RK000123", "RK000124"} || numbers == QStringList{"RK000124", "RK000123"}),
                 qPrintable(numbers.join(QLatin1Char(','))));
    }

    // Two medals (or cash awards) of one candidate in one subject, told apart by donor or amount,
    // each get their own number; registrations nothing tells apart are refused before a sheet.
    void twoAwardsInOneSubject_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("secondDonor");
        QTest::addColumn<QVariant>("secondAmount");
        QTest::addColumn<QString>("refusal");
        // Lists candidate, degree and subject of the pair that cannot be told apart.
        const QString sameGold = QStringLiteral(
            "Two registrations of one candidate have the same degree, subject, donor and amount: their numbers "
            "could not be recorded apart. Nothing was printed.\nG1 BSC PHYSICS");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "gold, two donors")
                << backend << int(AwardKind::Gold) << QVariant(QStringLiteral("Smt. L. Devi Trust"))
                << QVariant(QStringLiteral("1000")) << "";
            // A null donor still tells the second medal apart from the named one.
            QTest::newRow(b + "gold, second donor unnamed")
                << backend << int(AwardKind::Gold) << QVariant() << QVariant(QStringLiteral("1000")) << "";
            QTest::newRow(b + "cash, two amounts")
                << backend << int(AwardKind::Cash) << QVariant(QStringLiteral("Sri K. Rao Endowment"))
                << QVariant(QStringLiteral("2500")) << "";
            QTest::newRow(b + "gold, the same twice")
                << backend << int(AwardKind::Gold) << QVariant(QStringLiteral("Sri K. Rao Endowment"))
                << QVariant(QStringLiteral("1000")) << sameGold;
        }
    }
    void twoAwardsInOneSubject()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, secondDonor);
        QFETCH(QVariant, secondAmount);
        QFETCH(QString, refusal);
        World *w = openWorld();
        QVERIFY(w);
        // Both registrations share candidate, degree and subject, so donor or amount must separate
        // them.
        QVERIFY(w->addCandidate(QStringLiteral("G1")));
        Registration r;
        r.type = AwardStore::certificateType(AwardKind(kind));
        r.fregno = QStringLiteral("G1");
        r.fsubject = QStringLiteral("PHYSICS");
        r.famount = QStringLiteral("1000");
        QVERIFY(w->addRegistration(r));
        r.fdonername = secondDonor;
        r.famount = secondAmount;
        QVERIFY(w->addRegistration(r));

        // A refusal comes before any sheet and numbers nothing.
        if (!refusal.isEmpty()) {
            QCOMPARE(w->run(AwardKind(kind), selection()), CertificateRun::Outcome::Failed);
            QCOMPARE(w->host.messages, QStringList{refusal});
            QCOMPARE(w->host.printedDocuments, 0);
            QCOMPARE(w->certNo(r.type, "G1"), QString());
            return;
        }
        QCOMPARE(w->run(AwardKind(kind), selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.messages, QStringList{"Printed Successfully"});
        QCOMPARE(w->host.printedDocuments, 2);
        // Two distinct numbers, the start serial and the next one.
        QCOMPARE(w->column(r.type, "G1", QStringLiteral("count(distinct fcertno)")).toInt(), 2);
        QCOMPARE(w->column(r.type, "G1", QStringLiteral("min(fcertno)")).toString(), QStringLiteral("RK000123"));
        QCOMPARE(w->column(r.type, "G1", QStringLiteral("max(fcertno)")).toString(), QStringLiteral("RK000124"));
    }

    // A number a registration of the convocation holds stops a print before its first sheet.
    void numbersCheckedBeforeFirstSheet_data() { TestDatabase::addBackendColumn(); }
    void numbersCheckedBeforeFirstSheet()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        QVERIFY(w->addCandidate(QStringLiteral("E3")));
        // E3 holds RK000125, the number the third sheet of U3, U1, U2 would take, so the print is
        // refused before any sheet.
        QVERIFY(Sql::execute(
            w->tdb.db(), QStringLiteral("insert into rankreg (fcerttype, fregno, fdegree, frank, fconvocode, fcertno)"
                                        " values ('GC', 'E3', 'BSC', 'I', 'C24', 'RK000125')")));
        QCOMPARE(w->run(AwardKind::Rank, selection()), CertificateRun::Outcome::Failed);
        // The message lists the holder and number after a carriage return.
        QCOMPARE(w->host.messages, QStringList{"Certificate No. already exist!!\rE3 - RK000125"});
        QCOMPARE(w->host.printedDocuments, 0);
        QCOMPARE(w->host.degreeFocus, 1);
        QCOMPARE(w->certNo("RC", "U3"), QString());
        // A preview uses no number.
        w->host = AwardHost();
        // A preview uses no number, so the same selection completes.
        QCOMPARE(w->run(AwardKind::Rank, selection(QStringLiteral("preview"))), CertificateRun::Outcome::Completed);
    }

    // Another program holds the database: before the first sheet, nothing is printed or written;
    // after a confirmed sheet, its write-back is retried once the database is free.
    void heldDatabase_data() { TestDatabase::addBackendColumn(); }
    void heldDatabase()
    {
        World *w = openWorld();
        QVERIFY(w);
        QVERIFY(addThreeRanks(w));
        QVERIFY(HeldDatabase::waitBriefly(w->tdb.db()));
        // Another connection holds rankreg, which the run writes before printing the first sheet.
        std::optional<HeldDatabase> other(std::in_place, w->tdb.target(), QStringLiteral("rankreg"));
        QVERIFY(other->isHeld());
        QCOMPARE(w->run(AwardKind::Rank, selection()), CertificateRun::Outcome::Failed);
        // The hold is released before the checks, so later reads of rankreg can proceed.
        other.reset();
        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.questions.isEmpty());
        QCOMPARE(w->host.messages.size(), 1);
        const QString message = w->host.messages.first();
        // The message names the number and register number of the sheet that was not printed.
        QVERIFY2(message.startsWith(QLatin1String("Error Message  : Err No. ")) &&
                     message.contains(QLatin1String("Certificate No. RK000123 for Reg. No. U3: ")) &&
                     message.endsWith(QLatin1String(": nothing was printed for it.")),
                 qPrintable(message));
        QCOMPARE(w->certNo("RC", "U3"), QString());

        w->host = AwardHost();
        // The hold comes back only after the first sheet, so that sheet's write-back fails. The
        // retry question releases the hold and is answered yes.
        w->host.onQuestion = [&](const QString &) {
            if (w->host.questions.size() == 1) // the first sheet only
                other.emplace(w->tdb.target(), QStringLiteral("rankreg"));
        };
        w->host.onRetryQuestion = [&] { other.reset(); };
        w->host.retryAnswers << true;
        // With the retry accepted, the run finishes normally.
        QCOMPARE(w->run(AwardKind::Rank, selection()), CertificateRun::Outcome::Completed);
        QCOMPARE(w->host.retryQuestions.size(), 1);
        QVERIFY2(w->host.retryQuestions.first().contains(QLatin1String("Certificate No. RK000123 for Reg. No. U3: ")),
                 qPrintable(w->host.retryQuestions.first()));
        QCOMPARE(w->host.messages, QStringList{"Printed Successfully"});
        // After the retry U3 keeps RK000123, and the run goes on to U2's RK000125.
        QCOMPARE(w->certNo("RC", "U3"), QStringLiteral("RK000123"));
        QCOMPARE(w->certNo("RC", "U2"), QStringLiteral("RK000125"));
    }

    // Two operators on PostgreSQL print from the same serial: the number goes to one registration.
    void twoOperatorsOneNumber()
    {
        // Skipped unless a PostgreSQL backend is configured.
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("needs DQX_TEST_PG");
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        for (const char *regno : {"U1", "U2"}) {
            CandidateRow row;
            row.fregno = QLatin1String(regno);
            QVERIFY(rows.add(row));
            QVERIFY(Sql::execute(tdb.db(),
                                 QStringLiteral("insert into rankreg (fcerttype, fregno, fdegree, frank, fconvocode)"
                                                " values ('RC', ?, 'BSC', 'I', 'C24')"),
                                 {QLatin1String(regno)}));
        }
        {
            const OpenResult second = openConnection(tdb.target(), QStringLiteral("second-operator"));
            QVERIFY2(second.ok(), qPrintable(second.error.text()));
            AwardStore first(tdb.db(), QStringLiteral("C24"));
            AwardStore other(second.db, QStringLiteral("C24"));
            // Both stores read the same two registrations before either one writes.
            const AwardStore::Range range{false, QStringLiteral("BSC"), QStringLiteral("0"), QStringLiteral("Z")};
            // value() is used without a check, so a failed read ends the test.
            const QList<AwardRegistration> mine = first.registrations(AwardKind::Rank, range).value();
            const QList<AwardRegistration> theirs = other.registrations(AwardKind::Rank, range).value();
            QCOMPARE(mine.size(), 2);
            QCOMPARE(theirs.size(), 2);
            const auto printed = [](const AwardRegistration &r) {
                return AwardStore::Printed{AwardKind::Rank,
                                           r,
                                           QStringLiteral("RK000123"),
                                           QDate(2024, 3, 15),
                                           QDate(2024, 3, 15),
                                           QStringLiteral("10:00:00 AM"),
                                           QStringLiteral("A")};
            };
            // The first store numbers mine[0]. The second then tries the same number on theirs[1],
            // changes nothing, and is told U1 holds it.
            QCOMPARE(first.writeBack(printed(mine[0])).changed, 1);
            const AwardStore::WriteBack refused = other.writeBack(printed(theirs[1]));
            QCOMPARE(refused.changed, 0);
            QCOMPARE(refused.holder, QStringLiteral("U1"));
        }
        // The second connection's handle has left scope before the connection is closed.
        closeConnection(QStringLiteral("second-operator"));
    }
};

QTEST_MAIN(tst_AwardCertificateRun)
#include "tst_AwardCertificateRun.moc"
