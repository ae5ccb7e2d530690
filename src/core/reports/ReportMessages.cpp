/*
 * Shows the message boxes of report runs: notices, failures in the Sql runtime error format, and
 * the warning for an empty range.
 */
#include "ReportMessages.h"

#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

void showReportMessage(const QString &text)
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Message"));
}

void showReportError(const QString &number, const QString &description)
{
    MsgBox(Sql::runtimeErrorMessage(number, description));
}

void showNoRecordsForRange()
{
    MsgBox(QStringLiteral("No records found for the range"), MsgButtons::Ok, MsgIcon::Exclamation);
}
