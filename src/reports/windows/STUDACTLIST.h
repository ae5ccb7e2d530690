#pragma once

#include "CodeRangeForm.h"

// The activated-student list with the photo scan: every candidate of the range is looked for in
// Photos first, and the list can keep to active candidates or to those still without a photo.
class STUDACTLIST : public CodeRangeForm
{
    Q_OBJECT

public:
    explicit STUDACTLIST(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Activated Student List . . ."); }

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

private:
    void Gen_Report_Data();
};
