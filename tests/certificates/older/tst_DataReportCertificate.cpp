/*
 * Checks the report-designer certificate at two levels. DataReportDesigns parses offsets, loads
 * designs and places labels. A World owns a TestDatabase, CandidateRows and a PageHost, and runs a
 * fresh DataReportCertificate with its day fixed to printDay. Each database test opens its World
 * from the backend column and seeds candidates plus one earlier reccert row, OLD1. It then checks
 * the host's messages and counts, the convo columns and the reccert list. PageHost's whilePrinting
 * hook lets a test change the database from another connection in the middle of a print.
 */
#include "../printing/RunFixtures.h"
#include "certificates/older/DataReportCertificate.h"
#include "certificates/older/DataReportDesigns.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "support/CandidateRows.h"
#include "support/HeldDatabase.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {

// Passed to setToday so the stored fdate can be compared exactly.
const QDate printDay(2024, 3, 20);

// Can act while a page is printed; the pages are the host's documents.
class PageHost : public TestRunHost
{
public:
    int typeFocus = 0;
    std::function<void()> whilePrinting;

    // std::exchange empties whilePrinting before calling it, so the hook fires on the first
    // printed page only. The page is then handed to the base host as usual.
    bool printDocument(const Document &document, QString *error) override
    {
        if (whilePrinting)
            std::exchange(whilePrinting, {})();
        return TestRunHost::printDocument(document, error);
    }
    // Counts requests to focus the certificate-type box, which the refusal cases compare.
    void focusCertType() override { ++typeFocus; }
};

// The box of a label as drawn: its text box on the page (points) and its one run.
struct DrawnLabel
{
    QRectF rect;
    QString text;
    CharFormat format;
    Alignment alignment = Alignment::Left;
    bool innerMargins = true;
};

// For each shape, takes the first paragraph's alignment and its first run. A shape with no
// paragraph or no run keeps the defaults: Left alignment and empty text.
QList<DrawnLabel> drawnLabels(const Document &page)
{
    QList<DrawnLabel> labels;
    for (const FloatingShape &shape : page.shapes) {
        DrawnLabel l;
        l.rect = shape.rect;
        l.innerMargins = shape.innerMargins;
        if (!shape.text.isEmpty()) {
            l.alignment = shape.text.first().format.alignment;
            if (!shape.text.first().runs.isEmpty()) {
                l.text = shape.text.first().runs.first().text;
                l.format = shape.text.first().runs.first().format;
            }
        }
        labels << l;
    }
    return labels;
}

DataReportDesigns::Candidate candidate(const QString &special = QString())
{
    return {QStringLiteral("U1"), QStringLiteral("ANU RAO"), QStringLiteral("FIRST CLASS"), special,
            QStringLiteral("MARCH 2019")};
}

CandidateRow candidateRow(const QString &fregno, const QString &fdegree)
{
    CandidateRow row;
    row.fregno = fregno;
    row.fdegree = fdegree;
    return row;
}

// Returns fifteen strings for boxes 11 to 25 in order. Boxes that are not given become empty, and
// offsetValue reads empty as 0.
QStringList offsetBoxes(const QMap<int, QString> &typed)
{
    QStringList boxes;
    for (int box = 11; box <= 25; ++box)
        boxes << typed.value(box);
    return boxes;
}

} // namespace

// The report-designer certificate: its designs, the placement of its labels and its run.
class tst_DataReportCertificate : public QObject
{
    Q_OBJECT

    struct World
    {
        // rows is built from tdb.db(), which only works because tdb is declared before rows and
        // members are initialised in declaration order.
        explicit World(const QString &backend) : tdb(backend), rows(tdb.db()) {}
        TestDatabase tdb;
        CandidateRows rows;
        PageHost host;

        // Unit code 001 and an empty photo folder.
        CertificateRun::Context context() const
        {
            return {tdb.db(), QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("001"),
                    QStringLiteral("CONVO"), QString()};
        }
        // A new certificate for each run, so no state survives between runs in one test.
        void run(const CertificateSelection &selection)
        {
            DataReportCertificate certificate;
            certificate.setToday([] { return printDay; });
            certificate.run(context(), selection, host);
        }
        // Ordered by fcertno and joined as degree|college|regno|certno, so tests compare whole
        // lists.
        QStringList reccert() const
        {
            QStringList list;
            QSqlQuery query(tdb.db());
            Sql::exec(query, QStringLiteral("select fdegree, fcollcode, fregno, fcertno from reccert order by fcertno"));
            while (query.next())
                list << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                    query.value(3).toString()}
                            .join(QLatin1Char('|'));
            return list;
        }
    };

    // Type "1" selects BSC and every other type selects MSC. Prefix "A" with start 7 gives A000007
    // first. All offset boxes are empty.
    static CertificateSelection selection(const QString &type = QStringLiteral("1"),
                                          const QString &operation = QStringLiteral("print"))
    {
        CertificateSelection s;
        s.degree = type == QLatin1String("1") ? QStringLiteral("BSC") : QStringLiteral("MSC");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        s.fromRegNo = QStringLiteral("00000000");
        s.toRegNo = QStringLiteral("ZZZZZZZZ");
        s.prefix = QStringLiteral("A");
        s.startSerial = QStringLiteral("7");
        s.certType = type;
        s.convDate = QStringLiteral("12/03/2024");
        s.offsets = offsetBoxes({});
        s.operation = operation;
        return s;
    }

    std::unique_ptr<World> m_world;

    // Needs the calling test's backend column for QFETCH. On any failure it records the failure
    // and returns null, and every caller returns at once when it gets null.
    World *openWorld(int candidates, const QString &degree = QStringLiteral("BSC"))
    {
        QFETCH(QString, backend);
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen()) {
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
            return nullptr;
        }
        CandidateRow row;
        row.fdegree = degree;
        // Added out of order: the run goes by register number.
        bool ok = m_world->rows.addMasters();
        // Adds the candidates from the highest number down, so the print order the tests expect
        // can only come from ordering by register number.
        for (int i = candidates; ok && i >= 1; --i) {
            row.fregno = QStringLiteral("R%1").arg(i);
            ok = m_world->rows.add(row);
        }
        // The list of an earlier run.
        ok = ok
            && Sql::execute(m_world->tdb.db(),
                            QStringLiteral("insert into reccert (fdegree, fcollcode, fregno, fcertno) values "
                                           "('BSC', 'C001', 'OLD1', 'Z000001')"));
        if (!ok) {
            QTest::qFail(qPrintable(m_world->rows.lastError()), __FILE__, __LINE__);
            return nullptr;
        }
        return m_world.get();
    }

private slots:
    // Drops the World after each test so its database and host do not outlive the test.
    void cleanup() { m_world.reset(); }

    void offsetValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Halves round to even: 12.5 gives 12 and 13.5 gives 14. "-2.6" gives -3. Trailing letters
        // are ignored, and a string that starts with letters gives 0.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("negative") << "-144" << -144;
        QTest::newRow("half down to even") << "12.5" << 12;
        QTest::newRow("half up to even") << "13.5" << 14;
        QTest::newRow("trailing letters") << "30px" << 30;
        QTest::newRow("no number") << "px30" << 0;
        QTest::newRow("leading blanks") << "  -2.6" << -3;
    }
    void offsetValue()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(DataReportDesigns::offsetValue(text), value);
    }

    // Each label at 1 in + its design place + the offset, from the page's corner.
    void placesLabels()
    {
        ReportDesign one = DataReportDesigns::design(QStringLiteral("1")).value();
        QVERIFY(DataReportDesigns::place(one, DataReportDesigns::Offsets::fromBoxes(offsetBoxes({})), candidate(),
                                         QStringLiteral("BSC"), QStringLiteral("12/03/2024")));
        QList<DrawnLabel> labels = drawnLabels(designPage(one));
        QCOMPARE(labels.size(), 4);
        // Positions are in twips: 1440 for the inch, plus the design's place, divided by 20 for
        // points. The name's top is (1440+4608)/20 = 302.4, its left is 1440/20 = 72 and its width
        // is 9060/20 = 453.
        QCOMPARE(labels[0].rect, QRectF(72, (1440 + 4608) / 20.0, 9060 / 20.0, 585 / 20.0));
        QCOMPARE(labels[0].format.fontName, QStringLiteral("Algerian"));
        QCOMPARE(labels[0].format.size, 20.0);
        QCOMPARE(labels[0].alignment, Alignment::Center);
        QVERIFY(!labels[0].innerMargins);
        QCOMPARE(labels[0].text, QStringLiteral("ANU RAO"));
        QCOMPARE(labels[1].text, QStringLiteral("U1    MARCH 2019"));
        QVERIFY(labels[1].format.bold);
        QCOMPARE(labels[1].alignment, Alignment::Left);
        QCOMPARE(labels[2].text, QStringLiteral("FIRST CLASS"));
        QCOMPARE(labels[3].text, QStringLiteral("12/03/2024"));

        // Name up 144 twips and 2 points larger, register number 30 twips right.
        ReportDesign moved = DataReportDesigns::design(QStringLiteral(" 1 ")).value();
        QVERIFY(DataReportDesigns::place(
            moved,
            DataReportDesigns::Offsets::fromBoxes(
                offsetBoxes({{11, QStringLiteral("-144")}, {21, QStringLiteral("1.5")}, {14, QStringLiteral("30px")}})),
            candidate(), QStringLiteral("BSC"), QString()));
        labels = drawnLabels(designPage(moved));
        QCOMPARE(labels[0].rect.top(), (1440 + 4608 - 144) / 20.0);
        QCOMPARE(labels[0].format.size, 22.0);
        QCOMPARE(labels[1].rect.left(), (1440 + 2160 + 30) / 20.0);

        // Type 2: the speciality in parentheses, bare for a doctoral degree code.
        ReportDesign two = DataReportDesigns::design(QStringLiteral("2")).value();
        ReportDesign three = DataReportDesigns::design(QStringLiteral("3")).value();
        QVERIFY(DataReportDesigns::place(two, {}, candidate(QStringLiteral("Physics")), QStringLiteral("MSC"), {}));
        QVERIFY(DataReportDesigns::place(three, {}, candidate(QStringLiteral("Physics")), QStringLiteral("XPHDX"), {}));
        // "label6" and "Label6" find the same label, so label names are matched without regard to
        // case. Type 2 wraps the speciality in parentheses at 19 points, and type 3 with XPHDX
        // leaves it bare at 16 points.
        QCOMPARE(two.label(QStringLiteral("label6"))->caption, QStringLiteral("(Physics)"));
        QCOMPARE(two.label(QStringLiteral("Label6"))->fontSize, 19.0);
        QCOMPARE(two.label(QStringLiteral("Label1"))->top, 4464);
        QCOMPARE(three.label(QStringLiteral("Label6"))->caption, QStringLiteral("Physics"));
        QCOMPARE(three.label(QStringLiteral("Label6"))->fontSize, 16.0);

        // No speciality: no speciality label; a place past the whole numbers is refused.
        ReportDesign bare = DataReportDesigns::design(QStringLiteral("3")).value();
        // A speciality of blanks counts as none, so no Label6 is made.
        QVERIFY(DataReportDesigns::place(bare, {}, candidate(QStringLiteral("  ")), QStringLiteral("PHD"), {}));
        QVERIFY(!bare.label(QStringLiteral("Label6")));
        ReportDesign far = DataReportDesigns::design(QStringLiteral("1")).value();
        // Adding the int maximum to a place goes past the range, so place refuses. Design "R" does
        // not exist.
        QVERIFY(!DataReportDesigns::place(
            far, DataReportDesigns::Offsets::fromBoxes(offsetBoxes({{11, QStringLiteral("2147483647")}})), candidate(),
            QStringLiteral("BSC"), {}));
        QVERIFY(!DataReportDesigns::design(QStringLiteral("R")));
    }

    void printsNumbersAndRecords_data() { TestDatabase::addBackendColumn(); }
    void printsNumbersAndRecords()
    {
        World *w = openWorld(3);
        if (!w)
            return;
        w->run(selection());
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printing of Certificates Completed Successfully")});
        // Three sheets, each with a delay. No question is asked and, unlike the VRDA run, no
        // serial is handed back to the host.
        QCOMPARE(w->host.printedDocuments, 3);
        QCOMPARE(w->host.delays, 3);
        QVERIFY(w->host.questions.isEmpty());
        QVERIFY(w->host.serials.isEmpty());
        QCOMPARE(w->host.statuses.first(), QStringLiteral("Printing Certificate A000007 for Reg No. - R1"));
        const QString bsc = QStringLiteral("BSC");
        for (int i = 1; i <= 3; ++i) {
            const QString reg = QStringLiteral("R%1").arg(i);
            // R1 to R3 get A000007 to A000009 in register order, together with the print day, the
            // convocation date from convDate and the operator. fprintdate stays empty.
            QCOMPARE(w->rows.value(reg, bsc, QStringLiteral("fcertno")), QStringLiteral("A00000%1").arg(6 + i));
            QCOMPARE(w->rows.date(reg, bsc, QStringLiteral("fdate")), printDay);
            QCOMPARE(w->rows.date(reg, bsc, QStringLiteral("fconvdate")), QDate(2024, 3, 12));
            QCOMPARE(w->rows.value(reg, bsc, QStringLiteral("fprintedby")), QStringLiteral("OPERATOR"));
            QCOMPARE(w->rows.value(reg, bsc, QStringLiteral("fprintdate")), QString());
        }
        // OLD1 is gone, so a printing run replaces the earlier list rather than adding to it.
        QCOMPARE(w->reccert(), QStringList({"BSC|C001|R1|A000007", "BSC|C001|R2|A000008", "BSC|C001|R3|A000009"}));
        QCOMPARE(drawnLabels(w->host.documents.first()).first().text, QStringLiteral("ANU RAO"));
    }

    void refusesBeforeTouchingAnything_data()
    {
        TestDatabase::addBackendColumn();
    }
    void refusesBeforeTouchingAnything()
    {
        World *w = openWorld(1);
        if (!w)
            return;
        // S1 gives MSC a candidate, so the MSC cases fail on type checks and not on an empty
        // range.
        QVERIFY(w->rows.add(candidateRow(QStringLiteral("S1"), QStringLiteral("MSC"))));
        struct Case
        {
            CertificateSelection selection;
            QString message;
            int typeFocus;
            int degreeFocus;
        };
        CertificateSelection special = selection();
        special.degree = QStringLiteral("MSC");
        CertificateSelection plainTwo = selection(QStringLiteral("2"));
        plainTwo.degree = QStringLiteral("BSC");
        CertificateSelection rank = selection(QStringLiteral("R"));
        CertificateSelection badDate = selection();
        badDate.convDate = QStringLiteral("12th March 2024");
        CertificateSelection none = selection();
        // "X" sorts after every R register number, so the range from "X" finds no candidates.
        none.fromRegNo = QStringLiteral("X");
        CertificateSelection badSerial = selection();
        badSerial.startSerial = QStringLiteral("7a");
        // Each case gives its message and how many times the type box and the degree box were
        // focused. The type errors focus the type box, the empty range focuses the degree box, and
        // the date and serial errors focus neither.
        const QList<Case> cases{
            {special, QStringLiteral("Wrong Certificate Type is Selected"), 1, 0},
            {plainTwo, QStringLiteral("Speciality is not identified for this Degree"), 1, 0},
            {rank, QStringLiteral("Invalid Certificate Type"), 1, 0},
            {badDate, QStringLiteral("The Convocation date \"12th March 2024\" is not a date as dd/mm/yyyy; nothing was "
                                     "printed."),
             0, 0},
            {none, QStringLiteral("No Records found for the given range"), 0, 1},
            {badSerial, QStringLiteral("Error Message  : Err No. 13  Type mismatch"), 0, 0},
        };
        for (const Case &c : cases) {
            // A fresh host for each case, so the counts start at zero.
            w->host = PageHost();
            w->run(c.selection);
            QCOMPARE(w->host.messages, QStringList{c.message});
            QCOMPARE(w->host.typeFocus, c.typeFocus);
            QCOMPARE(w->host.degreeFocus, c.degreeFocus);
            QCOMPARE(w->host.printedDocuments, 0);
            // Every refusal leaves the earlier list and R1's number untouched.
            QCOMPARE(w->reccert(), QStringList{"BSC|C001|OLD1|Z000001"});
            QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
        }
    }

    // A candidate whose code a master lacks is selected all the same: the run ends at it, the
    // sheets before it printed and listed; nothing says the run went well or found nothing.
    void missingMasterRowEndsRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("message");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "class") << backend << "1"
                                       << "update convo set fclasscode = 'X1' where fregno = 'R3'" << 2
                                       << "Please check class description for X1";
            QTest::newRow(b + "college")
                << backend << "1"
                << "update convo set fcollcode = 'C009' where fregno = 'R3'" << 2
                << "Reg. No. R3: college C009 is not in the College master. The run is stopped.";
            QTest::newRow(b + "degree") << backend << "1"
                                        << "delete from degree where fdegree = 'BSC'" << 0
                                        << "Reg. No. R1: degree BSC is not in the Degree master. The run is stopped.";
            // Without its row the degree has no speciality to tell the type by.
            QTest::newRow(b + "degree of type 2")
                << backend << "2"
                << "delete from degree where fdegree = 'MSC'" << 0
                << "Reg. No. R1: degree MSC is not in the Degree master. The run is stopped.";
            QTest::newRow(b + "convocation")
                << backend << "1"
                << "delete from masconvo" << 0
                << "Reg. No. R1: convocation C24 is not in the Convocation master. The run is stopped.";
        }
    }
    void missingMasterRowEndsRun()
    {
        QFETCH(QString, type);
        QFETCH(QString, change);
        QFETCH(int, before);
        QFETCH(QString, message);
        const CertificateSelection s = selection(type);
        // The candidates carry the selection's degree, so type 2 runs find MSC rows.
        World *w = openWorld(4, s.degree);
        if (!w)
            return;
        QVERIFY(Sql::execute(w->tdb.db(), change));
        w->run(s);
        QCOMPARE(w->host.messages, QStringList{message});
        QCOMPARE(w->host.printedDocuments, before);
        QStringList listed{"BSC|C001|OLD1|Z000001"};
        // After a stop, the list holds exactly the sheets printed before it. If none were printed,
        // the earlier list stays.
        if (before > 0)
            listed = QStringList{"BSC|C001|R1|A000007", "BSC|C001|R2|A000008"};
        QCOMPARE(w->reccert(), listed);
        QCOMPARE(w->rows.value(QStringLiteral("R3"), s.degree, QStringLiteral("fcertno")), QString());
    }

    // A certificate takes exactly one sheet: a label that leaves it (here a name of fifty lines)
    // stops the run before its page is shown or printed; the one before it stays recorded.
    void overflowingPageIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("operation");
        QTest::newRow("preview") << "sqlite"
                                 << "preview";
        QTest::newRow("print") << "sqlite"
                               << "print";
    }
    void overflowingPageIsRefused()
    {
        QFETCH(QString, operation);
        World *w = openWorld(3);
        if (!w)
            return;
        // Fifty "1\r" lines make the name label run off the sheet at R2.
        QVERIFY(Sql::execute(w->tdb.db(), QStringLiteral("update convo set fname = ? where fregno = 'R2'"),
                             {QStringLiteral("1\r").repeated(50)}));
        w->run(selection(QStringLiteral("1"), operation));
        QCOMPARE(w->host.messages, QStringList{"Certificate of Reg. No. R2 does not fit on one sheet (the text \"1\" "
                                               "in \"Algerian\" off the paper). Nothing was printed for it."});
        const bool print = operation == QLatin1String("print");
        // Printing records R1 before the stop, while a preview records nothing. Either way R1 is
        // the only page that leaves the run.
        QCOMPARE(w->host.printedDocuments, print ? 1 : 0);
        QCOMPARE(w->host.previewedDocuments, print ? 0 : 1);
        const QString bsc = QStringLiteral("BSC");
        QCOMPARE(w->rows.value(QStringLiteral("R1"), bsc, QStringLiteral("fcertno")),
                 print ? QStringLiteral("A000007") : QString());
        QCOMPARE(w->rows.value(QStringLiteral("R2"), bsc, QStringLiteral("fcertno")), QString());
        QCOMPARE(w->reccert(), print ? QStringList{"BSC|C001|R1|A000007"} : QStringList{"BSC|C001|OLD1|Z000001"});
    }

    void previewWritesNothing_data() { TestDatabase::addBackendColumn(); }
    void previewWritesNothing()
    {
        World *w = openWorld(3);
        if (!w)
            return;
        // The answers let the run go on after the first page and stop it after the second, so the
        // third candidate is never shown.
        w->host.previewAnswers << true << false;
        w->run(selection(QStringLiteral("1"), QStringLiteral("preview")));
        QCOMPARE(w->host.previewedDocuments, 2);
        QCOMPARE(w->host.printedDocuments, 0);
        QVERIFY(w->host.messages.isEmpty());
        QCOMPARE(w->reccert(), QStringList{"BSC|C001|OLD1|Z000001"});
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // A number another operator takes while the run prints: the run stops before using it, and
    // the list holds what this run printed.
    void stopsAtANumberTakenMeanwhile_data() { TestDatabase::addBackendColumn(); }
    void stopsAtANumberTakenMeanwhile()
    {
        World *w = openWorld(2);
        if (!w)
            return;
        QVERIFY(w->rows.add(candidateRow(QStringLiteral("Q1"), QStringLiteral("MSC"))));
        QString otherError;
        // While R1 prints, a second connection gives Q1 the number A000008, which R2 would have
        // taken next. The inner scope ends the OpenResult before closeConnection removes the named
        // connection.
        w->host.whilePrinting = [&] {
            const QString name = QStringLiteral("other operator");
            {
                const OpenResult other = openConnection(w->tdb.target(), name);
                QSqlError error;
                if (!other.ok()
                    || !Sql::execute(other.db,
                                     QStringLiteral("update convo set fcertno = 'A000008' where fregno = 'Q1'"), {},
                                     &error))
                    otherError = other.ok() ? Sql::errorMessage(error) : QStringLiteral("not opened");
            }
            closeConnection(name);
        };
        w->run(selection());
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        // The run stops before R2's sheet, names the holder of the number, and lists only R1.
        QCOMPARE(w->host.printedDocuments, 1);
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Certificate No. already exist!!\rQ1 - A000008")});
        QCOMPARE(w->reccert(), QStringList{"BSC|C001|R1|A000007"});
        QCOMPARE(w->rows.value(QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }

    // Another program holds the database: before the first sheet, nothing is printed or written;
    // while a sheet prints, its write-back is retried once the database is free.
    void heldDatabase_data() { TestDatabase::addBackendColumn(); }
    void heldDatabase()
    {
        World *w = openWorld(2);
        if (!w)
            return;
        // Makes sure the database is free before the lock is taken. In the first run, convo is
        // held from the start, so no sheet prints and nothing is written.
        QVERIFY(HeldDatabase::waitBriefly(w->tdb.db()));
        std::optional<HeldDatabase> other(std::in_place, w->tdb.target(), QStringLiteral("convo"));
        QVERIFY(other->isHeld());
        w->run(selection());
        other.reset();
        QCOMPARE(w->host.printedDocuments, 0);
        QCOMPARE(w->host.messages.size(), 1);
        const QString message = w->host.messages.first();
        QVERIFY2(message.startsWith(QLatin1String("Error Message  : Err No. ")) &&
                     message.contains(QLatin1String("Certificate No. A000007 for Reg. No. R1: ")) &&
                     message.endsWith(QLatin1String(": nothing was printed for it.")),
                 qPrintable(message));
        QCOMPARE(w->reccert(), QStringList{"BSC|C001|OLD1|Z000001"});
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());

        w->host = PageHost();
        // In the second run, the hold starts during R1's print, so R1's write-back fails and the
        // host is asked to retry. The question hook releases the hold, and the true answer
        // retries, so both sheets end up recorded.
        w->host.whilePrinting = [&] { other.emplace(w->tdb.target(), QStringLiteral("convo")); };
        w->host.onRetryQuestion = [&] { other.reset(); };
        w->host.retryAnswers << true;
        w->run(selection());
        QCOMPARE(w->host.retryQuestions.size(), 1);
        QVERIFY2(w->host.retryQuestions.first().contains(QLatin1String("Certificate No. A000007 for Reg. No. R1: ")),
                 qPrintable(w->host.retryQuestions.first()));
        QCOMPARE(w->host.messages, QStringList{QStringLiteral("Printing of Certificates Completed Successfully")});
        QCOMPARE(w->reccert(), QStringList({"BSC|C001|R1|A000007", "BSC|C001|R2|A000008"}));
    }

    // The number taken while its own sheet prints: the sheet is waste and the message says so.
    void namesTheWastedSheet_data() { TestDatabase::addBackendColumn(); }
    void namesTheWastedSheet()
    {
        World *w = openWorld(2);
        if (!w)
            return;
        // Q1 takes A000007 while R1's own sheet prints. R1 gets no number, that sheet is counted
        // as printed waste, and the run stops there.
        QVERIFY(w->rows.add(candidateRow(QStringLiteral("Q1"), QStringLiteral("MSC"))));
        bool taken = false;
        w->host.whilePrinting = [&] {
            if (taken)
                return;
            taken = true;
            const QString name = QStringLiteral("other operator");
            {
                const OpenResult other = openConnection(w->tdb.target(), name);
                QSqlError error;
                QVERIFY(other.ok());
                QVERIFY(Sql::execute(other.db, QStringLiteral("update convo set fcertno = 'A000007' where fregno = 'Q1'"),
                                     {}, &error));
            }
            closeConnection(name);
        };
        w->run(selection());
        QCOMPARE(w->host.printedDocuments, 1);
        QCOMPARE(w->host.messages,
                 QStringList{QStringLiteral("Certificate No. A000007 for Reg. No. R1: the number was given meanwhile "
                                            "to Q1 - A000007. The sheet was printed and is waste. The run is "
                                            "stopped.")});
        QCOMPARE(w->rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")), QString());
    }
};

QTEST_MAIN(tst_DataReportCertificate)
#include "tst_DataReportCertificate.moc"
