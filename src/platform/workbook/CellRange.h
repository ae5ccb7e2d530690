#pragma once

#include <QString>

#include <optional>

// A rectangle of cells. Rows and columns count from 1 as the sheets show them (A1 is row 1,
// column 1), so code reads like "Cells(row, column)".
struct CellRange
{
    static constexpr int MaxRow = 1048576;
    static constexpr int MaxColumn = 16384;

    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    static CellRange rows(int first, int last) { return {first, 1, last, MaxColumn}; }
    static CellRange columns(int first, int last) { return {1, first, MaxRow, last}; }
    static CellRange wholeSheet() { return {1, 1, MaxRow, MaxColumn}; }

    // Reads an address as the sheets write it: "B7", "A1:E1", "A:A", "BS:BS", "1:1", "$1:$1".
    static std::optional<CellRange> fromAddress(const QString &address);
    // "A1", "A1:E1", "A:A" or "1:1" for whole columns or rows.
    QString address() const;

    bool isValid() const;
    bool contains(int row, int column) const;
    bool intersects(const CellRange &other) const;
    qint64 cellCount() const;
    bool operator==(const CellRange &) const = default;
};

// Column letters of a column number: 1 -> "A", 27 -> "AA", 71 -> "BS".
QString columnLetters(int column);
// Column number of letters ("A" -> 1); 0 when they are not letters of a column.
int columnNumber(const QString &letters);
