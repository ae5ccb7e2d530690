#pragma once

#include "DateRangeForm.h"
#include "reports/data/PrintedRegister.h"

// The register of printed certificates: the datewise list, or one of four exclusive options
// (online update, CSV export, summary of all convocations, convocation ledger).
class CERTDATELIST : public DateRangeForm
{
    Q_OBJECT

public:
    explicit CERTDATELIST(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Datewise Certificates Printed List . . ."); }

    PrintedSelection selection() const;

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

private:
    void Gen_Report_Data();
    void Gen_Report_Data_Online();
    void Gen_Report_Data_CSV();
    void Gen_Report_Data_Count();
    void Gen_Report_Data_Ledger();
    // A run that writes no text report: its failure or empty selection.
    bool showRunProblem(const RegisterRunResult &result);
};
