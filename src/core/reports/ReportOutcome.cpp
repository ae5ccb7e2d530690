/*
 * Helpers a text generator calls in turn: openReport, selectFirstRow, its own writing of rows,
 * then finishRows. Each helper turns a failure into a ReportOutcome, so the run ends with one
 * value that says what happened.
 */
#include "ReportOutcome.h"

#include "ReportWriter.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace {
// Files have no error numbers of their own here; the description tells what failed.
const QString fileErrorNumber = QStringLiteral("0");
} // namespace

ReportOutcome ReportOutcome::failed(const QSqlError &error)
{
    return failed(Sql::errorNumber(error), Sql::errorDescription(error));
}

bool openReport(ReportWriter &writer, const ReportTarget &target, ReportOutcome &outcome)
{
    // An empty handler leaves the writer's handler as it was.
    if (target.onMessage)
        writer.setMessageHandler(target.onMessage);
    if (writer.open(target.path))
        return true;
    outcome = ReportOutcome::failed(fileErrorNumber, writer.errorString());
    return false;
}

ReportOutcome closeReport(ReportWriter &writer, const ReportOutcome &outcome)
{
    // A failed close overrides only a written report; an empty or failed outcome keeps its own
    // reason.
    if (!writer.close() && outcome.written())
        return ReportOutcome::failed(fileErrorNumber, writer.errorString());
    return outcome;
}

bool selectFirstRow(QSqlQuery &query, const QString &sql, const QVariantList &values, ReportOutcome &outcome)
{
    if (!Sql::exec(query, sql, values)) {
        outcome = ReportOutcome::failed(query.lastError());
        return false;
    }
    if (query.next())
        return true;
    // next() returning false without an error means no rows; with an error, reading the first row
    // failed.
    outcome = query.lastError().isValid() ? ReportOutcome::failed(query.lastError()) : ReportOutcome::nothingSelected();
    return false;
}

ReportOutcome finishRows(ReportWriter &writer, const QSqlQuery &query, const std::function<void()> &writeEnding)
{
    // A failed read ends the row loop just as the last row does, so only the query's error tells
    // them apart; the ending lines are then left out.
    if (query.lastError().isValid())
        return closeReport(writer, ReportOutcome::failed(query.lastError()));
    if (writeEnding)
        writeEnding();
    return closeReport(writer, ReportOutcome::done());
}
