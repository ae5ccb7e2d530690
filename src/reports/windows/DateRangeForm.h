#pragma once

#include "core/forms/ReportForm.h"
#include "reports/data/RangeListReports.h"

#include <QDate>

class QGridLayout;
struct Document;

// The register windows of certificates by day: From and To date boxes (today at every
// activation), a degree range and a college range with description boxes that the look-ups
// fill. "0" in From Degree means every degree, in From College every college; any other From
// code is copied into its To box.
class DateRangeForm : public ReportForm
{
    Q_OBJECT

public:
    CodeRanges ranges() const;
    QDate fromDate() const;
    QDate toDate() const;

protected:
    // navigation: the window's Enter/Down order (the mandatory boxes are the six range boxes).
    DateRangeForm(const QString &navigation, QWidget *parent = nullptr);

    // Builds the frame with the boxes; the window adds its options to the returned grid below
    // the row it gives.
    QGridLayout *buildRanges(bool paleYellowDescriptions, int &nextRow);
    // By default the degrees of the signed-in convocation and its colleges with candidates of
    // the typed degree range.
    virtual Lookup degreeLookup() const;
    virtual Lookup collegeLookup() const;

    void activateSelection() override;

    // Both dates real and in order before any query; false after saying which is not.
    bool datesReadable();
    // Shows a word-processor run's document left open, then "Report Generated Successfully";
    // or why there is none: "No Data found for the given for the range" (focus on From
    // Degree), the failure, a missing font.
    void finishDocument(const ReportOutcome &outcome, const Document &document);

private:
    QString m_navigation;
};
