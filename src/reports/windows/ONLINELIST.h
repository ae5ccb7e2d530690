#pragma once

#include "CodeRangeForm.h"

// The fee-paid candidates of every convocation, optionally only those not yet activated.
class ONLINELIST : public CodeRangeForm
{
    Q_OBJECT

public:
    explicit ONLINELIST(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Downloaded List . . ."); }

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

private:
    void Gen_Report_Data();
};
