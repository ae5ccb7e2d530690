#pragma once

#include "documents/sheets/data/PhotoPasteDocument.h"
#include "reports/windows/CodeRangeForm.h"

// The photo-paste window: the signed-in user's candidates by degree, college and register-number
// range; "preview" builds the photo-paste sheet, as a workbook for institution "027" and as a
// document for every other. Its three options start ticked and are independent: "&Fresh only"
// leaves out candidates already placed on a sheet, "&Update" marks those placed, "&Active only"
// takes active candidates only.
class PHOTOPASTE : public CodeRangeForm
{
    Q_OBJECT

public:
    explicit PHOTOPASTE(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Photo Paste Format . . ."); }

    PhotoPasteSelection selection() const;

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

protected:
    void activateSelection() override;

private:
    void Gen_Report_Data();
    void Gen_Report_Data_Excel();
    SheetInstitution institution() const;
    // "No records found" (focus on From Degree) or the failure; true when the sheet was built.
    bool sheetBuilt(const ReportOutcome &outcome);
    // "&Update": marks the active candidates the sheet placed.
    void markIfAsked(const QList<CandidateKey> &placedActive);
    void showError(const QString &number, const QString &description);
};
