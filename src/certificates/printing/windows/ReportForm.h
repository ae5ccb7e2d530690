#pragma once

#include "core/forms/ChildFormShell.h"

#include <QStringList>

// The family of selection windows that produce a report, a spreadsheet or certificates through
// VPSproc. Each activation clears the report-file state and then lets the member set its own
// defaults and focus lists; the first activation enables the member's own commands.
class ReportForm : public ChildFormShell
{
    Q_OBJECT

public:
    explicit ReportForm(QWidget *parent = nullptr);

    // The Tag the menu entry gave the window before showing it.
    QString Tag() const;

    bool ReportFileNamed = false;
    bool KeepReportFile = false;

protected:
    // The commands the first activation enables after disabling all fourteen.
    virtual QStringList firstCommands() const;
    // The member's part of an activation (its defaults and its SetFocusOrder).
    virtual void activateSelection() {}

    void setFirstPattern() override;
    void SetFocusOrder() override;
};
