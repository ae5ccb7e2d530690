/*
 * Turns a Workbook into an .xlsx file through libxlsxwriter. write validates every sheet, creates
 * the C workbook and, for each sheet, calls writeSheet, which writes in a fixed order: columns,
 * rows, merges, cells, row/column crossings, pictures, page set-up, selection and ignored errors.
 * A single Run shares state across all of these steps. It caches lxw_format pointers by CellFormat
 * key and keeps UTF-8 copies of texts handed to the library alive until workbook_close. It also
 * records the first error message. If any error was recorded, the file is removed after closing.
 */
#include "WorkbookWriter.h"

#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cmath>
#include <list>
#include <set>

namespace {
// These are the sizes used when a column or row has none of its own: width in character units,
// height in points.
constexpr double DefaultColumnWidth = 8.43;
constexpr double DefaultRowHeight = 15.0;
// 96 pixels per inch over 72 points per inch, so 1 point is about 1.333 pixels.
constexpr double PixelsPerPoint = 96.0 / 72.0;

uint8_t alignment(HAlign align)
{
    switch (align) {
    case HAlign::Left:
        return LXW_ALIGN_LEFT;
    case HAlign::Centre:
        return LXW_ALIGN_CENTER;
    case HAlign::Right:
        return LXW_ALIGN_RIGHT;
    case HAlign::General:
        break;
    }
    // General sets no horizontal alignment, which leaves alignment to the value's type.
    return LXW_ALIGN_NONE;
}

uint8_t alignment(VAlign align)
{
    switch (align) {
    case VAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Centre:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Bottom:
        break;
    }
    // Bottom is the vertical default; format() never calls this for Bottom.
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

uint8_t borderStyle(BorderLine line)
{
    switch (line) {
    case BorderLine::Thin:
        return LXW_BORDER_THIN;
    case BorderLine::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderLine::Thick:
        return LXW_BORDER_THICK;
    case BorderLine::None:
        break;
    }
    return LXW_BORDER_NONE;
}

// The file format reads "_xHHHH_" in a text as an escaped character; such a text written by the
// user keeps its underscore escaped so it reads back as written.
QString escapeText(const QString &text)
{
    // The lookahead replaces only the underscore: "_x0041_" becomes "_x005F_x0041_".
    static const QRegularExpression lookalike(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    // This is a quick exit for the common case; without "_x" no lookalike can match.
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString escaped = text;
    return escaped.replace(lookalike, QStringLiteral("_x005F_"));
}

// One run of libxlsxwriter: the C workbook, its formats and the texts it must keep until closed.
class Run
{
public:
    explicit Run(lxw_workbook *book) : m_book(book) {}

    lxw_format *format(const CellFormat &cellFormat)
    {
        // An empty CellFormat maps to nullptr, meaning the library's default format.
        if (cellFormat.isEmpty())
            return nullptr;
        const QString key = cellFormat.key();
        // Each distinct key gets one lxw_format. QHash::value returns nullptr for an absent key,
        // which sends the lookup on to create a new format.
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *f = workbook_add_format(m_book);
        // Text settings go through keep(), so their UTF-8 bytes live until the workbook is closed.
        if (cellFormat.fontName)
            format_set_font_name(f, keep(*cellFormat.fontName));
        if (cellFormat.fontSize)
            format_set_font_size(f, *cellFormat.fontSize);
        if (cellFormat.bold.value_or(false))
            format_set_bold(f);
        // General and Bottom are skipped because they are already the defaults.
        if (cellFormat.horizontal && *cellFormat.horizontal != HAlign::General)
            format_set_align(f, alignment(*cellFormat.horizontal));
        // format_set_align is called once for each axis, so the horizontal and vertical settings
        // combine on the same format.
        if (cellFormat.vertical && *cellFormat.vertical != VAlign::Bottom)
            format_set_align(f, alignment(*cellFormat.vertical));
        if (cellFormat.wrap.value_or(false))
            format_set_text_wrap(f);
        if (cellFormat.numberFormat)
            format_set_num_format(f, keep(*cellFormat.numberFormat));
        if (cellFormat.left)
            format_set_left(f, borderStyle(*cellFormat.left));
        if (cellFormat.top)
            format_set_top(f, borderStyle(*cellFormat.top));
        if (cellFormat.right)
            format_set_right(f, borderStyle(*cellFormat.right));
        if (cellFormat.bottom)
            format_set_bottom(f, borderStyle(*cellFormat.bottom));
        m_formats.insert(key, f);
        return f;
    }

    // Most cells take their column's format: one look-up per column of a sheet.
    lxw_format *columnFormat(const Sheet &sheet, int column)
    {
        // The cache belongs to one sheet at a time. Sheets are written one after another, so a
        // change of sheet address clears it.
        if (&sheet != m_columnsOf) {
            m_columnFormats.clear();
            m_columnsOf = &sheet;
        }
        auto it = m_columnFormats.find(column);
        if (it == m_columnFormats.end())
            it = m_columnFormats.insert(column, format(sheet.columnFormat(column)));
        return *it;
    }

    // UTF-8 text that lives until the workbook is closed.
    const char *keep(const QString &text)
    {
        // std::list never moves existing elements when new ones are added, so every pointer
        // returned earlier stays valid.
        m_texts.push_back(text.toUtf8());
        return m_texts.back().constData();
    }

    // Records the first failure; true while none happened.
    bool check(lxw_error result, const QString &what)
    {
        // Only the first failure is kept. After any failure, check returns false, even for a call
        // that itself succeeded.
        if (result != LXW_NO_ERROR && m_error.isEmpty())
            m_error = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(result)));
        return m_error.isEmpty();
    }
    QString error() const { return m_error; }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
    const Sheet *m_columnsOf = nullptr;
    QHash<int, lxw_format *> m_columnFormats;
    std::list<QByteArray> m_texts;
    QString m_error;
};

void writeCell(Run &run, lxw_worksheet *ws, const Sheet &sheet, int row, int column, const Cell &cell)
{
    // Cells that take their column's format share the per-column cache. All other cells go through
    // the key cache with their combined format.
    lxw_format *f = sheet.takesColumnFormat(row, column) ? run.columnFormat(sheet, column)
                                                         : run.format(sheet.cellFormat(row, column));
    // Sheet rows and columns start at 1 and the library's start at 0, so row 1, column 1 becomes
    // (0, 0).
    const auto r = lxw_row_t(row - 1);
    const auto c = lxw_col_t(column - 1);
    lxw_error result = LXW_NO_ERROR;
    switch (cell.type) {
    case Cell::Type::Text:
        // The library copies cell texts into its table of strings.
        result = worksheet_write_string(ws, r, c, escapeText(cell.text).toUtf8().constData(), f);
        break;
    case Cell::Type::Number:
        result = worksheet_write_number(ws, r, c, cell.number, f);
        break;
    case Cell::Type::Empty:
        // An empty cell with no format is not written at all.
        if (f)
            result = worksheet_write_blank(ws, r, c, f);
        break;
    }
    if (result != LXW_NO_ERROR)
        run.check(result, QStringLiteral("Sheet \"%1\", cell %2").arg(sheet.name(), CellRange::cell(row, column).address()));
}

// Columns in runs of equal width and format, so the file holds no overlapping column entries.
void writeColumns(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    // std::set sorts the columns and removes duplicates, so each column that has its own format or
    // width is visited once, in ascending order.
    std::set<int> own;
    for (int column : sheet.formattedColumns())
        own.insert(column);
    for (int column : sheet.sizedColumns())
        own.insert(column);

    struct Look
    {
        std::optional<double> width;
        CellFormat format;
        bool operator==(const Look &) const = default;
    };
    // This is the look of a column with nothing of its own: the sheet's default width and the
    // whole-sheet format.
    const Look plain{sheet.defaultColumnWidth(), sheet.sheetFormat()};

    // Adjacent columns that look the same become one entry.
    int pendingFirst = 0;
    int pendingLast = 0;
    Look pending;
    auto flush = [&] {
        // pendingFirst 0 means no run is pending, since columns start at 1. A run with no width
        // and an empty format is not written.
        if (pendingFirst == 0 || (!pending.width && pending.format.isEmpty()))
            return;
        run.check(worksheet_set_column(ws, lxw_col_t(pendingFirst - 1), lxw_col_t(pendingLast - 1),
                                       pending.width.value_or(DefaultColumnWidth), run.format(pending.format)),
                  QStringLiteral("Sheet \"%1\", columns").arg(sheet.name()));
    };
    auto add = [&](int first, int last, const Look &look) {
        // For example, if own is {3, 4} and both columns have the same look: (1,2 plain) is
        // pending, (3,3) flushes it, (4,4) extends the run to 3..4, and (5,Max plain) flushes
        // 3..4.
        if (pendingFirst != 0 && pendingLast + 1 == first && look == pending) {
            pendingLast = last;
            return;
        }
        flush();
        pendingFirst = first;
        pendingLast = last;
        pending = look;
    };
    int column = 1;
    for (int ownColumn : own) {
        if (column < ownColumn)
            add(column, ownColumn - 1, plain);
        add(ownColumn, ownColumn, Look{sheet.columnWidth(ownColumn), sheet.columnFormat(ownColumn)});
        column = ownColumn + 1;
    }
    // The gap after the last own column runs up to CellRange::MaxColumn.
    if (column <= CellRange::MaxColumn)
        add(column, CellRange::MaxColumn, plain);
    flush();
}

// The library places pictures by the heights of rows it was told about, and takes rows it was
// not told about as 15 points high whatever the sheet's height for all rows: so every row a
// picture spans is told.
std::set<int> rowsUnderPictures(const Sheet &sheet)
{
    std::set<int> rows;
    for (const PlacedPicture &picture : sheet.pictures()) {
        // Without an explicit height, the pixel height is converted: 60 px / 1.333 = 45 points.
        const double height = picture.options.heightPoints > 0 ? picture.options.heightPoints
                                                               : picture.pixels.height() / PixelsPerPoint;
        // covered starts below zero by the vertical offset, so an offset picture reaches further
        // down. For example, with height 45, offset 0 and 15-point rows, rows r to r+3 are told
        // (covered 0, 15, 30, 45), and the loop stops at 60.
        double covered = -picture.options.offsetYPoints;
        for (int row = picture.row; row <= CellRange::MaxRow && covered <= height; ++row) {
            rows.insert(row);
            covered += sheet.rowHeight(row).value_or(DefaultRowHeight);
        }
    }
    return rows;
}

void writeRows(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    std::set<int> rows = rowsUnderPictures(sheet);
    for (int row : sheet.formattedRows())
        rows.insert(row);
    for (int row : sheet.sizedRows())
        rows.insert(row);
    for (int row : rows) {
        // Rows told only because of a picture get no format, only their height (or the default).
        lxw_format *f = sheet.hasRowFormat(row) ? run.format(sheet.rowFormat(row)) : nullptr;
        const double height = sheet.rowHeight(row).value_or(DefaultRowHeight);
        run.check(worksheet_set_row(ws, lxw_row_t(row - 1), height, f),
                  QStringLiteral("Sheet \"%1\", row %2").arg(sheet.name()).arg(row));
    }
}

// Where a formatted row crosses a formatted column, the file would show the row's format alone;
// an empty cell there carries the two combined in the order they were made.
void writeCrossings(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    // The formatted columns are fetched once and reused for every formatted row.
    const std::vector<int> columns = sheet.formattedColumns();
    for (int row : sheet.formattedRows()) {
        const CellFormat rowFormat = sheet.rowFormat(row);
        for (int column : columns) {
            const CellFormat combined = sheet.cellFormat(row, column);
            // Only empty cells need a blank here, and only where the combined format differs from
            // the row's own.
            if (combined != rowFormat && sheet.cell(row, column).type == Cell::Type::Empty)
                run.check(worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(column - 1), run.format(combined)),
                          QStringLiteral("Sheet \"%1\", row %2").arg(sheet.name()).arg(row));
        }
    }
}

void writeMerges(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    for (const CellRange &range : sheet.merges()) {
        // The range is merged with empty text in the first cell's format. Every cell of the range
        // is then written again through writeCell with its own value and format.
        run.check(worksheet_merge_range(ws, lxw_row_t(range.firstRow - 1), lxw_col_t(range.firstColumn - 1),
                                        lxw_row_t(range.lastRow - 1), lxw_col_t(range.lastColumn - 1), "",
                                        run.format(sheet.cellFormat(range.firstRow, range.firstColumn))),
                  QStringLiteral("Sheet \"%1\", merged cells %2").arg(sheet.name(), range.address()));
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                writeCell(run, ws, sheet, row, column, sheet.cell(row, column));
    }
}

void writePictures(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    for (const PlacedPicture &picture : sheet.pictures()) {
        lxw_image_options options{};
        // Point offsets are rounded to whole pixels: 3 points becomes 4 px.
        options.x_offset = int32_t(std::lround(picture.options.offsetXPoints * PixelsPerPoint));
        options.y_offset = int32_t(std::lround(picture.options.offsetYPoints * PixelsPerPoint));
        // The scale is the wanted size over the image's pixel size. For example, 150 points on a
        // 100 px wide image gives 150 × 1.333 / 100 = 2.0.
        options.x_scale = picture.options.widthPoints > 0
            ? picture.options.widthPoints * PixelsPerPoint / picture.pixels.width() : 1.0;
        options.y_scale = picture.options.heightPoints > 0
            ? picture.options.heightPoints * PixelsPerPoint / picture.pixels.height() : 1.0;
        // The placement value is passed through to object_position unchanged.
        options.object_position = uint8_t(picture.options.placement);
        // The description field is not const, so const_cast is used; keep() holds the text until
        // close.
        options.description = const_cast<char *>(run.keep(picture.description));
        run.check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(picture.row - 1), lxw_col_t(picture.column - 1),
                                                    reinterpret_cast<const unsigned char *>(picture.data.constData()),
                                                    size_t(picture.data.size()), &options),
                  QStringLiteral("Sheet \"%1\", picture %2").arg(sheet.name(), picture.description));
    }
}

void writePageSetup(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    const PageSetup &page = sheet.pageSetup();
    const QString where = QStringLiteral("Sheet \"%1\", page set-up").arg(sheet.name());
    if (page.paper != Paper::Default)
        worksheet_set_paper(ws, uint8_t(page.paper));
    if (page.orientation == Orientation::Landscape)
        worksheet_set_landscape(ws);
    // Once any margin is set, all four are passed, with each unset side given as -1.
    if (page.leftMargin || page.rightMargin || page.topMargin || page.bottomMargin)
        worksheet_set_margins(ws, page.leftMargin.value_or(-1), page.rightMargin.value_or(-1),
                              page.topMargin.value_or(-1), page.bottomMargin.value_or(-1));
    // A header or footer is written only when it has text or a margin.
    auto headerFooter = [&](const HeaderFooter &text, const std::optional<double> &margin, bool header) {
        const QString code = text.code();
        if (code.isEmpty() && !margin)
            return;
        // A code longer than MaxLength is recorded as a length error and not handed to the
        // library.
        if (code.size() > HeaderFooter::MaxLength) {
            run.check(LXW_ERROR_255_STRING_LENGTH_EXCEEDED, where + (header ? QStringLiteral(", header")
                                                                               : QStringLiteral(", footer")));
            return;
        }
        lxw_header_footer_options options{};
        // A margin of 0.3 is used when only the text was given.
        options.margin = margin.value_or(0.3);
        const char *utf8 = run.keep(code);
        run.check(header ? worksheet_set_header_opt(ws, utf8, &options) : worksheet_set_footer_opt(ws, utf8, &options),
                  where);
    };
    headerFooter(page.header, page.headerMargin, true);
    headerFooter(page.footer, page.footerMargin, false);
    if (page.titleFirstRow > 0)
        run.check(worksheet_repeat_rows(ws, lxw_row_t(page.titleFirstRow - 1),
                                        lxw_row_t(std::max(page.titleFirstRow, page.titleLastRow) - 1)),
                  where);
    if (page.titleFirstColumn > 0)
        run.check(worksheet_repeat_columns(ws, lxw_col_t(page.titleFirstColumn - 1),
                                           lxw_col_t(std::max(page.titleFirstColumn, page.titleLastColumn) - 1)),
                  where);
    if (page.printGridlines)
        worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
    if (page.printHeadings)
        worksheet_print_row_col_headers(ws);
    if (page.centreHorizontally)
        worksheet_center_horizontally(ws);
    if (page.centreVertically)
        worksheet_center_vertically(ws);
    // Fitting to pages takes precedence over scale. The scale is clamped to 10..400, so 500
    // becomes 400, and 100 is not written.
    if (page.fitsToPages())
        worksheet_fit_to_pages(ws, uint16_t(page.fitPagesWide), uint16_t(page.fitPagesTall));
    else if (page.scale != 100)
        worksheet_set_print_scale(ws, uint16_t(std::clamp(page.scale, 10, 400)));
}

void writeSheet(Run &run, lxw_worksheet *ws, const Sheet &sheet)
{
    if (const auto height = sheet.defaultRowHeight())
        worksheet_set_default_row(ws, *height, LXW_FALSE);
    // Columns and rows are written before any cell. Row heights are told before pictures are
    // placed, since the library positions pictures by the row heights it knows.
    writeColumns(run, ws, sheet);
    writeRows(run, ws, sheet);
    writeMerges(run, ws, sheet);
    sheet.forEachCell([&](int row, int column, const Cell &cell) { writeCell(run, ws, sheet, row, column, cell); });
    writeCrossings(run, ws, sheet);
    writePictures(run, ws, sheet);
    writePageSetup(run, ws, sheet);
    if (const auto selection = sheet.selection())
        worksheet_set_selection(ws, lxw_row_t(selection->firstRow - 1), lxw_col_t(selection->firstColumn - 1),
                                lxw_row_t(selection->lastRow - 1), lxw_col_t(selection->lastColumn - 1));
    // Register numbers, years and codes are text on purpose: no "number stored as text" marks.
    run.check(worksheet_ignore_errors(ws, LXW_IGNORE_NUMBER_STORED_AS_TEXT, "A1:XFD1048576"),
              QStringLiteral("Sheet \"%1\"").arg(sheet.name()));
}

bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

bool WorkbookWriter::write(const Workbook &workbook, const QString &path, QString *error)
{
    // Empty workbooks and sheets that report their own error are refused before any file is
    // created.
    if (workbook.sheetCount() == 0)
        return refuse(error, QStringLiteral("A workbook needs at least one sheet"));
    for (int i = 0; i < workbook.sheetCount(); ++i)
        if (const QString problem = workbook.sheetAt(i)->error(); !problem.isEmpty())
            return refuse(error, problem);

    // encodeName converts the path to the local file-system encoding.
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook_options options{};
    // Zip64 is enabled so large workbooks can still be written.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        return refuse(error, QStringLiteral("The workbook %1 cannot be created").arg(path));

    Run run(book);
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const Sheet &sheet = *workbook.sheetAt(i);
        lxw_worksheet *ws = workbook_add_worksheet(book, run.keep(sheet.name()));
        if (!ws) {
            // A sheet the library refuses stops the loop; workbook_close below still runs.
            run.check(LXW_ERROR_PARAMETER_VALIDATION, QStringLiteral("Sheet \"%1\"").arg(sheet.name()));
            break;
        }
        writeSheet(run, ws, sheet);
        // Only the sheet returned by activeSheet() is marked active.
        if (&sheet == workbook.activeSheet())
            worksheet_activate(ws);
    }
    // workbook_close is called even after an earlier error, so the library finishes with the file
    // before it is removed below.
    const lxw_error closed = workbook_close(book);
    run.check(closed, QStringLiteral("Workbook %1").arg(path));
    if (!run.error().isEmpty()) {
        // The removal ensures that no partial file is left when any step failed.
        QFile::remove(path);
        return refuse(error, run.error());
    }
    return true;
}
