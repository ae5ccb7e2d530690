#pragma once

#include "depository/DepositoryStore.h"

#include <QStringList>
#include <functional>

class Sheet;
class Workbook;

// The sheets of the depository's upload workbooks, built from rows the export has read: the
// CDSL award workbook ("HEAD", "SHEET_01", "TAIL") and the NSDL sheets "Program" and "Data".
namespace DepositoryWorkbooks {

// The print layout of the sheets that carry rows: landscape A4 at full size, row 1 on every
// page, the date in the header and the page number in the footer.
void applyPrintLayout(Sheet &sheet);

// The 84 headers of the award sheet, in column order.
const QStringList &awardHeaders();

struct AwardRow
{
    DepositoryStore::Award award;
    QString pdfName; // the certificate's PDF file, whose presence admitted the row
};

// "HEAD", "SHEET_01" with one row per award (record numbers from 1), "TAIL" with their count;
// "TAIL" active.
void buildCdsl(Workbook &book, const QString &nadId, const QList<AwardRow> &rows, const QString &unitCode);

// The sheet "Program": one row per degree.
void buildProgram(Workbook &book, const QList<DepositoryStore::Degree> &degrees);

// The sheet "Data" in front of the others, one row per result, and active. imageName gives the
// name of a register number's picture, empty when it has none.
void buildData(Workbook &book, const QList<DepositoryStore::Result> &results,
               const std::function<QString(const QString &)> &imageName);

} // namespace DepositoryWorkbooks
