/*
 * Tests the address-label report: the text a single label renders, how buildAddressLabels lays
 * labels out two to a table row, and which candidates a LabelSelection lets through. Each database
 * test first calls addReportMasters. It then adds candidates through addApplicant, which writes a
 * CONVO row and a CONVOFEE application row, and builds the labels from march() or a narrowed copy
 * of it. The document's first table is read back with cellText and labelRegNos, so results are
 * compared as plain text and register numbers.
 */
#include "../../reports/ReportRows.h"
#include "documents/sheets/data/AddressLabels.h"
#include "platform/docs/DocumentLayout.h"

#include <QTest>

namespace {
// The one print timestamp every applicant gets unless a test overrides fprintdate; march() selects
// exactly its date.
const QDateTime printDay(QDate(2026, 3, 3), QTime(10, 0));

// A selection that admits any candidate of convocation C26 printed on printDay: both range pairs
// and the certificate numbers run from all-"0" to all-"Z" bounds.
LabelSelection march()
{
    LabelSelection s;
    s.convoCode = QStringLiteral("C26");
    s.fromDate = s.toDate = QDate(2026, 3, 3);
    s.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
    s.fromCertNo = QStringLiteral("0");
    s.toCertNo = QStringLiteral("ZZZZZZZZ");
    return s;
}

// A printed candidate with its online application; extra columns go to CONVO (c.) or CONVOFEE (a.).
bool addApplicant(const QSqlDatabase &db, const QString &regNo, const QString &college, const QString &certNo,
                  const Columns &fee = {}, const Columns &convo = {})
{
    // The certificate number and print day always go on the CONVO row; convo columns are appended
    // after them rather than merged, unlike the fee columns below.
    Columns extra{{QStringLiteral("fcertno"), certNo}, {QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)}};
    extra += convo;
    // Default application columns keyed by the register number, e.g. regNo "R3" gives fappno "A3"
    // and fname "name of R3"; there is no city, state or pincode, so a label built from it shows
    // only the name, one address line and the mobile.
    Columns application{{QStringLiteral("fappno"), QStringLiteral("A") + regNo},
                        {QStringLiteral("fregno"), regNo},
                        {QStringLiteral("fname"), QStringLiteral("name of ") + regNo},
                        {QStringLiteral("faddr1"), QStringLiteral("1st cross")},
                        {QStringLiteral("fmobile"), QStringLiteral("9800000000")}};
    // A fee column with a default's name replaces that value in place; any other name is appended,
    // so each name appears once.
    for (const auto &[name, value] : fee) {
        const auto same = std::find_if(application.begin(), application.end(),
                                       [&](const auto &c) { return c.first == name; });
        if (same != application.end())
            same->second = value;
        else
            application.append({name, value});
    }
    // The && skips the CONVOFEE insert when the candidate row fails, and the helper returns false
    // either way.
    return addCandidate(db, regNo, QStringLiteral("BSC"), college, QStringLiteral("C26"), extra)
           && insertRow(db, QStringLiteral("convofee"), application);
}

// Joins a cell's paragraphs with '\r', so paragraphs "A" and "B" read "A\rB"; the row and column
// must exist in the table.
QString cellText(const Table &t, int row, int column)
{
    QStringList paragraphs;
    for (const Paragraph &p : t.rows.at(row).cells.at(column).paragraphs)
        paragraphs << p.text();
    return paragraphs.join(QLatin1Char('\r'));
}

// The first table block of the document, or nullptr when it has none; rowsOfTwo checks the
// pointer, selection dereferences it directly.
const Table *labelTable(const Document &d)
{
    for (const Block &b : d.blocks)
        if (const auto *t = std::get_if<Table>(&b))
            return t;
    return nullptr;
}

// The register number under each label, in table order (empty cells left out).
QStringList labelRegNos(const Table &t)
{
    // Only columns 0 and 1 are read, matching two labels a row.
    QStringList out;
    for (int r = 0; r < t.rows.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            const QString text = cellText(t, r, c);
            // The number starts 9 characters after the marker and ends at the tab before "Cert.
            // No", so "...Reg. No: R2\tCert. No: A2" gives "R2"; a cell without the marker, such
            // as the blank right cell of an odd last row, adds nothing.
            const qsizetype at = text.indexOf(QStringLiteral("Reg. No: "));
            if (at >= 0)
                out << text.mid(at + 9).section(QLatin1Char('\t'), 0, 0);
        }
    }
    return out;
}
} // namespace

// The address labels of the printed candidates who applied online, two to a row.
class tst_AddressLabels : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a LabelAddress with the exact text it must render, line ends included.
    void labelText_data()
    {
        QTest::addColumn<LabelAddress>("address");
        QTest::addColumn<QString>("text");
        // lines[2] stays empty and must leave no blank line; every field but the fixed labels
        // comes out in capitals, and the scheme follows the certificate number after a bare "\n",
        // in brackets.
        LabelAddress full;
        full.name = QStringLiteral("Asha K");
        full.lines[0] = QStringLiteral("No 4, 1st cross");
        full.lines[1] = QStringLiteral("Vijayanagar");
        full.lines[3] = QStringLiteral("near bus stand");
        full.city = QStringLiteral("Mysuru");
        full.state = QStringLiteral("Karnataka");
        full.pincode = QStringLiteral("570017");
        full.mobile = QStringLiteral("9845012345");
        full.regNo = QStringLiteral("u16ab001");
        full.certNo = QStringLiteral("A100");
        full.scheme = QStringLiteral("Tatkal");
        QTest::newRow("every line, an empty third line left out, Tatkal")
            << full
            << QStringLiteral("ASHA K\r\nNO 4, 1ST CROSS\r\nVIJAYANAGAR\r\nNEAR BUS STAND\r\nMYSURU\r\nKARNATAKA\r\n"
                              "Pincode - 570017\r\nMobile : 9845012345\r\n\r\nReg. No: U16AB001\tCert. No: A100\n[Tatkal]");
        // No city, state or pincode, so those lines and the "Pincode - " line vanish, while
        // "Mobile : " stays with nothing after it. The scheme differs from "Tatkal" only in case
        // and a trailing blank, and the expected text ends at the "\n" with no bracketed scheme.
        LabelAddress bare;
        bare.name = QStringLiteral("Ravi");
        bare.lines[0] = QStringLiteral("Main road");
        bare.regNo = QStringLiteral("R2");
        bare.certNo = QStringLiteral("A2");
        bare.scheme = QStringLiteral("TATKAL ");
        QTest::newRow("one address line, no mobile, a scheme only like Tatkal")
            << bare << QStringLiteral("RAVI\r\nMAIN ROAD\r\nMobile : \r\n\r\nReg. No: R2\tCert. No: A2\n");
    }
    void labelText()
    {
        QFETCH(LabelAddress, address);
        QFETCH(QString, text);
        QCOMPARE(address.text(), text);
    }

    void rowsOfTwo_data()
    {
        // rows is labels / 2 rounded up: 1 gives 1, 5 gives 3, 6 gives 3.
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("rows");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("six") << 6 << 3;
    }
    void rowsOfTwo()
    {
        QFETCH(int, labels);
        QFETCH(int, rows);
        ReportWorld w(QStringLiteral("sqlite"));
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        QVERIFY(addReportMasters(w.tdb.db()));
        // Register numbers R1, R2, ... with certificate numbers A1, A2, ..., all in college 0012.
        for (int i = 1; i <= labels; ++i)
            QVERIFY(addApplicant(w.tdb.db(), QStringLiteral("R%1").arg(i), QStringLiteral("0012"),
                                 QStringLiteral("A%1").arg(i)));
        const LabelsResult result = buildAddressLabels(w.tdb.db(), march());
        QVERIFY(result.outcome.written());
        const Table *t = labelTable(result.document);
        QVERIFY(t);
        QCOMPARE(t->rows.size(), rows);
        // Two columns of 288 points, 4 inches each at 72 points an inch.
        QCOMPARE(t->columnWidths, (QList<double>{288, 288}));
        // The last row's right cell is empty exactly when the count is odd: 5 labels leave row 2,
        // column 1 blank.
        QCOMPARE(cellText(*t, rows - 1, 1).isEmpty(), labels % 2 == 1);
        // The paragraphs of the first label, joined by '\r' through cellText; there are no city,
        // state or pincode lines because addApplicant gives none.
        QVERIFY(cellText(*t, 0, 0).startsWith(QStringLiteral("NAME OF R1\r1ST CROSS\rMobile : 9800000000")));
        // 115.2 points is 1.6 inches at the same 72 points an inch.
        QCOMPARE(t->rows.first().minHeight, 115.2);
        QCOMPARE(t->rows.first().cells.first().verticalAlignment, VerticalAlignment::Center);

        // Two 4-in columns are wider than A4 between 0.8-in margins: centred on the page.
        const DocumentLayout layout = layoutDocument(result.document);
        const QRectF placed = layout.placed.first().rect;
        // Centred means the left edge sits at half of the page width less 576, the two columns
        // together; 0.01 allows for floating-point rounding.
        QVERIFY(qAbs(placed.left() - (result.document.page.pageSize().width() - 576) / 2) < 0.01);
    }

    // Adds the backend column that selection() fetches, so the filters run against each backend
    // listed.
    void selection_data() { TestDatabase::addBackendColumn(); }
    void selection()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // The scheme in lower case with a trailing blank and freccer in capitals, so the filters
        // meet both forms.
        const Columns tatkalPost{{QStringLiteral("fscheme"), QStringLiteral("tatkal ")},
                                 {QStringLiteral("freccer"), QStringLiteral("POST")}};
        // Ordered by college, then degree, then register number.
        QVERIFY(addApplicant(db, QStringLiteral("R5"), QStringLiteral("0020"), QStringLiteral("A5"), tatkalPost));
        QVERIFY(addApplicant(db, QStringLiteral("R3"), QStringLiteral("0012"), QStringLiteral("A3"),
                             {{QStringLiteral("fscheme"), QStringLiteral("Tatkal")}}));
        QVERIFY(addApplicant(db, QStringLiteral("R1"), QStringLiteral("0012"), QStringLiteral("A1"),
                             {{QStringLiteral("freccer"), QStringLiteral("Post")}},
                             {{QStringLiteral("fdegree"), QStringLiteral("BA")}}));
        // Printed late on the last day: still that day.
        QVERIFY(addApplicant(db, QStringLiteral("R2"), QStringLiteral("0012"), QStringLiteral("A2"), tatkalPost,
                             {{QStringLiteral("fprintdate"), Sql::toDbValue(db, QDateTime(printDay.date(), QTime(23, 59)))}}));
        // Never labelled: not active, no certificate number, another convocation, no application,
        // printed the day after, a certificate number outside the range.
        QVERIFY(addApplicant(db, QStringLiteral("X1"), QStringLiteral("0012"), QStringLiteral("A6"), {},
                             {{QStringLiteral("factive"), QStringLiteral("F")}}));
        // An empty certificate number.
        QVERIFY(addApplicant(db, QStringLiteral("X2"), QStringLiteral("0012"), QString()));
        QVERIFY(addApplicant(db, QStringLiteral("X3"), QStringLiteral("0012"), QStringLiteral("A7"), {},
                             {{QStringLiteral("fconvocode"), QStringLiteral("C25")}}));
        // X4 is added with addCandidate alone, so it has a CONVO row but no application.
        QVERIFY(addCandidate(db, QStringLiteral("X4"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fcertno"), QStringLiteral("A8")},
                              {QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)}}));
        QVERIFY(addApplicant(db, QStringLiteral("X5"), QStringLiteral("0012"), QStringLiteral("A9"), {},
                             {{QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay.addDays(1))}}));
        QVERIFY(addApplicant(db, QStringLiteral("X6"), QStringLiteral("0012"), QStringLiteral("B1")));

        // From "A1" to "A9 " keeps A1 to A5 and drops X6's B1; X5's A9 is already out by its print
        // date.
        LabelSelection s = march();
        s.fromCertNo = QStringLiteral("A1");
        s.toCertNo = QStringLiteral("A9 ");
        LabelsResult all = buildAddressLabels(db, s);
        QVERIFY(all.outcome.written());
        QCOMPARE(labelRegNos(*labelTable(all.document)),
                 (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R5")}));

        // Filters ignore letter case and trailing blanks; both together narrow to both.
        s.tatkalOnly = true;
        // Tatkal only drops R1, which has no scheme; R3's "Tatkal" and the "tatkal " of R2 and R5
        // all pass.
        QCOMPARE(labelRegNos(*labelTable(buildAddressLabels(db, s).document)),
                 (QStringList{QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R5")}));
        s.postOnly = true;
        // Post only then also drops R3, which has no freccer; R1's "Post" does not bring it back,
        // since Tatkal only still applies.
        QCOMPARE(labelRegNos(*labelTable(buildAddressLabels(db, s).document)),
                 (QStringList{QStringLiteral("R2"), QStringLiteral("R5")}));

        // Typed text is a value, never part of the statement.
        s = march();
        // Taken as a plain upper bound, this string admits none of the certificate numbers, so the
        // outcome is Empty rather than every row.
        s.toCertNo = QStringLiteral("' OR 1=1--");
        QCOMPARE(buildAddressLabels(db, s).outcome.kind, ReportOutcome::Kind::Empty);
    }
};

QTEST_MAIN(tst_AddressLabels)
#include "tst_AddressLabels.moc"
