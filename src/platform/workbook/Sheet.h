#pragma once

#include "platform/workbook/CellFormat.h"
#include "platform/workbook/CellRange.h"
#include "platform/workbook/PageSetup.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// What a cell holds. Text stays text even when it reads like a number (register numbers, years,
// course codes); only numbers written as numbers are numbers.
struct Cell
{
    enum class Type { Empty, Text, Number };
    Type type = Type::Empty;
    QString text;
    double number = 0;

    // The value as the sheet shows it (numbers without trailing zeros).
    QString displayText() const;
};

// How a picture follows its cells when rows and columns are resized.
enum class PicturePlacement { MoveAndSize = 1, MoveOnly = 2, Free = 3 };

struct PictureOptions
{
    // Size on the sheet in points; 0 keeps the picture's own size at 96 dots per inch.
    double widthPoints = 0;
    double heightPoints = 0;
    // Distance from the cell's top-left corner, in points.
    double offsetXPoints = 0;
    double offsetYPoints = 0;
    PicturePlacement placement = PicturePlacement::MoveAndSize;
};

// A picture as it goes into the file: re-encoded at 96 dots per inch, so the size asked for is
// the size shown whatever the source file's resolution.
struct PlacedPicture
{
    int row = 1;
    int column = 1;
    QByteArray data;
    QSize pixels;
    QString description;
    PictureOptions options;
};

// One worksheet of a Workbook. Formats are steps applied in call order: each names the cells it
// covers (the whole sheet, rows, columns, a range) and the fields it sets, as "select, then set"
// does in a spreadsheet program; a cell's format is every step that covers it, oldest first.
class Sheet
{
public:
    QString name() const { return m_name; }

    // Cells. An empty text leaves the cell empty (its format stays).
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    // Text in a legacy Kannada font: the 8-bit glyph codes, one character per byte (U+0000-U+00FF),
    // written as they are so the font shows its glyphs; the cell gets the font and size.
    void setKannadaText(int row, int column, const QString &glyphs, const QString &fontName, double fontSize);
    Cell cell(int row, int column) const;
    // Highest row and column that hold a value or a format of their own (0 when none).
    int lastRow() const;
    int lastColumn() const;

    // Format steps.
    void formatAll(const CellFormat &patch);
    void formatRows(int first, int last, const CellFormat &patch);
    void formatRow(int row, const CellFormat &patch) { formatRows(row, row, patch); }
    void formatColumns(int first, int last, const CellFormat &patch);
    void formatColumn(int column, const CellFormat &patch) { formatColumns(column, column, patch); }
    // A bounded range: its cells become part of the sheet even while empty (borders, merged rows).
    void formatRange(const CellRange &range, const CellFormat &patch);
    void formatCell(int row, int column, const CellFormat &patch) { formatRange(CellRange::cell(row, column), patch); }
    // The format a cell shows: every step that covers it, oldest first.
    CellFormat cellFormat(int row, int column) const;
    // The format of a row's or a column's empty cells (whole-sheet steps and its own).
    CellFormat rowFormat(int row) const;
    CellFormat columnFormat(int column) const;
    // The whole-sheet steps alone: the format of cells no row or column step covers.
    CellFormat sheetFormat() const;
    bool hasRowFormat(int row) const { return m_rowSteps.count(row) > 0; }
    // True when no row or cell step of its own covers the cell: its format is its column's.
    bool takesColumnFormat(int row, int column) const;

    // Heights in points, widths in the spreadsheet's characters. Setting all rows or all columns
    // replaces every height or width set before, as selecting the whole sheet does.
    void setAllRowHeights(double points);
    void setRowHeight(int row, double points);
    void setAllColumnWidths(double characters);
    void setColumnWidth(int column, double characters);
    void setColumnWidths(int first, int last, double characters);
    // Unset values are the program's defaults.
    std::optional<double> rowHeight(int row) const;
    std::optional<double> defaultRowHeight() const { return m_defaultRowHeight; }
    std::optional<double> columnWidth(int column) const;
    std::optional<double> defaultColumnWidth() const { return m_defaultColumnWidth; }
    // Widens or narrows the columns to their contents, measured with each cell's font; merged cells
    // are left out. Columns with no value keep their width. last 0 = the last used column.
    void fitColumns(int first = 1, int last = 0);

    // Merges a range into one cell; false when it is a single cell or overlaps another merge.
    bool merge(const CellRange &range);
    const std::vector<CellRange> &merges() const { return m_merges; }

    // Places a picture file over a cell; false (with the reason) when the file cannot be read.
    bool placePicture(int row, int column, const QString &path, const PictureOptions &options,
                      QString *error = nullptr);
    const std::vector<PlacedPicture> &pictures() const { return m_pictures; }

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }

    // The cells selected when the workbook is opened.
    void select(const CellRange &range) { m_selection = range; }
    std::optional<CellRange> selection() const { return m_selection; }

    // The first step that could not be taken (a cell outside the sheet...); saving refuses it.
    QString error() const { return m_error; }

    // For writers: every cell that holds a value or a format of its own, row by row.
    template <typename Visit>
    void forEachCell(Visit visit) const
    {
        for (const auto &[row, columns] : m_cells)
            for (const auto &[column, entry] : columns)
                visit(row, column, entry.cell);
    }
    // Rows and columns with steps of their own.
    std::vector<int> formattedRows() const;
    std::vector<int> formattedColumns() const;
    std::vector<int> sizedRows() const;
    std::vector<int> sizedColumns() const;
    bool hasSheetFormat() const { return !m_sheetSteps.empty(); }

private:
    friend class Workbook;
    explicit Sheet(const QString &name) : m_name(name) {}

    struct Step
    {
        quint64 sequence = 0;
        CellFormat patch;
    };
    struct Entry
    {
        Cell cell;
        std::vector<Step> steps;
    };

    bool checkCell(int row, int column, const char *what);
    void fail(const QString &error);
    Entry &entry(int row, int column);
    const Entry *findEntry(int row, int column) const;
    void dropIfBare(int row, int column);
    CellFormat fold(std::initializer_list<const std::vector<Step> *> lists) const;
    const CellFormat &cachedColumnFormat(int column) const;

    QString m_name;
    std::map<int, std::map<int, Entry>> m_cells;
    std::vector<Step> m_sheetSteps;
    std::map<int, std::vector<Step>> m_rowSteps;
    std::map<int, std::vector<Step>> m_columnSteps;
    quint64 m_nextSequence = 1;
    std::optional<double> m_defaultRowHeight;
    std::map<int, double> m_rowHeights;
    std::optional<double> m_defaultColumnWidth;
    std::map<int, double> m_columnWidths;
    std::vector<CellRange> m_merges;
    std::vector<PlacedPicture> m_pictures;
    PageSetup m_pageSetup;
    std::optional<CellRange> m_selection;
    QString m_error;
    // Column formats as of the step counter they were folded at.
    mutable std::map<int, CellFormat> m_columnFormatCache;
    mutable quint64 m_columnFormatCacheAt = 0;
};
