#pragma once

#include "core/reports/ReportOutcome.h"

#include <QString>

// The student-list window's selection, as typed.
struct StudentListSelection
{
    QString convoCode;
    QString convoName;
    QString degree;      // text(0)
    QString fromCollege; // text(1)
    QString toCollege;   // text(2)
    bool printedOnly = false; // chk(0)
    bool activeOnly = false;  // chk(3), read by the workbooks
};

// The candidates of one degree in a college range, college by college (45 lines a page).
ReportOutcome writeStudentList(const ReportTarget &target, const StudentListSelection &selection);
// One line per degree of the college range: eligible, printed and pending certificates, with
// totals (50 lines a page).
ReportOutcome writeDegreeSummary(const ReportTarget &target, const StudentListSelection &selection);
