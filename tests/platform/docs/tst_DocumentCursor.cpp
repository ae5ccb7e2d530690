/*
 * Exercises DocumentCursor, which types into a Document the way a word processor does. Setters
 * change the format for what comes next, typed text becomes runs in paragraphs, and the cursor can
 * move into tables, the footer and text boxes. Each test builds a Document through a cursor and
 * then inspects its blocks, runs and stories directly.
 */
#include "platform/docs/DocumentCursor.h"

#include <QTest>

namespace {
// Returns block i as a Paragraph; std::get throws if that block holds another alternative, such as
// a table.
const Paragraph &para(const Document &doc, int i)
{
    return std::get<Paragraph>(doc.blocks[i]);
}
} // namespace

class tst_DocumentCursor : public QObject
{
    Q_OBJECT

private slots:
    // Colour numbers keep red in the low byte, so 0x675825 gives red 0x25 = 37, green 0x58 = 88
    // and blue 0x67 = 103. The &H prefix marks the text as hexadecimal.
    void colourNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("number");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("field teal") << QStringLiteral("&H00675825") << 0x675825u << QColor(37, 88, 103);
        QTest::newRow("degree red") << QStringLiteral("&H000000C0") << 192u << QColor(192, 0, 0);
        QTest::newRow("black") << QStringLiteral("0") << 0u << QColor(0, 0, 0);
    }
    void colourNumbers()
    {
        QFETCH(QString, text);
        QFETCH(quint32, number);
        QFETCH(QColor, colour);
        QCOMPARE(colorNumberFromHexText(text), number);
        QCOMPARE(colorFromNumber(number), colour);
    }

    // Each format change starts a new run with the format then in force, so three pieces of text
    // give three runs.
    void formatsApplyToWhatIsTypedAfter()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(QStringLiteral("Book Antiqua"));
        c.setFontSize(12);
        c.typeText(QStringLiteral("at the "));
        c.setFontSize(13);
        c.setColor(0x675825);
        c.typeText(QStringLiteral("Fifty Second"));
        c.setColor(0);
        c.typeText(QStringLiteral(" Convocation held on "));
        const Paragraph &p = para(doc, 0);
        QCOMPARE(p.runs.size(), 3);
        QCOMPARE(p.runs[0].format.size, 12.0);
        QCOMPARE(p.runs[1].format.color, 0x675825u);
        QCOMPARE(p.runs[2].format.size, 13.0); // the size is not set back, only the colour
        QCOMPARE(p.runs[2].format.color, 0u);
        QCOMPARE(p.runs[0].format.fontName, QStringLiteral("Book Antiqua"));
        QCOMPARE(p.text(), QStringLiteral("at the Fifty Second Convocation held on "));
    }

    // A paragraph's mark takes the character format in force when typeParagraph is called, and the
    // new paragraph inherits the paragraph format.
    void paragraphMarksCarryFormats()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setAlignment(Alignment::Center);
        c.setLineSpacing(LineSpacing::lines(1.2));
        c.setFontSize(14);
        c.typeText(QStringLiteral("NAME "));
        c.typeParagraph();
        c.setFontSize(3); // a 3 pt spacer: the size, then a mark
        c.typeParagraph();
        c.setFontSize(12);
        c.setAlignment(Alignment::Left);
        QCOMPARE(doc.blocks.size(), 3);
        QCOMPARE(para(doc, 0).markFormat.size, 14.0);
        QVERIFY(para(doc, 1).isEmpty());
        QCOMPARE(para(doc, 1).markFormat.size, 3.0);
        QCOMPARE(para(doc, 1).format.alignment, Alignment::Center);
        QCOMPARE(para(doc, 1).format.lineSpacing, LineSpacing::lines(1.2));
        QCOMPARE(para(doc, 2).format.alignment, Alignment::Left); // only the paragraph holding the cursor
        QCOMPARE(para(doc, 2).markFormat.size, 12.0);
    }

    void backspaceAndBreaks()
    {
        Document doc;
        DocumentCursor c(doc);
        c.typeText(QStringLiteral("ab"));
        // Backspace removes the last character typed. A line break stays within the paragraph and
        // shows as \n in text().
        c.typeBackspace();
        c.typeLineBreak();
        c.typeText(QStringLiteral("\tc"));
        c.typeParagraph();
        c.typeBackspace(); // joins the empty paragraph back
        QCOMPARE(doc.blocks.size(), 1);
        QCOMPARE(para(doc, 0).text(), QStringLiteral("a\n\tc"));
        // A page break starts a new paragraph that carries pageBreakBefore.
        c.insertPageBreak();
        QCOMPARE(doc.blocks.size(), 2);
        QVERIFY(para(doc, 1).pageBreakBefore);
    }

    void carriageReturnsEndParagraphs()
    {
        Document doc;
        DocumentCursor c(doc);
        // CR LF ends a paragraph, so the doubled pair leaves an empty one, while a lone LF stays
        // inside the paragraph as a line break.
        c.typeText(QStringLiteral("NAME\r\nCITY\r\n\r\nReg. No: R1\tCert. No: C1\n[Tatkal]"));
        QCOMPARE(doc.blocks.size(), 4);
        QCOMPARE(para(doc, 1).text(), QStringLiteral("CITY"));
        QVERIFY(para(doc, 2).isEmpty());
        QCOMPARE(para(doc, 3).text(), QStringLiteral("Reg. No: R1\tCert. No: C1\n[Tatkal]"));
    }

    void tablesAddRowsWithThePreviousFormat()
    {
        Document doc;
        DocumentCursor c(doc);
        // One row of three cells, widths in points: 115.2 pt is 1.6 in and 14.4 pt is 0.2 in.
        c.insertTable(1, 3, {115.2, 14.4, 115.2});
        c.setRowHeight(pointsFromInches(1.8));
        c.setCellVerticalAlignment(VerticalAlignment::Center);
        c.setFontSize(10);
        c.typeText(QStringLiteral("Affix Photo Here"));
        c.nextCell();
        c.setRowBorders(true, true, false, false, false);
        QCOMPARE(c.column(), 1);
        c.nextCell();
        c.nextCell(); // past the last cell: a new row like the one before
        QCOMPARE(c.row(), 1);
        QCOMPARE(c.column(), 0);
        const Table &t = *c.table();
        QCOMPARE(t.rows.size(), 2);
        // The added row copies the minimum height and the cell alignment of the row before, but
        // not its text.
        QCOMPARE(t.rows[1].minHeight, pointsFromInches(1.8));
        QCOMPARE(t.rows[1].cells[0].verticalAlignment, VerticalAlignment::Center);
        QVERIFY(t.rows[1].cells[0].paragraphs.first().isEmpty());
        QCOMPARE(t.rows[0].cells[0].paragraphs.first().text(), QStringLiteral("Affix Photo Here"));
        // Row borders: top and bottom off everywhere, outer sides kept, inner verticals kept.
        QCOMPARE(t.rows[0].cells[1].borders, (CellBorders{false, true, false, true}));
        QCOMPARE(t.rows[0].cells[0].borders, (CellBorders{false, true, false, true}));
        c.insertPageBreak();
        // Inside a table, a page break marks the row holding the cursor.
        QVERIFY(c.table()->rows[1].pageBreakBefore);
        // After leaving the table, typing goes to a new paragraph after it, so the table and that
        // paragraph are the only two blocks.
        c.leaveTable();
        c.typeText(QStringLiteral("after"));
        QCOMPARE(doc.blocks.size(), 2);
        QCOMPARE(para(doc, 1).text(), QStringLiteral("after"));
    }

    void storiesAndFields()
    {
        Document doc;
        DocumentCursor c(doc);
        c.enterFooter();
        c.setAlignment(Alignment::Center);
        c.insertPageNumber();
        c.typeText(QStringLiteral(" of "));
        c.insertPageCount();
        c.enterTextBox(QRectF(504, 10.08, 108, 30));
        c.setFontName(QStringLiteral("Cambria"));
        c.typeText(QStringLiteral("AB000123"));
        c.enterMainText();
        c.typeText(QStringLiteral("body"));
        // Page number and page count fields show as # in text(), and the text box becomes one
        // shape with its own paragraphs.
        QCOMPARE(doc.footer.paragraphs.first().text(), QStringLiteral("# of #"));
        QCOMPARE(doc.footer.paragraphs.first().format.alignment, Alignment::Center);
        QCOMPARE(doc.shapes.size(), 1);
        QCOMPARE(doc.shapes.first().text.first().text(), QStringLiteral("AB000123"));
        QCOMPARE(para(doc, 0).text(), QStringLiteral("body"));
        // fontNames lists each font used: Cambria from the text box, and Times New Roman, which
        // the footer and body carry since no font was set there.
        QCOMPARE(doc.fontNames(), QStringList({QStringLiteral("Cambria"), QStringLiteral("Times New Roman")}));
    }

    void missingPictureIsReported()
    {
        Document doc;
        DocumentCursor c(doc);
        // A picture file that cannot be read makes addFloatingPicture fail, puts the path in
        // lastError and adds no shape.
        QVERIFY(!c.addFloatingPicture(QStringLiteral("/nonexistent/seal.jpg"), {1, 1}));
        QVERIFY(c.lastError().contains(QStringLiteral("/nonexistent/seal.jpg")));
        QVERIFY(doc.shapes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_DocumentCursor)
#include "tst_DocumentCursor.moc"
