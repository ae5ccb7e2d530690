#pragma once

#include "documents/sheets/data/AddressLabels.h"
#include "reports/windows/DateRangeForm.h"

// The address-label window: printed candidates who applied online, by print date, degree,
// college and certificate-number range, optionally only Tatkal applicants and only those who
// receive their certificate by post; "preview" builds the labels. Every box must be filled.
class ADDENV : public DateRangeForm
{
    Q_OBJECT

public:
    explicit ADDENV(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Address on Envelopes . . ."); }

    LabelSelection selection() const;

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

protected:
    // Each box in the order of the window: "<its tool tip> has to be entered".
    bool mandatoryFieldsOK() override;
    void activateSelection() override;

private:
    void Gen_Report_Data_Word();
};
