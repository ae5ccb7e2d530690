/*
 * Builds workbooks in memory through Workbook and Sheet, writes them to a temporary file with
 * WorkbookWriter::write, and reads the file back with XlsxReader to check sheet order, cell types,
 * layered formats, borders, merges, pictures and page setup. Refusals are checked by requiring
 * that write fails with a telling error and leaves no file behind. The last test goes through
 * WorkbookFiles::saveAndOpen, with RecordingOpener standing in for the desktop so that an open
 * request is recorded rather than carried out. Table-driven tests pair a _data slot with the slot
 * of the same name.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookFiles.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/TestDataFolder.h"
#include "support/XlsxReader.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
// Installed as the DesktopOpener for as long as it lives, it records each path it is asked to open
// and reports success, so a test can see whether opening was requested without launching anything.
class RecordingOpener final : public DesktopOpener
{
public:
    RecordingOpener() { install(this); }
    // Passes nullptr to install on destruction, so an opener that has left scope is not handed
    // further paths.
    ~RecordingOpener() override { install(nullptr); }
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// Writes the workbook and reads it back.
XlsxReader roundTrip(const Workbook &book)
{
    // Static, so the folder and every file written into it last for the whole test run.
    static QTemporaryDir dir;
    static int n = 0;
    // The counter gives each call its own file (book1.xlsx, book2.xlsx and so on), so no round
    // trip overwrites another.
    const QString path = dir.filePath(QStringLiteral("book%1.xlsx").arg(++n));
    QString error;
    // qFatal rather than QVERIFY, because QVERIFY fails by returning with no value, which a
    // function returning XlsxReader cannot do.
    if (!WorkbookWriter::write(book, path, &error))
        qFatal("write failed: %s", qPrintable(error));
    XlsxReader reader;
    if (!reader.open(path))
        qFatal("read failed: %s", qPrintable(reader.error()));
    return reader;
}

// Returns every Latin-1 character from U+0080 to U+00FF, then two letters, a digit and a space, so
// one cell's text covers the whole upper half of that range.
QString kannadaGlyphs()
{
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.append(char(b));
    bytes.append("Aa9 ");
    return QString::fromLatin1(bytes);
}
} // namespace

// Each private slot runs as one test; a slot ending in _data supplies the rows for the slot of the
// same name.
class tst_WorkbookWriter : public QObject
{
    Q_OBJECT

private slots:
    void sheetsInOrderWithTypedCells()
    {
        Workbook book;
        Sheet *program = book.addSheet(QStringLiteral("Program"));
        program->setNumber(2, 1, 1);
        // insertSheet at 0 puts Data ahead of Program, which was added first, so the reader must
        // see Data, Program, TAIL.
        Sheet *data = book.insertSheet(0, QStringLiteral("Data"));
        data->setText(1, 1, QStringLiteral("Reg.No."));
        // Texts that look like numbers (leading zeros, a year, a decimal with a trailing zero)
        // must come back as text, character for character.
        data->setText(2, 1, QStringLiteral("0012345"));
        data->setText(2, 2, QStringLiteral("2024"));
        data->setText(2, 3, QStringLiteral("1.50"));
        data->setNumber(2, 4, 22);
        data->setNumber(2, 5, 7.25);
        // An empty text produces no cell at all, checked below as Missing.
        data->setText(2, 6, QString());
        // _x0041_ has the form of the xlsx character escape, so the writer must keep it literal;
        // the line feed must survive as well.
        data->setText(2, 7, QStringLiteral("_x0041_ and a line\nfeed"));
        data->setKannadaText(2, 8, kannadaGlyphs(), QStringLiteral("BRH Kannada"), 16);
        // A whole-row selection is written as A1:XFD1, XFD being column 16384, the last one.
        data->select(CellRange::rows(1, 1));
        book.addSheet(QStringLiteral("TAIL"));
        // Making Data active must give active index 0 and mark only Data's tab as selected.
        book.setActiveSheet(data);

        const XlsxReader read = roundTrip(book);
        QCOMPARE(read.sheetNames(), QStringList({"Data", "Program", "TAIL"}));
        QCOMPARE(read.activeSheet(), 0);
        const XlsxSheet &sheet = *read.sheet(QStringLiteral("Data"));
        QVERIFY(sheet.tabSelected);
        QVERIFY(!read.sheet(QStringLiteral("TAIL"))->tabSelected);
        QCOMPARE(sheet.selection, QStringLiteral("A1:XFD1"));
        for (int column : {1, 2, 3})
            QCOMPARE(sheet.type(2, column), XlsxCell::Type::Text);
        QCOMPARE(sheet.text(2, 1), QStringLiteral("0012345"));
        QCOMPARE(sheet.text(2, 3), QStringLiteral("1.50"));
        QCOMPARE(sheet.type(2, 4), XlsxCell::Type::Number);
        QCOMPARE(sheet.text(2, 5), QStringLiteral("7.25"));
        QCOMPARE(sheet.type(2, 6), XlsxCell::Type::Missing);
        QCOMPARE(sheet.text(2, 7), QStringLiteral("_x0041_ and a line\nfeed"));
        QCOMPARE(sheet.text(2, 8), kannadaGlyphs());
        QCOMPARE(sheet.cell(2, 8).style.fontName, QStringLiteral("BRH Kannada"));
        QCOMPARE(sheet.cell(2, 8).style.fontSize, 16.0);
        // A1 has no font of its own, so it is expected to show the workbook default font.
        QCOMPARE(sheet.cell(1, 1).style.fontName, QStringLiteral("Calibri"));
        QCOMPARE(read.sheet(QStringLiteral("Program"))->type(2, 1), XlsxCell::Type::Number);
    }

    // The depository sheets: whole sheet, then row 1, then single columns, then cells.
    void sheetRowAndColumnFormatsCombine()
    {
        Workbook book;
        Sheet *s = book.addSheet(QStringLiteral("Data"));
        // The whole-sheet format comes first; row, column and cell settings are then layered over
        // it, and the checks below show which layer wins for each property.
        s->formatAll(CellFormat().withFontSize(11).withVertical(VAlign::Centre).withHorizontal(HAlign::Centre).withWrap());
        s->setAllRowHeights(20);
        s->setAllColumnWidths(5);
        s->formatRow(1, CellFormat().withBold());
        // Row 1's own height of 40 overrides the sheet's 20, while row 2 keeps 20.
        s->setRowHeight(1, 40);
        s->setText(1, 1, QStringLiteral("AI Code"));
        s->setColumnWidth(1, 6);
        s->setText(1, 2, QStringLiteral("Program ID"));
        s->setColumnWidth(2, 10);
        // Column 2's left alignment overrides the sheet's centre for both B1 and B2; B1 still
        // keeps row 1's bold, and B2 keeps the sheet's vertical centre.
        s->formatColumn(2, CellFormat().withHorizontal(HAlign::Left));
        s->formatColumn(3, CellFormat().withHorizontal(HAlign::Right)); // C1 stays empty
        // With text format on column 71, the date-like string written to it must stay text, with
        // number format @.
        s->formatColumn(71, CellFormat().withTextFormat());
        s->setText(2, 2, QStringLiteral("BA"));
        s->setText(2, 71, QStringLiteral("2024-01-05 00:00:00"));

        const XlsxReader read = roundTrip(book);
        const XlsxSheet &sheet = *read.sheet(QStringLiteral("Data"));
        QCOMPARE(sheet.defaultRowHeight, 20.0);
        QCOMPARE(sheet.rows.value(1).height, 40.0);
        QCOMPARE(sheet.rows.value(2).height, 20.0);
        QVERIFY(sheet.rows.value(1).style && sheet.rows.value(1).style->bold);

        const XlsxStyle a1 = sheet.cell(1, 1).style;
        QVERIFY(a1.bold);
        QCOMPARE(a1.horizontal, QStringLiteral("center"));
        QCOMPARE(a1.vertical, QStringLiteral("center"));
        QVERIFY(a1.wrap);
        QCOMPARE(a1.fontSize, 11.0);
        const XlsxStyle b1 = sheet.cell(1, 2).style;
        QVERIFY(b1.bold);
        QCOMPARE(b1.horizontal, QStringLiteral("left"));
        const XlsxStyle b2 = sheet.cell(2, 2).style;
        QVERIFY(!b2.bold);
        QCOMPARE(b2.horizontal, QStringLiteral("left"));
        QCOMPARE(b2.vertical, QStringLiteral("center"));
        // An empty cell where row 1 crosses a formatted column carries both.
        QCOMPARE(sheet.type(1, 3), XlsxCell::Type::Blank);
        QVERIFY(sheet.cell(1, 3).style.bold);
        QCOMPARE(sheet.cell(1, 3).style.horizontal, QStringLiteral("right"));
        QCOMPARE(sheet.cell(2, 71).style.numberFormat, QStringLiteral("@"));
        QCOMPARE(sheet.cell(2, 71).type, XlsxCell::Type::Text);

        // Columns: own widths and formats, the rest at the whole sheet's, with no overlaps.
        // The file keeps the width with the cell padding of 5 pixels, in 1/256 of a digit.
        QCOMPARE(sheet.column(1)->width, std::floor((6 * 7 + 5) / 7.0 * 256) / 256);
        QCOMPARE(sheet.column(2)->style.horizontal, QStringLiteral("left"));
        QCOMPARE(sheet.column(4)->style.horizontal, QStringLiteral("center"));
        // Columns 4 and 5000 have no width of their own, so both must fall back to the sheet's
        // width of 5.
        QCOMPARE(sheet.column(4)->width, sheet.column(5000)->width);
        QCOMPARE(sheet.column(71)->style.numberFormat, QStringLiteral("@"));
        // The column entries must reach column 16384, so no column is left outside the whole-sheet
        // format.
        QVERIFY(sheet.column(16384).has_value());
        // Each span must start after the previous one ends, so the spans are sorted and never
        // overlap.
        for (int i = 1; i < sheet.columns.size(); ++i)
            QVERIFY(sheet.columns[i].min > sheet.columns[i - 1].max);
    }

    void bordersAndMergedRows()
    {
        Workbook book;
        Sheet *ledger = book.addSheet(QStringLiteral("Ledger"));
        // Borders on the whole sheet must reach both a written cell and an untouched column,
        // checked here with column 9.
        ledger->formatAll(CellFormat().withBorders(BorderLine::Thin));
        ledger->setText(2, 2, QStringLiteral("R1"));

        Sheet *list = book.addSheet(QStringLiteral("List"));
        list->formatAll(CellFormat().withTextFormat());
        const CellRange heading = *CellRange::fromAddress(QStringLiteral("A2:E2"));
        // merge returns true when it accepts the range.
        QVERIFY(list->merge(heading));
        // The range format spans the merged cells, so E2, the last of them, must carry both the
        // range's centre alignment and the sheet's text format.
        list->formatRange(heading, CellFormat().withBold().withHorizontal(HAlign::Centre));
        list->setText(2, 1, QStringLiteral("College Code and Name: 001 - X, "));

        Sheet *paste = book.addSheet(QStringLiteral("C001"));
        // Only A1:A3 is formatted, so A3 must exist as a blank bordered cell, while B1 has no
        // border and column 2 gets no column entry.
        paste->formatRange(*CellRange::fromAddress(QStringLiteral("A1:A3")), CellFormat().withBorders(BorderLine::Thin));
        paste->setText(1, 1, QStringLiteral("Affix Photo Here"));

        const XlsxReader read = roundTrip(book);
        const XlsxSheet &l = *read.sheet(QStringLiteral("Ledger"));
        for (const XlsxStyle &style : {l.cell(2, 2).style, l.column(9)->style})
            QCOMPARE(QStringList({style.left, style.top, style.right, style.bottom}),
                     QStringList({"thin", "thin", "thin", "thin"}));

        const XlsxSheet &c = *read.sheet(QStringLiteral("List"));
        QCOMPARE(c.merges, QStringList{QStringLiteral("A2:E2")});
        QCOMPARE(c.text(2, 1), QStringLiteral("College Code and Name: 001 - X, "));
        QVERIFY(c.cell(2, 1).style.bold);
        QCOMPARE(c.cell(2, 5).style.horizontal, QStringLiteral("center"));
        QCOMPARE(c.cell(2, 5).style.numberFormat, QStringLiteral("@"));

        const XlsxSheet &p = *read.sheet(QStringLiteral("C001"));
        QCOMPARE(p.cell(3, 1).type, XlsxCell::Type::Blank);
        QCOMPARE(p.cell(3, 1).style.bottom, QStringLiteral("thin"));
        QVERIFY(p.cell(1, 2).style.left.isEmpty());
        QVERIFY(!p.column(2).has_value());
    }

    void picturesPlacedInCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("dotsPerMeter");
        // Dots per meter are dpi / 0.0254: 2835 is about 72 dpi, 11811 about 300 dpi, and 3780
        // about 96 dpi.
        QTest::newRow("jpeg at 72 dpi") << QStringLiteral("R1.jpg") << 2835;
        QTest::newRow("large jpeg at 300 dpi") << QStringLiteral("R2.JPG") << 11811;
        QTest::newRow("bmp") << QStringLiteral("R3.bmp") << 3780;
        QTest::newRow("png with alpha") << QStringLiteral("R4.png") << 3780;
    }
    void picturesPlacedInCells()
    {
        QFETCH(QString, file);
        QFETCH(int, dotsPerMeter);
        QTemporaryDir dir;
        const bool large = file.startsWith(QStringLiteral("R2"));
        // The R2 row uses a 2400 by 3600 picture and the others 150 by 200; only the .png row gets
        // an alpha channel.
        QImage image(large ? 2400 : 150, large ? 3600 : 200,
                     file.endsWith(QStringLiteral(".png")) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QString path = dir.filePath(file);
        QVERIFY(image.save(path));

        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("Ledger"));
        sheet->setAllRowHeights(100);
        PictureOptions options;
        // The size is asked for in points, 0.8 × 72 = 57.6 wide and 1.2 × 72 = 86.4 high, and
        // every row must come back at that size whatever the file's own dpi.
        options.widthPoints = 0.8 * 72;
        options.heightPoints = 1.2 * 72;
        options.offsetXPoints = 5;
        options.offsetYPoints = 5;
        QString error;
        QVERIFY2(sheet->placePicture(2, 8, path, options, &error), qPrintable(error));
        // For the large picture, the bytes the sheet stores must stay under 200,000.
        if (large)
            QVERIFY(sheet->pictures().front().data.size() < 200'000);

        const XlsxReader read = roundTrip(book);
        const XlsxSheet &s = *read.sheet(QStringLiteral("Ledger"));
        QCOMPARE(s.pictures.size(), 1);
        const XlsxPicture &p = s.pictures.front();
        QCOMPARE(p.row, 2);
        QCOMPARE(p.column, 8);
        QCOMPARE(p.anchor, QStringLiteral("twoCellAnchor"));
        QCOMPARE(p.toRow, 2); // inside its 100-point row
        QCOMPARE(p.toColumn, 9); // 62.6 points from the left of a 48-point column
        QVERIFY(p.editAs.isEmpty()); // moves and sizes with its cells
        QCOMPARE(p.description, file);
        // 9525 EMU is one pixel at 96 dpi (914400 per inch / 96), the tolerance allowed on each
        // size and offset.
        const double onePixel = 9525;
        QVERIFY2(qAbs(p.widthEmu - 57.6 * XlsxPicture::EmuPerPoint) <= onePixel, qPrintable(QString::number(p.widthEmu)));
        QVERIFY2(qAbs(p.heightEmu - 86.4 * XlsxPicture::EmuPerPoint) <= onePixel, qPrintable(QString::number(p.heightEmu)));
        QVERIFY(qAbs(p.offsetXEmu - 5 * XlsxPicture::EmuPerPoint) <= onePixel);
        QVERIFY(qAbs(p.offsetYEmu - 5 * XlsxPicture::EmuPerPoint) <= onePixel);
    }

    void unreadablePictureIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("R1.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("S"));
        QString error;
        // A file whose content is not a picture is refused, with its name in the error; a missing
        // file is refused too, and neither adds a picture.
        QVERIFY(!sheet->placePicture(2, 8, path, {}, &error));
        QVERIFY(error.contains(QStringLiteral("R1.jpg")));
        QVERIFY(!sheet->placePicture(2, 8, dir.filePath(QStringLiteral("missing.jpg")), {}, &error));
        QVERIFY(sheet->pictures().empty());
    }

    void pageSetUp_data()
    {
        QTest::addColumn<PageSetup>("page");
        // Each expected entry is key=value; an empty value after = requires the attribute to be
        // absent or empty in the file.
        QTest::addColumn<QStringList>("expected");

        PageSetup depository;
        depository.setTitleRows(1, 1);
        depository.header.left = QStringLiteral("&D");
        depository.footer.centre = QStringLiteral("&P");
        depository.setMargins(0.25, 0.25, 0.5, 0.5);
        depository.headerMargin = 0.25;
        depository.footerMargin = 0.25;
        depository.printGridlines = true;
        depository.centreHorizontally = true;
        depository.orientation = Orientation::Landscape;
        depository.paper = Paper::A4;
        // Scale 100 is expected not to be written (scale=), and neither are the untouched vertical
        // centring, headings and fit-to-page.
        depository.scale = 100;
        QTest::newRow("depository, A4 landscape")
            << depository
            << QStringList{"paperSize=9",        "orientation=landscape", "scale=",
                           "left=0.25",          "right=0.25",            "top=0.5",
                           "bottom=0.5",         "header=0.25",           "footer=0.25",
                           "gridLines=1",        "horizontalCentered=1",  "verticalCentered=",
                           "headings=",          "fitToPage=",            "oddHeader=&L&D",
                           "oddFooter=&C&P",     "printTitles=Data!$1:$1"};

        PageSetup ledger;
        // HeaderFooter::literal doubles the & in the title so it prints as a character instead of
        // starting a code, which is why the expected text has A && B.
        ledger.header.centre = QStringLiteral("&\"-,Bold\"&16") + HeaderFooter::literal(QStringLiteral("A & B UNIVERSITY"))
            + QStringLiteral("&\"-,Regular\"&11\n&\"-,Bold\"&14 FIRST Convocation (12/12/2026)");
        ledger.footer.centre = QStringLiteral("&P / &N");
        ledger.headerMargin = 0.25;
        ledger.footerMargin = 0.25;
        ledger.setTitleRows(1, 1);
        ledger.printGridlines = true;
        ledger.paper = Paper::A3;
        ledger.centreHorizontally = true;
        // The bottom margin is left unset, yet the file is expected to hold 0.75 for it.
        ledger.topMargin = 1;
        ledger.leftMargin = 2;
        ledger.rightMargin = 0.25;
        ledger.orientation = Orientation::Landscape;
        QTest::newRow("ledger, A3 landscape")
            << ledger
            << QStringList{"paperSize=8",
                           "orientation=landscape",
                           "left=2",
                           "right=0.25",
                           "top=1",
                           "bottom=0.75",
                           "oddHeader=&C&\"-,Bold\"&16A && B UNIVERSITY&\"-,Regular\"&11\n&\"-,Bold\"&14 FIRST "
                           "Convocation (12/12/2026)",
                           "oddFooter=&C&P / &N"};

        PageSetup paste;
        // The three footer parts fill left, centre and right, written as &L, &C and &R in that
        // order.
        paste.footer = {QStringLiteral("&D"), QStringLiteral("&P of &N"), QStringLiteral("&T")};
        paste.header.centre = QStringLiteral("&\"-,Bold\"&18UNIVERSITY\n&14Road, Town\n&14 C001 - College, Town");
        paste.centreHorizontally = true;
        paste.paper = Paper::A4;
        paste.setMargins(0.25, 0.25, 1.0, 0.8);
        paste.headerMargin = 0.25;
        paste.footerMargin = 0.5;
        // Scale 85 must be written; gridlines and title rows are left unset here, so gridLines and
        // printTitles are expected empty.
        paste.scale = 85;
        QTest::newRow("photo paste, print scale")
            << paste
            << QStringList{"paperSize=9", "orientation=portrait", "scale=85", "bottom=0.8", "footer=0.5", "gridLines=",
                           "oddFooter=&L&D&C&P of &N&R&T", "printTitles="};

        PageSetup fitted;
        // Fitting to one page across and 0 down must write fitToPage=1 and fitToHeight=0, leave
        // fitToWidth out, and drop the scale of 50.
        fitted.fitPagesWide = 1;
        fitted.fitPagesTall = 0;
        fitted.scale = 50;
        QTest::newRow("fit to one page across")
            << fitted << QStringList{"fitToPage=1", "fitToWidth=", "fitToHeight=0", "scale="};
    }
    void pageSetUp()
    {
        QFETCH(PageSetup, page);
        QFETCH(QStringList, expected);
        Workbook book;
        Sheet *sheet = book.addSheet(QStringLiteral("Data"));
        sheet->setText(1, 1, QStringLiteral("Sl.No."));
        // pageSetup() is assigned through, so the row's whole setup replaces the sheet's.
        sheet->pageSetup() = page;
        const XlsxReader read = roundTrip(book);
        const XlsxSheet &s = *read.sheet(QStringLiteral("Data"));
        // Each of the reader's attribute hashes is merged into one, so an expected key is found
        // wherever it was written; a missing key reads as an empty string, which is what entries
        // like scale= expect.
        QHash<QString, QString> found;
        found.insert(s.pageSetup);
        found.insert(s.pageMargins);
        found.insert(s.printOptions);
        found.insert(s.fitToPage);
        found.insert(QStringLiteral("oddHeader"), s.header);
        found.insert(QStringLiteral("oddFooter"), s.footer);
        found.insert(QStringLiteral("printTitles"), s.printTitles);
        for (const QString &pair : expected) {
            // Section 1 with no end index takes everything after the first '=', so a value that
            // contains '=' stays whole.
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            QVERIFY2(found.value(key) == value, qPrintable(QStringLiteral("%1: %2, expected %3").arg(key, found.value(key), value)));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no sheet") << QStringLiteral("none") << QStringLiteral("at least one sheet");
        QTest::newRow("header too long") << QStringLiteral("header") << QStringLiteral("header");
        QTest::newRow("cell outside the sheet") << QStringLiteral("cell") << QStringLiteral("outside the sheet");
        QTest::newRow("text too long") << QStringLiteral("text") << QStringLiteral("cell A1");
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Workbook book;
        // The none row writes a workbook with no sheet at all.
        if (kind != QStringLiteral("none")) {
            Sheet *sheet = book.addSheet(QStringLiteral("S"));
            if (kind == QStringLiteral("header"))
                sheet->pageSetup().header.centre = QString(300, QLatin1Char('x'));
            else if (kind == QStringLiteral("cell"))
                sheet->setNumber(CellRange::MaxRow + 1, 1, 1);
            else
                sheet->setText(1, 1, QString(40000, QLatin1Char('x')));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("refused.xlsx"));
        QString error;
        QVERIFY(!WorkbookWriter::write(book, path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refused write must leave nothing at the target path.
        QVERIFY(!QFile::exists(path));
    }

    void savedUnderANewNameAndOpened()
    {
        TestDataFolder home;
        RecordingOpener opener;
        Workbook book;
        book.addSheet(QStringLiteral("HEAD"))->setText(1, 1, QStringLiteral("BatchNo"));
        const QDateTime when(QDate(2026, 12, 12), QTime(14, 15, 30));

        // The variable's old value, and whether it was set at all, are kept so they can be
        // restored; setting it to 1 stops the first save from opening its file.
        const QByteArray noOpen = qgetenv("DQX_NO_OPEN");
        const bool wasSet = qEnvironmentVariableIsSet("DQX_NO_OPEN");
        qputenv("DQX_NO_OPEN", "1");
        const SavedWorkbook first = WorkbookFiles::saveAndOpen(book, QStringLiteral("CDSL upload"), when);
        QVERIFY2(first.ok(), qPrintable(first.error));
        QCOMPARE(first.path, home.file(QStringLiteral("Workbooks/CDSL upload 2026-12-12 14-15-30.xlsx")));
        QVERIFY(!first.opened);
        QVERIFY(opener.opened.isEmpty());

        qunsetenv("DQX_NO_OPEN");
        const SavedWorkbook second = WorkbookFiles::saveAndOpen(book, QStringLiteral("../CDSL/upload"), when);
        // The variable is restored before the checks, because a failing QVERIFY returns early and
        // would otherwise leave it changed for the rest of the run.
        if (wasSet)
            qputenv("DQX_NO_OPEN", noOpen);
        QVERIFY(second.opened);
        QCOMPARE(opener.opened, QStringList{second.path});
        // A name made from data stays a plain name inside the folder.
        QCOMPARE(second.path, home.file(QStringLiteral("Workbooks/Workbook._CDSL_upload 2026-12-12 14-15-30.xlsx")));

        // The same name and time as the first save must add " (2)" rather than overwrite the first
        // file.
        const SavedWorkbook third = WorkbookFiles::saveAndOpen(book, QStringLiteral("CDSL upload"), when);
        QCOMPARE(third.path, home.file(QStringLiteral("Workbooks/CDSL upload 2026-12-12 14-15-30 (2).xlsx")));
        XlsxReader read;
        // Reading the third file back shows it is a complete workbook, not just a name that was
        // chosen.
        QVERIFY(read.open(third.path));
        QCOMPARE(read.sheet(QStringLiteral("HEAD"))->text(1, 1), QStringLiteral("BatchNo"));
    }
};

QTEST_MAIN(tst_WorkbookWriter)
#include "tst_WorkbookWriter.moc"
