#pragma once

#include "DateRangeForm.h"

// The register of cancelled certificates by day of cancellation.
class CERTCANLIST : public DateRangeForm
{
    Q_OBJECT

public:
    explicit CERTCANLIST(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Datewise Certificates Cancelled List . . ."); }

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

protected:
    Lookup degreeLookup() const override;
    Lookup collegeLookup() const override;

private:
    void Gen_Report_Data();
};
