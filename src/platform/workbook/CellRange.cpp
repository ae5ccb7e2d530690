/*
 * Converts between A1-style addresses and CellRange values, and answers questions about ranges.
 * fromAddress splits the address on ":" and parses each end into a column, a row, or both. Ends
 * that give only columns make a whole-column range, ends that give only rows make a whole-row
 * range, and full cells make a rectangle. address writes a range back the same way, recognising
 * whole columns and rows by their full extent.
 */
#include "CellRange.h"

#include <QRegularExpression>

// Bijective base 26: 1 is A, 26 is Z, 27 is AA. For 28, the first digit is 1 ("B") and the column
// becomes 1 ("A"), giving "AB". Zero or less gives an empty text.
QString columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QLatin1Char(char('A' + digit)));
        column = (column - 1) / 26;
    }
    return letters;
}

int columnNumber(const QString &letters)
{
    // More than three letters, a non-letter, or a number past MaxColumn gives 0. For example, "ab"
    // is 1*26+2 = 28.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        number = number * 26 + (u - u'A' + 1);
    }
    return number <= CellRange::MaxColumn ? number : 0;
}

namespace {
// One end of an address: column letters, row digits, or both.
struct AddressPart
{
    int row = 0;
    int column = 0;
};

std::optional<AddressPart> parsePart(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{0,3})\\$?([0-9]{0,7})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // The pattern also matches an empty string, so empty text is refused separately; a lone "$" is
    // refused below.
    if (!match.hasMatch() || text.isEmpty())
        return std::nullopt;
    AddressPart part;
    if (!match.captured(1).isEmpty()) {
        part.column = columnNumber(match.captured(1));
        if (part.column == 0)
            return std::nullopt;
    }
    if (!match.captured(2).isEmpty()) {
        part.row = match.captured(2).toInt();
        if (part.row < 1 || part.row > CellRange::MaxRow)
            return std::nullopt;
    }
    if (part.row == 0 && part.column == 0)
        return std::nullopt;
    return part;
}
} // namespace

std::optional<CellRange> CellRange::fromAddress(const QString &address)
{
    // A single address gives one end, which serves as both first and last.
    const QStringList ends = address.trimmed().split(QLatin1Char(':'));
    if (ends.size() > 2)
        return std::nullopt;
    const auto first = parsePart(ends.first());
    const auto last = parsePart(ends.last());
    if (!first || !last)
        return std::nullopt;
    const bool firstWhole = first->row == 0 || first->column == 0;
    const bool lastWhole = last->row == 0 || last->column == 0;
    // Both ends must be whole rows or columns, or both must be cells. A lone "A" or "5" is
    // refused; "A:A" or "5:5" is accepted.
    if (firstWhole != lastWhole || (ends.size() == 1 && firstWhole))
        return std::nullopt;
    CellRange range;
    if (first->row == 0 && last->row == 0) {
        range = columns(first->column, last->column);
    } else if (first->column == 0 && last->column == 0) {
        range = rows(first->row, last->row);
    } else if (first->row && first->column && last->row && last->column) {
        // Ends are taken as given, so "C3:A1" stays reversed and fails isValid below.
        range = {first->row, first->column, last->row, last->column};
    } else {
        return std::nullopt;
    }
    if (!range.isValid())
        return std::nullopt;
    return range;
}

QString CellRange::address() const
{
    // This test comes first, so the whole sheet prints in column form, "A:" plus the last column's
    // letters.
    if (firstRow == 1 && lastRow == MaxRow)
        return columnLetters(firstColumn) + QLatin1Char(':') + columnLetters(lastColumn);
    if (firstColumn == 1 && lastColumn == MaxColumn)
        return QString::number(firstRow) + QLatin1Char(':') + QString::number(lastRow);
    const QString first = columnLetters(firstColumn) + QString::number(firstRow);
    if (firstRow == lastRow && firstColumn == lastColumn)
        return first;
    return first + QLatin1Char(':') + columnLetters(lastColumn) + QString::number(lastRow);
}

bool CellRange::isValid() const
{
    return firstRow >= 1 && firstColumn >= 1 && lastRow <= MaxRow && lastColumn <= MaxColumn && firstRow <= lastRow
        && firstColumn <= lastColumn;
}

bool CellRange::contains(int row, int column) const
{
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
}

bool CellRange::intersects(const CellRange &other) const
{
    return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
        && other.firstColumn <= lastColumn;
}

qint64 CellRange::cellCount() const
{
    // Both factors are widened before multiplying, so the product is formed in 64 bits.
    return qint64(lastRow - firstRow + 1) * qint64(lastColumn - firstColumn + 1);
}
