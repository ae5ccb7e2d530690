/*
 * Tests buildPhotoPasteDocument, which lays candidates out as one table. Each band is a photo row,
 * a caption row and a name row across four boxes; spacer rows separate the bands, and a page break
 * follows four bands. Tests seed candidates with addOwnCandidate and build with everyone() or a
 * narrowed PhotoPasteSelection. They read the first table back through cellText and edges.
 * selectionAndMark and twoOperators then pass the sheet's placedActive list to markPlaced and read
 * each mark with photoPasteMark, and a selection that finds nobody gives an Empty outcome.
 */
#include "PhotoPasteRows.h"
#include "documents/sheets/data/PhotoPasteDocument.h"
#include "platform/db/DbConnection.h"
#include "platform/docs/DocumentLayout.h"

#include <QTest>

namespace {

// The institution every test here uses; its third address part is empty.
const SheetInstitution institution{QStringLiteral("University of Testing"),
                                   {QStringLiteral("Crawford Hall"), QStringLiteral("Mysuru"), QString(),
                                    QStringLiteral("570005")}};

// Returns a static empty table when the document has none, so callers can always hold a reference.
const Table &sheetTable(const Document &d)
{
    for (const Block &b : d.blocks)
        if (const auto *t = std::get_if<Table>(&b))
            return *t;
    static const Table none;
    return none;
}

QString cellText(const Table &t, int row, int column)
{
    // Only the cell's first paragraph is read, so the cell must have at least one.
    return t.rows.at(row).cells.at(column).paragraphs.first().text();
}

QString regNo(int i)
{
    // Two-digit register numbers: 5 gives "R05", 17 gives "R17", so text order matches number
    // order.
    return QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Candidate i gets regNo(i) and serial i padded to five digits, e.g. 7 gives "00007"; the loop
// stops at the first failed insert.
bool addCandidates(const QSqlDatabase &db, int count)
{
    for (int i = 1; i <= count; ++i)
        if (!addOwnCandidate(db, regNo(i), QStringLiteral("0012"), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))))
            return false;
    return true;
}

// The edges of a cell as "TBLR", a dash for an edge not drawn.
QString edges(const Table &t, int row, int column)
{
    // Letters in the order top, bottom, left, right; a cell with only top and bottom lines reads
    // "TB--".
    const CellBorders &b = t.rows.at(row).cells.at(column).borders;
    return QString(b.top ? QLatin1Char('T') : QLatin1Char('-')) + (b.bottom ? QLatin1Char('B') : QLatin1Char('-'))
           + (b.left ? QLatin1Char('L') : QLatin1Char('-')) + (b.right ? QLatin1Char('R') : QLatin1Char('-'));
}

} // namespace

// The photo-paste sheet as a document: bands of four boxes, four bands a page.
class tst_PhotoPasteDocument : public QObject
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // 5 candidates take bands at rows 0 to 2 and 4 to 6, with spacer row 3 between them, 7
        // rows; 17 add a fifth band at rows 15 to 17 on a second page.
        QTest::newRow("five: a second band") << 5 << 7 << 1;
        QTest::newRow("sixteen: one full page") << 16 << 16 << 1;
        QTest::newRow("seventeen: a second page") << 17 << 18 << 2;
    }
    void pages()
    {
        QFETCH(int, candidates);
        QFETCH(int, rows);
        QFETCH(int, pages);
        ReportWorld w(QStringLiteral("sqlite"));
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        QVERIFY(addReportMasters(w.tdb.db()) && addCandidates(w.tdb.db(), candidates));
        const PhotoPasteSheet sheet = buildPhotoPasteDocument(w.tdb.db(), everyone(), institution);
        QVERIFY(sheet.outcome.written());
        const Table &t = sheetTable(sheet.document);
        QCOMPARE(t.rows.size(), rows);
        // Seven columns: four boxes at even indexes and three gaps at odd ones, the gap at index 1
        // being 14.4 wide.
        QCOMPARE(t.columnWidths.size(), 7);
        QCOMPARE(t.columnWidths.at(1), 14.4);
        // A page break only where candidates remain: before the fifth band's photo row.
        for (int r = 0; r < rows; ++r)
            QCOMPARE(t.rows.at(r).pageBreakBefore, candidates > 16 && r == 15);
        const DocumentLayout layout = layoutDocument(sheet.document);
        QCOMPARE(layout.pageCount(), pages);
        // The page count text names the total, e.g. "1 of 2" for 17 candidates.
        QVERIFY(layout.pageText(0).contains(QStringLiteral("1 of %1").arg(pages)));
        // The last band: its photo boxes always four, captions only under placed candidates.
        const int photoRow = (candidates - 1) / 4 * 4 - (candidates > 16 ? 1 : 0);
        for (int box = 0; box < 4; ++box) {
            QCOMPARE(cellText(t, photoRow, 2 * box), QStringLiteral("Affix Photo Here"));
            // For 5 candidates box 0 holds candidate 5, and boxes 1 to 3 would hold 6 to 8, past
            // the count, so their captions are empty.
            const int candidate = (candidates - 1) / 4 * 4 + box + 1;
            QCOMPARE(cellText(t, photoRow + 1, 2 * box),
                     candidate <= candidates ? regNo(candidate) + QStringLiteral(" - %1").arg(candidate, 5, 10, QLatin1Char('0'))
                                             : QString());
        }
    }

    void bandContents()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db) && addCandidates(db, 4));
        // A null serial number, QVariant() rather than text.
        QVERIFY(addOwnCandidate(db, QStringLiteral("R00"), QStringLiteral("0012"), QVariant()));
        const PhotoPasteSheet sheet = buildPhotoPasteDocument(db, everyone(), institution);
        const Table &t = sheetTable(sheet.document);
        // No serial sorts first and types as nothing.
        QCOMPARE(cellText(t, 1, 0), QStringLiteral("R00 - "));
        QCOMPARE(cellText(t, 2, 0), QStringLiteral("Name: NAME OF R00"));
        // R01 to R03 fill the other boxes of the first band, so R04 opens the second band, whose
        // caption row is row 5.
        QCOMPARE(cellText(t, 5, 0), QStringLiteral("R04 - 00004"));
        // Photo rows are 129.6 high and caption rows 14.4.
        QCOMPARE(t.rows.at(0).minHeight, 129.6);
        QCOMPARE(t.rows.at(1).minHeight, 14.4);
        const Paragraph &caption = t.rows.at(1).cells.at(0).paragraphs.first();
        QCOMPARE(caption.format.alignment, Alignment::Center);
        QCOMPARE(caption.runs.first().format.size, 8.0);
        QCOMPARE(caption.runs.first().format.fontName, QStringLiteral("Calibri"));
        // Row 4 is the second band's photo row, its text at size 10.
        QCOMPARE(t.rows.at(4).cells.at(0).paragraphs.first().runs.first().format.size, 10.0);

        // Each photo column's three cells are one closed box; the gaps and the spacer between
        // bands draw no lines of their own.
        const QStringList expected[] = {
            {"TBLR", "--LR", "TBLR", "--LR", "TBLR", "--LR", "TBLR"}, // photo row
            {"TBLR", "--LR", "TBLR", "--LR", "TBLR", "--LR", "TBLR"}, // caption row
            {"TBLR", "--LR", "TBLR", "--LR", "TBLR", "--LR", "TBLR"}, // name row
            {"TB--", "----", "TB--", "----", "TB--", "----", "TB--"}, // spacer
            {"TBLR", "--LR", "TBLR", "--LR", "TBLR", "--LR", "TBLR"}, // the next band's photo row
        };
        // Checks the first five rows across all seven columns; a failure names the row, the column
        // and the edges found.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 7; ++column)
                QVERIFY2(edges(t, row, column) == expected[row].at(column),
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(column).arg(edges(t, row, column))));

        QCOMPARE(sheet.document.header.paragraphs.at(0).text(), institution.company);
        // The address parts are joined by single blanks, so the empty third part leaves two blanks
        // before the pincode.
        QCOMPARE(sheet.document.header.paragraphs.at(1).text(), QStringLiteral("Crawford Hall Mysuru  570005"));
        QCOMPARE(sheet.document.page.leftMargin, 50.4);
    }

    void selectionAndMark_data() { TestDatabase::addBackendColumn(); }
    void selectionAndMark()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // R1 and R2 carry serials 00002 and 00001, so serial order puts R2 first though R1 is
        // added first.
        QVERIFY(addOwnCandidate(db, QStringLiteral("R1"), QStringLiteral("0012"), QStringLiteral("00002")));
        QVERIFY(addOwnCandidate(db, QStringLiteral("R2"), QStringLiteral("0020"), QStringLiteral("00001"),
                                {{QStringLiteral("fconvocode"), QStringLiteral("C25")}}));
        QVERIFY(addOwnCandidate(db, QStringLiteral("R3"), QStringLiteral("0012"), QStringLiteral("00003"),
                                {{QStringLiteral("factive"), QStringLiteral("F")}}));
        // The same register number under another degree, outside the degree range.
        QVERIFY(addOwnCandidate(db, QStringLiteral("R1"), QStringLiteral("0012"), QStringLiteral("00009"),
                                {{QStringLiteral("fdegree"), QStringLiteral("BA")}}));
        // Never on the sheet: another user's candidate, one whose college has no row.
        QVERIFY(addOwnCandidate(db, QStringLiteral("R4"), QStringLiteral("0012"), QStringLiteral("00004"),
                                {{QStringLiteral("fusername"), QStringLiteral("OTHER")}}));
        QVERIFY(addOwnCandidate(db, QStringLiteral("R5"), QStringLiteral("0099"), QStringLiteral("00005")));

        PhotoPasteSelection s = everyone();
        // The degree range BSC to BSC drops R1's BA row; with activeOnly off the inactive R3 stays
        // in.
        s.fromDegree = s.toDegree = QStringLiteral("BSC");
        s.activeOnly = false;
        PhotoPasteSheet sheet = buildPhotoPasteDocument(db, s, institution);
        QVERIFY(sheet.outcome.written());
        const Table &t = sheetTable(sheet.document);
        // Every convocation, by serial number.
        QCOMPARE(cellText(t, 1, 0), QStringLiteral("R2 - 00001"));
        QCOMPARE(cellText(t, 1, 2), QStringLiteral("R1 - 00002"));
        QCOMPARE(cellText(t, 1, 4), QStringLiteral("R3 - 00003"));
        // Three placed, so the fourth box's caption is empty.
        QCOMPARE(cellText(t, 1, 6), QString());

        // Marked: exactly the active candidates placed, in their degree.
        QSqlError error;
        QVERIFY(markPlaced(db, sheet.placedActive, &error));
        QCOMPARE(photoPasteMark(db, QStringLiteral("R1")), QStringLiteral("T"));
        QCOMPARE(photoPasteMark(db, QStringLiteral("R2")), QStringLiteral("T"));
        QCOMPARE(photoPasteMark(db, QStringLiteral("R3")), QString());
        // Given a degree, photoPasteMark reads R1's BA row on its own, and that row stays
        // unmarked.
        QCOMPARE(photoPasteMark(db, QStringLiteral("R1"), QStringLiteral("BA")), QString());
        QCOMPARE(photoPasteMark(db, QStringLiteral("R5")), QString());

        // A second run with "Fresh only" and "Active only" finds nobody.
        s.activeOnly = true;
        // R1 and R2 are marked now and R3 is inactive, so no one is left.
        QCOMPARE(buildPhotoPasteDocument(db, s, institution).outcome.kind, ReportOutcome::Kind::Empty);

        // Typed text is a value, never part of the statement.
        s = everyone();
        s.toRegNo = QStringLiteral("' OR 1=1--");
        QCOMPARE(buildPhotoPasteDocument(db, s, institution).outcome.kind, ReportOutcome::Kind::Empty);
    }

    // Two operators under one user name: what one deactivates after the other's sheet selected
    // it stays unmarked, and marking the same rows twice is no failure.
    void twoOperators()
    {
        // Needs two live connections to one database, so it runs only when a PostgreSQL backend is
        // listed.
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("no PostgreSQL server");
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addReportMasters(tdb.db()) && addCandidates(tdb.db(), 2));
        {
            // A second named connection to the same target stands for the other operator.
            const OpenResult second = openConnection(tdb.target(), QStringLiteral("second-operator"));
            QVERIFY2(second.ok(), qPrintable(second.error.text()));
            const PhotoPasteSheet mine = buildPhotoPasteDocument(tdb.db(), everyone(), institution);
            // Both sheets are built while R01 and R02 are active, so each placedActive list holds
            // both.
            const PhotoPasteSheet theirs = buildPhotoPasteDocument(second.db, everyone(), institution);
            QCOMPARE(mine.placedActive.size(), 2);
            QVERIFY(Sql::execute(second.db, QStringLiteral("update convo set factive = 'F' where fregno = ?"), {regNo(2)}));
            QSqlError error;
            // The other operator marks first; the later call then marks R01 a second time and must
            // still succeed, and shows the error text if it does not.
            QVERIFY(markPlaced(second.db, theirs.placedActive, &error));
            QVERIFY2(markPlaced(tdb.db(), mine.placedActive, &error), qPrintable(error.text()));
            QCOMPARE(photoPasteMark(tdb.db(), regNo(1)), QStringLiteral("T"));
            QCOMPARE(photoPasteMark(tdb.db(), regNo(2)), QString());
        }
        // Runs after the block has ended second and both sheets, so no handle to that connection
        // outlives it.
        closeConnection(QStringLiteral("second-operator"));
    }
};

QTEST_MAIN(tst_PhotoPasteDocument)
#include "tst_PhotoPasteDocument.moc"
