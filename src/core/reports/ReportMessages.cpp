#include "ReportMessages.h"

#include "platform/dialogs/MsgBox.h"

void showReportMessage(const QString &text)
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Message"));
}

void showReportError(const QString &number, const QString &description)
{
    MsgBox(QStringLiteral("Error Message  : Err No. %1  %2").arg(number, description));
}

void showNoRecordsForRange()
{
    MsgBox(QStringLiteral("No records found for the range"), MsgButtons::Ok, MsgIcon::Exclamation);
}
