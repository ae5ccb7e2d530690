#pragma once

#include "core/reports/ReportOutcome.h"

#include <QDate>
#include <QString>

// A degree range and a college range as the boxes hold them.
struct CodeRanges
{
    QString fromDegree;
    QString toDegree;
    QString fromCollege;
    QString toCollege;
};

// The activated-student list: the photo scan of the range, then the list college by college.
struct ActivatedListSelection
{
    QString convoCode;
    QString convoName;
    CodeRanges ranges;
    bool activeOnly = false;  // chk(1)
    bool pendingOnly = false; // chk(0)
    QString photoFolder;
};

struct ActivatedListResult
{
    ReportOutcome outcome;
    // The range held no candidate at all (before the photo filter).
    bool noCandidates = false;
};

// Scans Photos (read once) for every candidate of the range, then stores ISEXIST '1' or '0'
// (unscanned candidates of the convocation '0') in one short transaction, then writes the list.
ActivatedListResult writeActivatedList(const ReportTarget &target, const ActivatedListSelection &selection);

// The fee-paid candidates of every convocation in the ranges, grouped by convocation.
struct OnlineListSelection
{
    CodeRanges ranges;
    bool notActiveOnly = false; // chk(1)
};
ReportOutcome writeOnlineList(const ReportTarget &target, const OnlineListSelection &selection);

// Cancelled certificates of the convocation's candidates by day of cancellation.
struct CancelledListSelection
{
    QString convoCode;
    QString convoName;
    QDate fromDate;
    QDate toDate;
    CodeRanges ranges;
};
ReportOutcome writeCancelledList(const ReportTarget &target, const CancelledListSelection &selection);
