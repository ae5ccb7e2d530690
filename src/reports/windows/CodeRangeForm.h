#pragma once

#include "core/forms/ReportForm.h"
#include "reports/data/RangeListReports.h"

class QCheckBox;
class QGridLayout;

// The register windows over a degree range (text(0) - text(3)) and a college range
// (text(1) - text(2)), Enter and Down moving in that order. Leaving a first box with a code of
// zeros only makes its range every code ("0000" to "ZZZZ"); any other text is copied, as typed,
// into its second box.
class CodeRangeForm : public ReportForm
{
    Q_OBJECT

public:
    CodeRanges ranges() const;

protected:
    explicit CodeRangeForm(QWidget *parent = nullptr);

    // The two rows of boxes; the window adds its options to the returned grid from row 2 on.
    QGridLayout *buildRanges();
    void activateSelection() override;
};
