#pragma once

#include <QString>

class Workbook;

// Writes a Workbook as an .xlsx file (libxlsxwriter). Whole-sheet, row and column formats are
// combined here into the format of every written cell, since the file keeps one format per cell.
class WorkbookWriter
{
public:
    // False, with the reason, when the workbook cannot be written; no partial file is left.
    static bool write(const Workbook &workbook, const QString &path, QString *error = nullptr);
};
