/*
 * Base of the report windows. It reads the menu-given Tag from a dynamic property and enables the
 * member's commands on the first activation. Each activation clears the report-file flags and name
 * before running the member's activateSelection.
 */
#include "ReportForm.h"

#include "core/session/CommandHost.h"
#include "core/session/CommandTarget.h"

#include <QVariant>

ReportForm::ReportForm(QWidget *parent)
    : ChildFormShell(Family::Report, parent)
{
}

QString ReportForm::Tag() const
{
    return property(CommandTarget::tagProperty).toString();
}

QStringList ReportForm::firstCommands() const
{
    return {QStringLiteral("preview"), QStringLiteral("spool"), QStringLiteral("exit")};
}

void ReportForm::setFirstPattern()
{
    // Without a command host the first activation enables nothing.
    CommandHost *h = host();
    if (!h)
        return;
    h->SetMode(QStringLiteral("X"));
    for (const QString &word : firstCommands())
        h->setCommandEnabled(word, true);
}

void ReportForm::SetFocusOrder()
{
    // The shell calls this last in every activation.
    KeepReportFile = false;
    ReportFileNamed = false;
    setReportFile(QString());
    activateSelection();
}
