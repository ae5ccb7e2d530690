/*
 * Holds a sheet's cells in a map of rows, each a map of columns. Format steps sit in sheet, row,
 * column and cell lists, and each call stamps its steps with one number from a shared counter. A
 * cell's format gathers every list that covers it and applies the patches in counter order, so the
 * later call wins whichever list holds it. Cells with neither a value nor steps are removed, so
 * the map holds only what writers must emit. Only the first failure is kept, and column formats
 * are cached until the counter moves.
 */
#include "Sheet.h"

#include "platform/workbook/ColumnFit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {
// Larger ranges than this are refused: every cell of a bounded range is kept.
constexpr qint64 MaxRangeCells = 1'000'000;
// Pictures keep at most this resolution at their placed size; more only makes the file larger.
constexpr double MaxPictureDpi = 300.0;
constexpr int ScreenDpi = 96;
// 96 dots per inch divided by 0.0254 metres per inch is about 3779.5, rounded to whole dots.
constexpr int DotsPerMeterAt96Dpi = 3780;
} // namespace

QString Cell::displayText() const
{
    switch (type) {
    case Type::Text:
        return text;
    case Type::Number:
        // Fifteen significant digits drop trailing zeros, so 2.50 shows as "2.5".
        return QString::number(number, 'g', 15);
    case Type::Empty:
        break;
    }
    return {};
}

// Later failures are ignored, so the message names the first step that went wrong.
void Sheet::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("Sheet \"%1\": %2").arg(m_name, error);
}

bool Sheet::checkCell(int row, int column, const char *what)
{
    if (row >= 1 && row <= CellRange::MaxRow && column >= 1 && column <= CellRange::MaxColumn)
        return true;
    fail(QStringLiteral("%1 outside the sheet (row %2, column %3)").arg(QLatin1String(what)).arg(row).arg(column));
    return false;
}

// Creates the entry when missing; callers that may leave it bare call dropIfBare() afterwards.
Sheet::Entry &Sheet::entry(int row, int column)
{
    return m_cells[row][column];
}

const Sheet::Entry *Sheet::findEntry(int row, int column) const
{
    const auto r = m_cells.find(row);
    if (r == m_cells.end())
        return nullptr;
    const auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

// Also removes a row left with no columns, which keeps lastRow() correct when it reads the map's
// last key.
void Sheet::dropIfBare(int row, int column)
{
    const auto r = m_cells.find(row);
    if (r == m_cells.end())
        return;
    const auto c = r->second.find(column);
    if (c != r->second.end() && c->second.cell.type == Cell::Type::Empty && c->second.steps.empty()) {
        r->second.erase(c);
        if (r->second.empty())
            m_cells.erase(r);
    }
}

void Sheet::setText(int row, int column, const QString &text)
{
    if (!checkCell(row, column, "text"))
        return;
    Entry &e = entry(row, column);
    // Only the value is reset; the entry's format steps stay. An empty text leaves the cell Empty,
    // and the cell is kept only if it has steps.
    e.cell = Cell();
    if (!text.isEmpty()) {
        e.cell.type = Cell::Type::Text;
        e.cell.text = text;
    }
    dropIfBare(row, column);
}

void Sheet::setNumber(int row, int column, double value)
{
    if (!checkCell(row, column, "number"))
        return;
    Entry &e = entry(row, column);
    e.cell = Cell();
    // NaN or infinity leaves the cell empty and records an error.
    if (std::isfinite(value)) {
        e.cell.type = Cell::Type::Number;
        e.cell.number = value;
    } else {
        fail(QStringLiteral("%1 is not a number the sheet can hold").arg(CellRange::cell(row, column).address()));
    }
    dropIfBare(row, column);
}

void Sheet::setKannadaText(int row, int column, const QString &glyphs, const QString &fontName, double fontSize)
{
    // The font step goes on the cell's own entry, so the cell stays in the map even when glyphs is
    // empty.
    formatCell(row, column, CellFormat().withFont(fontName, fontSize));
    setText(row, column, glyphs);
}

Cell Sheet::cell(int row, int column) const
{
    const Entry *e = findEntry(row, column);
    return e ? e->cell : Cell();
}

int Sheet::lastRow() const
{
    // Rows are the outer map's keys in ascending order, and empty rows are removed, so the last
    // key is the highest row in use.
    return m_cells.empty() ? 0 : m_cells.rbegin()->first;
}

int Sheet::lastColumn() const
{
    int last = 0;
    for (const auto &[row, columns] : m_cells)
        if (!columns.empty())
            last = std::max(last, columns.rbegin()->first);
    return last;
}

void Sheet::formatAll(const CellFormat &patch)
{
    // One counter for every list, so steps from different lists can be ordered against each other.
    m_sheetSteps.push_back({m_nextSequence++, patch});
}

void Sheet::formatRows(int first, int last, const CellFormat &patch)
{
    if (!checkCell(first, 1, "row format") || !checkCell(last, 1, "row format"))
        return;
    // Rows from 1 to the last row are the whole sheet, which is kept as one step instead of one
    // per row.
    if (first == 1 && last == CellRange::MaxRow)
        return formatAll(patch);
    // Every row of one call shares a sequence number, so all of them fold at the same point in the
    // order.
    const quint64 sequence = m_nextSequence++;
    for (int row = first; row <= last; ++row)
        m_rowSteps[row].push_back({sequence, patch});
}

void Sheet::formatColumns(int first, int last, const CellFormat &patch)
{
    if (!checkCell(1, first, "column format") || !checkCell(1, last, "column format"))
        return;
    if (first == 1 && last == CellRange::MaxColumn)
        return formatAll(patch);
    const quint64 sequence = m_nextSequence++;
    for (int column = first; column <= last; ++column)
        m_columnSteps[column].push_back({sequence, patch});
}

void Sheet::formatRange(const CellRange &range, const CellFormat &patch)
{
    if (!range.isValid())
        return fail(QStringLiteral("format of an invalid range"));
    // A range of full height becomes column steps and one of full width becomes row steps. The
    // whole sheet reaches formatAll() through formatColumns().
    if (range.firstRow == 1 && range.lastRow == CellRange::MaxRow)
        return formatColumns(range.firstColumn, range.lastColumn, patch);
    if (range.firstColumn == 1 && range.lastColumn == CellRange::MaxColumn)
        return formatRows(range.firstRow, range.lastRow, patch);
    // Example: 1000 rows by 1001 columns make 1,001,000 cells and are refused.
    if (range.cellCount() > MaxRangeCells)
        return fail(QStringLiteral("range %1 is too large to format cell by cell").arg(range.address()));
    const quint64 sequence = m_nextSequence++;
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            entry(row, column).steps.push_back({sequence, patch});
}

CellFormat Sheet::fold(std::initializer_list<const std::vector<Step> *> lists) const
{
    std::vector<const Step *> steps;
    for (const auto *list : lists)
        if (list)
            for (const Step &step : *list)
                steps.push_back(&step);
    // Each list is in call order, but the lists interleave, so the gathered steps are sorted by
    // their numbers.
    std::sort(steps.begin(), steps.end(), [](const Step *a, const Step *b) { return a->sequence < b->sequence; });
    CellFormat format;
    for (const Step *step : steps)
        format.apply(step->patch);
    return format;
}

namespace {
template <typename Map>
const std::vector<typename Map::mapped_type::value_type> *stepsOf(const Map &map, int key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

bool Sheet::takesColumnFormat(int row, int column) const
{
    // A row step or a step of the cell's own needs a full fold; otherwise the sheet and column
    // steps alone decide the format.
    if (m_rowSteps.count(row))
        return false;
    const Entry *e = findEntry(row, column);
    return !e || e->steps.empty();
}

const CellFormat &Sheet::cachedColumnFormat(int column) const
{
    // Each new step moves m_nextSequence, so a mismatch means the cached folds may be stale and
    // are all dropped.
    if (m_columnFormatCacheAt != m_nextSequence) {
        m_columnFormatCache.clear();
        m_columnFormatCacheAt = m_nextSequence;
    }
    auto it = m_columnFormatCache.find(column);
    if (it == m_columnFormatCache.end())
        it = m_columnFormatCache.emplace(column, columnFormat(column)).first;
    return it->second;
}

CellFormat Sheet::cellFormat(int row, int column) const
{
    // Example: a cell in row 5 with no row steps and no steps of its own returns its column's
    // cached fold.
    if (takesColumnFormat(row, column))
        return cachedColumnFormat(column);
    const Entry *e = findEntry(row, column);
    return fold({&m_sheetSteps, stepsOf(m_rowSteps, row), stepsOf(m_columnSteps, column), e ? &e->steps : nullptr});
}

CellFormat Sheet::rowFormat(int row) const
{
    return fold({&m_sheetSteps, stepsOf(m_rowSteps, row)});
}

CellFormat Sheet::sheetFormat() const
{
    return fold({&m_sheetSteps});
}

CellFormat Sheet::columnFormat(int column) const
{
    return fold({&m_sheetSteps, stepsOf(m_columnSteps, column)});
}

void Sheet::setAllRowHeights(double points)
{
    m_defaultRowHeight = points;
    // Heights set earlier for single rows are forgotten, so every row falls back to the new
    // default.
    m_rowHeights.clear();
}

void Sheet::setRowHeight(int row, double points)
{
    if (checkCell(row, 1, "row height"))
        m_rowHeights[row] = points;
}

void Sheet::setAllColumnWidths(double characters)
{
    m_defaultColumnWidth = characters;
    m_columnWidths.clear();
}

void Sheet::setColumnWidth(int column, double characters)
{
    if (checkCell(1, column, "column width"))
        m_columnWidths[column] = characters;
}

void Sheet::setColumnWidths(int first, int last, double characters)
{
    for (int column = first; column <= last; ++column)
        setColumnWidth(column, characters);
}

std::optional<double> Sheet::rowHeight(int row) const
{
    const auto it = m_rowHeights.find(row);
    // A row without a height of its own gets the default, which may itself be unset.
    return it == m_rowHeights.end() ? m_defaultRowHeight : std::optional<double>(it->second);
}

std::optional<double> Sheet::columnWidth(int column) const
{
    const auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? m_defaultColumnWidth : std::optional<double>(it->second);
}

void Sheet::fitColumns(int first, int last)
{
    // Zero stands for the last column that holds a value or a format.
    if (last == 0)
        last = lastColumn();
    std::map<int, double> widest;
    ColumnFit fit;
    // Only cells with an entry are visited, so a column without values never enters widest and
    // keeps its width.
    forEachCell([&](int row, int column, const Cell &cell) {
        if (column < first || column > last || cell.type == Cell::Type::Empty)
            return;
        // Each cell is checked against every merge in turn.
        const bool merged = std::any_of(m_merges.begin(), m_merges.end(),
                                        [&](const CellRange &range) { return range.contains(row, column); });
        if (merged)
            return;
        // cellFormat() includes row, column and sheet steps, so fonts set on whole columns are
        // measured too.
        const double width = fit.width(cell.displayText(), cellFormat(row, column));
        double &best = widest[column];
        best = std::max(best, width);
    });
    for (const auto &[column, width] : widest)
        m_columnWidths[column] = width;
}

bool Sheet::merge(const CellRange &range)
{
    // Single cells, invalid ranges and ranges over the cell limit are refused; so is a range
    // overlapping an earlier merge.
    if (!range.isValid() || range.cellCount() < 2 || range.cellCount() > MaxRangeCells)
        return false;
    for (const CellRange &other : m_merges)
        if (other.intersects(range))
            return false;
    m_merges.push_back(range);
    return true;
}

bool Sheet::placePicture(int row, int column, const QString &path, const PictureOptions &options, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!checkCell(row, column, "picture"))
        return refuse(m_error);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(QStringLiteral("The picture %1 cannot be read: %2").arg(path, reader.errorString()));

    // A picture stretched to a fixed size needs no more pixels than a good print of that size.
    if (options.widthPoints > 0 && options.heightPoints > 0) {
        // Example: 144 points wide is 2 inches, so at most 600 pixels; a 2400-pixel-wide image is
        // scaled down to 600.
        const int maxWidth = int(std::ceil(options.widthPoints / PageSetup::pointsPerInch * MaxPictureDpi));
        const int maxHeight = int(std::ceil(options.heightPoints / PageSetup::pointsPerInch * MaxPictureDpi));
        // Each side is capped on its own and the aspect ratio is ignored, since the shown size is
        // fixed in both directions anyway.
        if (image.width() > maxWidth || image.height() > maxHeight)
            image = image.scaled(std::min(image.width(), maxWidth), std::min(image.height(), maxHeight),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // At 96 dots per inch the picture's size in the file is its pixel size at screen resolution.
    image.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(DotsPerMeterAt96Dpi);

    PlacedPicture picture;
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    // Pictures with an alpha channel are saved as PNG, which keeps transparency; others are saved
    // as JPEG at quality 92.
    const bool saved = image.hasAlphaChannel() ? image.save(&buffer, "PNG") : image.save(&buffer, "JPEG", 92);
    if (!saved)
        return refuse(QStringLiteral("The picture %1 cannot be prepared for the workbook").arg(path));
    picture.row = row;
    picture.column = column;
    // The size after any scaling, which is what the encoded data holds.
    picture.pixels = image.size();
    picture.description = QFileInfo(path).fileName();
    picture.options = options;
    m_pictures.push_back(std::move(picture));
    return true;
}

namespace {
template <typename Map>
std::vector<int> keysOf(const Map &map)
{
    std::vector<int> keys;
    keys.reserve(map.size());
    // The maps are ordered, so the keys come out ascending.
    for (const auto &item : map)
        keys.push_back(item.first);
    return keys;
}
} // namespace

std::vector<int> Sheet::formattedRows() const
{
    return keysOf(m_rowSteps);
}

std::vector<int> Sheet::formattedColumns() const
{
    return keysOf(m_columnSteps);
}

std::vector<int> Sheet::sizedRows() const
{
    return keysOf(m_rowHeights);
}

std::vector<int> Sheet::sizedColumns() const
{
    return keysOf(m_columnWidths);
}
