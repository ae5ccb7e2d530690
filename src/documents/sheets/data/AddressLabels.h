#pragma once

#include "core/reports/ReportOutcome.h"
#include "platform/docs/DocumentModel.h"
#include "reports/data/RangeListReports.h"

#include <QDate>
#include <QSqlDatabase>

// What the address-label window selects: printed candidates of the convocation who applied
// online (a CONVOFEE row), printed on the days from..to (both included), in a degree, a college
// and a certificate-number range, restricted to the Tatkal scheme or to certificates sent by
// post when asked.
struct LabelSelection
{
    QString convoCode;
    QDate fromDate;
    QDate toDate;
    CodeRanges ranges;
    QString fromCertNo;
    QString toCertNo;
    bool tatkalOnly = false;
    bool postOnly = false;
};

// One label's text: name, the address lines that are filled, city, state, pincode, mobile, an
// empty line, register and certificate numbers, and "[Tatkal]" for that scheme.
struct LabelAddress
{
    QString name;
    QString lines[4];
    QString city;
    QString state;
    QString pincode;
    QString mobile;
    QString regNo;
    QString certNo;
    QString scheme;

    QString text() const;
};

struct LabelsResult
{
    ReportOutcome outcome;
    Document document;
    int labels = 0;
};

// The labels of the selection, ordered by college, degree and register number, two to a row of a
// table of 4-inch columns centred on an A4 page.
LabelsResult buildAddressLabels(const QSqlDatabase &db, const LabelSelection &selection);
