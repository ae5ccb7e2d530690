#pragma once

#include "core/forms/ReportForm.h"
#include "reports/data/StudentListReport.h"

struct WorkbookRunResult;

// The student-list window: a degree and a college range of the signed-in convocation; its
// options choose the list, the degree-wise summary or a workbook.
class STUDLIST : public ReportForm
{
    Q_OBJECT

public:
    explicit STUDLIST(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Student List . . ."); }

    // The selection as the boxes hold it now.
    StudentListSelection selection() const;

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

protected:
    void activateSelection() override;

private:
    void buildFields();
    bool leaveDegree();
    bool leaveFromCollege();
    void Gen_Report_Data();
    void Gen_Report_Data_Sum();
    void Gen_Report_Data_Xls();
    void Gen_Report_Data_Xls_Convo();
    void Gen_Report_Data_Xls_Ledger();
    void finishWorkbook(const WorkbookRunResult &result);
};
