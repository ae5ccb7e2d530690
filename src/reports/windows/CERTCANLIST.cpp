/*
 * Window for the register of cancelled certificates over a date range. It builds the range boxes
 * and narrows the degree and college lookups to codes that appear in certcan. On a preview command
 * it gathers the session's convocation, the dates and the ranges for writeCancelledList.
 */
#include "CERTCANLIST.h"

#include "RegisterLookups.h"
#include "core/admin/ApplyAppearance.h"
#include "core/forms/DateBox.h"
#include "core/session/Session.h"

#include <QLineEdit>

CERTCANLIST::CERTCANLIST(QWidget *parent)
    : DateRangeForm(QStringLiteral("M0,M1,T0,T1,T2,T3"), parent)
{
    setObjectName(QStringLiteral("CERTCANLIST"));
    setWindowTitle(caption());
    int row = 0;
    buildRanges(true, row);
    ApplyAppearance(this);
}

ReportForm::Lookup CERTCANLIST::degreeLookup() const
{
    return {QStringLiteral("degree"), RegisterLookups::degreeFields(),
            QStringLiteral("fdegree in (select fdegree from certcan)"), {}};
}

ReportForm::Lookup CERTCANLIST::collegeLookup() const
{
    // College choices follow the degree range typed in boxes 0 and 1, bound in that order.
    return {QStringLiteral("college"), RegisterLookups::collegeFields(),
            QStringLiteral("fcollcode in (select fcollcode from certcan where fdegree between ? and ?)"),
            {text(0)->text(), text(1)->text()}};
}

void CERTCANLIST::VPSproc(const QString &operation)
{
    runPreview(operation, [this] { Gen_Report_Data(); });
}

void CERTCANLIST::Gen_Report_Data()
{
    // The session supplies the convocation code and name; the window supplies the dates and
    // ranges.
    CancelledListSelection s;
    s.convoCode = session().gConvoCode;
    s.convoName = session().gConvoName;
    s.fromDate = fromDate();
    s.toDate = toDate();
    s.ranges = ranges();
    finishReport(writeCancelledList(reportTarget(), s), mskdt(0));
}
