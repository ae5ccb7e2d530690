#pragma once

#include "core/reports/ReportOutcome.h"
#include "reports/data/RangeListReports.h"

#include <QDate>
#include <QString>

// What the covering-letter window selects: printed candidates of the convocation printed on the
// days from..to (both included), in a degree range and a college range.
struct CoveringSelection
{
    QString convoCode;
    QString convoName;
    // The date boxes' texts, as the register's title prints them.
    QString fromText;
    QString toText;
    QDate fromDate;
    QDate toDate;
    CodeRanges ranges;
    bool ejectEachCollege = false;
};

// The dispatch register: college by college and degree by degree, three register and
// certificate number pairs a line, college totals and the grand total; 45 pairs a page.
ReportOutcome writeDispatchRegister(const ReportTarget &target, const CoveringSelection &selection);
