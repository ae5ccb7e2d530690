#pragma once

#include <QSqlError>
#include <QVariantList>
#include <QString>
#include <functional>

class QSqlQuery;
class ReportWriter;
class Session;

// How a text report run ended: written to its end, nothing selected, or stopped by a failure
// (with the number and description its message shows).
struct ReportOutcome
{
    enum class Kind { Written, Empty, Failed };

    Kind kind = Kind::Failed;
    QString errorNumber;
    QString errorText;

    bool written() const { return kind == Kind::Written; }

    static ReportOutcome done() { return {Kind::Written, {}, {}}; }
    static ReportOutcome nothingSelected() { return {Kind::Empty, {}, {}}; }
    static ReportOutcome failed(const QString &number, const QString &text) { return {Kind::Failed, number, text}; }
    static ReportOutcome failed(const QSqlError &error);
};

// Where a text generator writes: the session (connection, institution heading), the report
// file, what the page heading does with a failure it reports and where progress texts go.
struct ReportTarget
{
    Session &session;
    QString path;
    std::function<void(const QString &)> onMessage;
    std::function<void(const QString &)> onStatus;

    void status(const QString &text) const
    {
        if (onStatus)
            onStatus(text);
    }
};

// Opens the writer on the target's file with its message handler; false with the failure in
// outcome when the file cannot be opened.
bool openReport(ReportWriter &writer, const ReportTarget &target, ReportOutcome &outcome);
// Closes the file; a report whose writing failed on the way ends as a failure.
ReportOutcome closeReport(ReportWriter &writer, const ReportOutcome &outcome);

// Runs a report's statement and reads its first row; false, with the failure or "nothing
// selected" in outcome, when there is none.
bool selectFirstRow(QSqlQuery &query, const QString &sql, const QVariantList &values, ReportOutcome &outcome);
// After the last row: a failure to read the rows ends the report as failed; else writeEnding
// writes the closing lines and the report is done. The file is closed either way.
ReportOutcome finishRows(ReportWriter &writer, const QSqlQuery &query, const std::function<void()> &writeEnding);
