/*
 * Tests the workbook model in memory, without writing files: A1-style address parsing and
 * normalisation, the length limit on header code, column letters, the order in which format steps
 * combine, empty text, errors for cells outside the sheet, sheet name rules, sheet order and the
 * active sheet, merges that must not overlap, and column fitting by text and font. Each slot
 * builds its own Workbook, so no state passes between them.
 */
#include "platform/workbook/ColumnFit.h"
#include "platform/workbook/Workbook.h"

#include <QTest>

class tst_WorkbookModel : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("cell") << QStringLiteral("B7") << true << QStringLiteral("B7");
        QTest::newRow("range") << QStringLiteral("A2:E2") << true << QStringLiteral("A2:E2");
        QTest::newRow("column") << QStringLiteral("BS:BS") << true << QStringLiteral("BS:BS");
        // Valid addresses keep their form except the $ markers, which are dropped: $1:$1 becomes
        // 1:1.
        QTest::newRow("row, absolute") << QStringLiteral("$1:$1") << true << QStringLiteral("1:1");
        // XFD is column 24*676 + 6*26 + 4 = 16384, the last one; XFE lies one beyond.
        QTest::newRow("last column") << QStringLiteral("XFD1") << true << QStringLiteral("XFD1");
        QTest::newRow("past last column") << QStringLiteral("XFE1") << false << QString();
        QTest::newRow("row zero") << QStringLiteral("A0") << false << QString();
        // The first end may not come after the second.
        QTest::newRow("reversed") << QStringLiteral("C3:A1") << false << QString();
        // Both ends must be the same kind; A1 is a cell and B only a column.
        QTest::newRow("mixed ends") << QStringLiteral("A1:B") << false << QString();
        QTest::newRow("lone column") << QStringLiteral("A") << false << QString();
        QTest::newRow("junk") << QStringLiteral("A-1") << false << QString();
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QFETCH(QString, normalised);
        const auto range = CellRange::fromAddress(address);
        QCOMPARE(range.has_value(), valid);
        if (valid)
            QCOMPARE(range->address(), normalised);
    }

    // The header code keeps within the limit, cut from its end, never through an "&&".
    void headerCutToTheLimit_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("code");
        // "&C" plus 253 letters makes 255 characters, the longest code the rows accept.
        const QString a(253, QLatin1Char('a'));
        QTest::newRow("fits") << a << QString() << QStringLiteral("&C") + a;
        QTest::newRow("centre cut") << a + QStringLiteral("bc") << QString() << QStringLiteral("&C") + a;
        // 2 + 252 + 3 = 257 characters; cutting to 255 would leave half of "&&", so the cut goes
        // back to 254.
        QTest::newRow("no half ampersand") << a.left(252) + QStringLiteral("&&x") << QString()
                                           << QStringLiteral("&C") + a.left(252);
        // 2 + 251 + 2 = 255, so the whole "&&" stays and only the x goes.
        QTest::newRow("whole pair kept") << a.left(251) + QStringLiteral("&&x") << QString()
                                         << QStringLiteral("&C") + a.left(251) + QStringLiteral("&&");
        // 2 + 250 + 2 + 3 = 257; two letters of the right section go, leaving "&Rx" and 255
        // characters.
        QTest::newRow("right section goes") << a.left(250) << QStringLiteral("xyz")
                                            << QStringLiteral("&C") + a.left(250) + QStringLiteral("&Rx");
        // The centre already fills 255 characters, so even "&R" would pass the limit and the right
        // section goes whole.
        QTest::newRow("right and its code go") << a << QStringLiteral("xyz") << QStringLiteral("&C") + a;
    }
    void headerCutToTheLimit()
    {
        QFETCH(QString, centre);
        QFETCH(QString, right);
        QFETCH(QString, code);
        // The first section is empty, so the code starts with the centre's "&C".
        HeaderFooter header{QString(), centre, right};
        header.cutToLimit();
        QCOMPARE(header.code(), code);
    }

    void columnLettersRoundTrip()
    {
        // 26 is Z, 27 AA, 52 AZ, 702 ZZ, 703 AAA and 16384 the last column; for example BS is 2*26
        // + 19 = 71.
        for (int column : {1, 26, 27, 52, 71, 84, 702, 703, 16384}) {
            QCOMPARE(columnNumber(columnLetters(column)), column);
        }
        QCOMPARE(columnLetters(71), QStringLiteral("BS"));
        QCOMPARE(columnLetters(84), QStringLiteral("CF"));
    }

    // Later steps win where they overlap, whatever kind of step came first.
    void formatStepsCombineInOrder()
    {
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("Data"));
        sheet->formatAll(CellFormat().withFontSize(11).withHorizontal(HAlign::Centre).withWrap());
        sheet->formatRow(1, CellFormat().withBold());
        sheet->formatColumn(2, CellFormat().withHorizontal(HAlign::Left));
        sheet->formatColumn(3, CellFormat().withHorizontal(HAlign::Left));
        // Set after both column steps, so in row 1 its centring beats their left alignment.
        sheet->formatRow(1, CellFormat().withHorizontal(HAlign::Centre).withFontSize(12));
        sheet->formatCell(2, 3, CellFormat().withFont(QStringLiteral("BRH Kannada"), 16));

        const CellFormat b1 = sheet->cellFormat(1, 2);
        QCOMPARE(b1.horizontal, HAlign::Centre); // row 1 was set after column B
        QCOMPARE(b1.bold, true);
        QCOMPARE(b1.fontSize, 12.0);
        // B2 lies only in column 2's step and the sheet step: left aligned, bold never set.
        QCOMPARE(sheet->cellFormat(2, 2).horizontal, HAlign::Left);
        QCOMPARE(sheet->cellFormat(2, 2).bold, std::nullopt);
        QCOMPARE(sheet->cellFormat(2, 4).horizontal, HAlign::Centre);
        // C2 combines the sheet's wrap, column 3's alignment and its own font step.
        QCOMPARE(sheet->cellFormat(2, 3).fontName, QStringLiteral("BRH Kannada"));
        QCOMPARE(sheet->cellFormat(2, 3).horizontal, HAlign::Left);
        QCOMPARE(sheet->cellFormat(2, 3).wrap, true);

        // A whole-sheet step after them reaches every cell again.
        sheet->formatAll(CellFormat().withFontSize(10));
        // The later sheet step overrides row 1's size 12, in its cells and in the row's own format
        // alike.
        QCOMPARE(sheet->cellFormat(1, 2).fontSize, 10.0);
        QCOMPARE(sheet->cellFormat(2, 3).fontSize, 10.0);
        QCOMPARE(sheet->rowFormat(1).fontSize, 10.0);
    }

    void emptyTextLeavesTheCellEmpty()
    {
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("S"));
        sheet->setText(3, 4, QStringLiteral("0012"));
        QCOMPARE(sheet->cell(3, 4).type, Cell::Type::Text);
        QCOMPARE(sheet->cell(3, 4).text, QStringLiteral("0012"));
        sheet->setText(3, 4, QString());
        // Empty text clears the cell, so no row holds content and lastRow is 0.
        QCOMPARE(sheet->cell(3, 4).type, Cell::Type::Empty);
        QCOMPARE(sheet->lastRow(), 0);
        sheet->setNumber(2, 1, 7);
        // A whole number shows without decimals.
        QCOMPARE(sheet->cell(2, 1).displayText(), QStringLiteral("7"));
    }

    void stepsOutsideTheSheetAreReported()
    {
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("S"));
        QVERIFY(sheet->error().isEmpty());
        // Rows count from 1; both steps are refused and recorded, and the check looks for the row
        // 0 report.
        sheet->setText(0, 1, QStringLiteral("x"));
        sheet->setText(1, CellRange::MaxColumn + 1, QStringLiteral("y"));
        QVERIFY(sheet->error().contains(QStringLiteral("row 0")));
    }

    void sheetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("SHEET_01") << true;
        QTest::newRow("college code") << QStringLiteral("C001") << true;
        // 31 characters is the longest name accepted.
        QTest::newRow("31 characters") << QString(31, QLatin1Char('x')) << true;
        QTest::newRow("32 characters") << QString(32, QLatin1Char('x')) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("slash") << QStringLiteral("A/B") << false;
        QTest::newRow("bracket") << QStringLiteral("A[1]") << false;
        QTest::newRow("apostrophe first") << QStringLiteral("'A") << false;
        // HEAD already exists and names compare without case, so head is refused.
        QTest::newRow("same as another, other case") << QStringLiteral("head") << false;
        QTest::newRow("reserved") << QStringLiteral("History") << false;
    }
    void sheetNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        Workbook book;
        book.addSheet(QStringLiteral("HEAD"));
        QString error;
        Sheet *sheet = book.addSheet(name, &error);
        QCOMPARE(sheet != nullptr, accepted);
        QCOMPARE(error.isEmpty(), accepted);
        QCOMPARE(book.sheetCount(), accepted ? 2 : 1);
    }

    void sheetOrderAndActiveSheet()
    {
        Workbook book;
        Sheet *program = book.addSheet(QStringLiteral("Program"));
        // insertSheet at 0 puts Data first; the latest added sheet, Notes, becomes active.
        Sheet *data = book.insertSheet(0, QStringLiteral("Data"));
        book.addSheet(QStringLiteral("Notes"));
        QCOMPARE(book.sheetNames(), QStringList({"Data", "Program", "Notes"}));
        QCOMPARE(book.activeSheet()->name(), QStringLiteral("Notes"));
        book.setActiveSheet(data);
        QCOMPARE(book.activeSheet(), data);
        // Moves the sheet at index 2 to index 0.
        book.moveSheet(2, 0);
        QCOMPARE(book.sheetNames(), QStringList({"Notes", "Data", "Program"}));
        QString error;
        // DATA clashes with Data regardless of case; renaming a sheet to its own name in other
        // case is allowed, and lookup by name also ignores case.
        QVERIFY(!book.renameSheet(program, QStringLiteral("DATA"), &error));
        QVERIFY(error.contains(QStringLiteral("exists already")));
        QVERIFY(book.renameSheet(program, QStringLiteral("PROGRAM")));
        QCOMPARE(book.sheet(QStringLiteral("program")), program);
    }

    void mergesMayNotOverlap()
    {
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("S"));
        QVERIFY(sheet->merge(*CellRange::fromAddress(QStringLiteral("A2:E2"))));
        QVERIFY(!sheet->merge(*CellRange::fromAddress(QStringLiteral("E2:F2"))));
        // This one-cell range overlaps neither merge on row 2, so it is refused for being a single
        // cell; A3:E3 only borders A2:E2 and is accepted.
        QVERIFY(!sheet->merge(CellRange::cell(4, 1)));
        QVERIFY(sheet->merge(*CellRange::fromAddress(QStringLiteral("A3:E3"))));
        QCOMPARE(sheet->merges().size(), size_t(2));
    }

    void fittingFollowsTextsAndFonts()
    {
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("S"));
        // Every width starts at 5, so a column with nothing to fit keeps 5.
        sheet->setAllColumnWidths(5);
        sheet->setText(1, 1, QStringLiteral("Reg.No."));
        sheet->setText(2, 1, QStringLiteral("A much longer name of a candidate"));
        sheet->setText(1, 2, QStringLiteral("Reg.No."));
        sheet->formatColumn(2, CellFormat().withBold().withFontSize(16));
        // A two-line text is fitted by its longer line, so column 3 gets the width of column 4,
        // which holds that line alone.
        sheet->setText(1, 3, QStringLiteral("short\nA line that is longer"));
        sheet->setText(1, 4, QStringLiteral("A line that is longer"));
        // A merged heading does not count, so column 5 fits only "ab".
        sheet->setText(3, 5, QStringLiteral("A heading merged over two columns"));
        sheet->merge({3, 5, 3, 6});
        sheet->setText(4, 5, QStringLiteral("ab"));
        sheet->fitColumns();

        const double a = *sheet->columnWidth(1);
        const double b = *sheet->columnWidth(2);
        QVERIFY2(a > 25 && a < 60, qPrintable(QString::number(a)));
        // Column 2's bold 16-point step makes the same text wider than in the default format.
        QVERIFY(b > ColumnFit().width(QStringLiteral("Reg.No."), CellFormat()));
        QCOMPARE(*sheet->columnWidth(3), *sheet->columnWidth(4));
        QVERIFY(*sheet->columnWidth(5) < 5); // the merged heading does not widen its column
        QCOMPARE(*sheet->columnWidth(7), 5.0); // nothing to fit: the width stays
    }
};

QTEST_MAIN(tst_WorkbookModel)
#include "tst_WorkbookModel.moc"
