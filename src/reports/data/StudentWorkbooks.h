#pragma once

#include "StudentListReport.h"
#include "core/reports/ReportOutcome.h"

#include <QDateTime>

class Session;

// What a workbook run left: the saved file, or why none was made (nothing selected, a failure).
struct WorkbookRunResult
{
    ReportOutcome outcome;
    QString path;
    // The convocation has no MASCONVO row: the workbook was saved with its heading row alone.
    bool masterMissing = false;
};

// The candidates of the degree and college range with their English and Kannada names, one sheet
// row per register number (a second row of the same number continues to the right), saved as
// "Kannada names <degree> <stamp>.xlsx" in Workbooks/ and opened for the operator.
WorkbookRunResult writeKannadaNamesWorkbook(Session &session, const StudentListSelection &selection,
                                            const QDateTime &when = QDateTime::currentDateTime());

// Every candidate of the degree and college range, college by college under a merged heading
// row, saved as "Convocation list <degree> <stamp>.xlsx".
WorkbookRunResult writeConvocationListWorkbook(Session &session, const StudentListSelection &selection,
                                               const QDateTime &when = QDateTime::currentDateTime());

// The ledger of the degree and college range for A3 landscape paper with each candidate's
// photograph: the rank list (candidates with a rank in RANKREG) or the convocation list. The
// page header names the institution (CONTROL.FCOMPANY) and the convocation. Saved as
// "Ledger <degree> <stamp>.xlsx".
WorkbookRunResult writeLedgerWorkbook(Session &session, const StudentListSelection &selection, bool rankList,
                                      const QString &photoFolder, const QDateTime &when = QDateTime::currentDateTime());
