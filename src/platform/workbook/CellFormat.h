#pragma once

#include <QString>

#include <optional>

enum class HAlign { General, Left, Centre, Right };
enum class VAlign { Bottom, Centre, Top };
enum class BorderLine { None, Thin, Medium, Thick };

// What one "select, then set" step gives its cells. Unset fields leave what the cells already
// have, so a sheet's whole-sheet, row, column and cell steps combine in the order they were made,
// as they do in a spreadsheet program.
struct CellFormat
{
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<HAlign> horizontal;
    std::optional<VAlign> vertical;
    std::optional<bool> wrap;
    // "@" keeps whatever is typed into the cell later as text.
    std::optional<QString> numberFormat;
    std::optional<BorderLine> left;
    std::optional<BorderLine> top;
    std::optional<BorderLine> right;
    std::optional<BorderLine> bottom;

    // Fields set in patch replace those here; the others stay.
    CellFormat &apply(const CellFormat &patch);
    bool isEmpty() const { return *this == CellFormat(); }
    // One text per distinct format (for caches).
    QString key() const;
    bool operator==(const CellFormat &) const = default;

    CellFormat &withFont(const QString &name, double size);
    CellFormat &withFontName(const QString &name);
    CellFormat &withFontSize(double size);
    CellFormat &withBold(bool on = true);
    CellFormat &withHorizontal(HAlign align);
    CellFormat &withVertical(VAlign align);
    CellFormat &withWrap(bool on = true);
    CellFormat &withNumberFormat(const QString &format);
    // The "@" number format.
    CellFormat &withTextFormat() { return withNumberFormat(QStringLiteral("@")); }
    // The same line on all four edges of each cell: a grid over a range.
    CellFormat &withBorders(BorderLine line);
};
