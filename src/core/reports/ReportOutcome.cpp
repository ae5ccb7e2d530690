#include "ReportOutcome.h"

#include "ReportWriter.h"
#include "platform/db/Sql.h"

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
    if (target.onMessage)
        writer.setMessageHandler(target.onMessage);
    if (writer.open(target.path))
        return true;
    outcome = ReportOutcome::failed(fileErrorNumber, writer.errorString());
    return false;
}

ReportOutcome closeReport(ReportWriter &writer, const ReportOutcome &outcome)
{
    if (!writer.close() && outcome.written())
        return ReportOutcome::failed(fileErrorNumber, writer.errorString());
    return outcome;
}
