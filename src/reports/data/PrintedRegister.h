#pragma once

#include "RangeListReports.h"
#include "core/reports/ReportOutcome.h"

#include <QDate>
#include <QStringList>
#include <functional>

// The printed-certificate register's selection: print days from..to (both included), a degree
// range and a college range as the boxes hold them.
struct PrintedSelection
{
    QString convoCode;
    QString convoName;
    QDate fromDate;
    QDate toDate;
    CodeRanges ranges;
};

// The active candidates printed in the range, grouped by certificate date (45 lines a page).
ReportOutcome writeDatewiseList(const ReportTarget &target, const PrintedSelection &selection);

// Certificates printed in the day range per convocation of MASCONVO, over every convocation and
// college; the degree range as typed. announce runs once rows exist, before the file is written.
ReportOutcome writeConvocationSummary(const ReportTarget &target, const PrintedSelection &selection,
                                      const std::function<void()> &announce);

// The 120-column ledger of the convocation, a page per degree: the certificates printed in the
// day range, or with printedOnly false every active candidate of the ranges.
ReportOutcome writeConvocationLedger(const ReportTarget &target, const PrintedSelection &selection, bool printedOnly);

// A run that does not write a text report: how many rows it handled, or why it stopped.
struct RegisterRunResult
{
    ReportOutcome outcome; // Written when the run went to its end
    int count = 0;
    QString path;          // the file written (CSV)
    QStringList notFound;  // register numbers the online table does not hold
    bool connectionFailed = false; // the online database could not be reached (already said)
};

// The printed certificates as CSV/CERTDETddmmyyyy.csv of the data folder (the day given), eight
// fields a line, no heading, CR LF; fields with a comma, quote or line break are quoted. The
// file is written only when there are rows; the folder is created.
RegisterRunResult exportPrintedCsv(const ReportTarget &target, const PrintedSelection &selection, const QString &dataFolder,
                                   const QDate &today);

// Writes each printed certificate's number and date into its row of the online table dcstud.
// feePaidOnly keeps to candidates with a CONVOFEE row. openOnline opens gOnlineConn (after a
// selection with rows); the connection is closed at the end, also after a failure.
RegisterRunResult updateOnlineCertificates(const ReportTarget &target, const PrintedSelection &selection,
                                           bool feePaidOnly, const std::function<bool()> &openOnline);
