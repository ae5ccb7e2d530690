#pragma once

#include <QString>

// The messages of report runs, shown the same way by every report window and the preview.

// What the page heading reports (a failure to read CONTROL) while a report is written; the run
// goes on. Install it with ReportWriter::setMessageHandler.
void showReportMessage(const QString &text);
// A run or a print that failed: "Error Message  : Err No. " with the number and description.
void showReportError(const QString &number, const QString &description);
// The selection found nothing: "No records found for the range".
void showNoRecordsForRange();
