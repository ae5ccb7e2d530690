/*
 * Builds the activated-student window on the code-range grid and writes its list through
 * runPreview. The Photos share must be reachable before a run, because the report checks every
 * candidate of the range for a photo. A range with no candidates gets its own message instead of
 * the usual outcome handling.
 */
#include "STUDACTLIST.h"

#include "RegisterLookups.h"
#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

STUDACTLIST::STUDACTLIST(QWidget *parent)
    : CodeRangeForm(parent)
{
    setObjectName(QStringLiteral("STUDACTLIST"));
    setWindowTitle(caption());
    QGridLayout *grid = buildRanges();
    // "Pending" comes first in the Tab order and stands below "Active".
    grid->addWidget(addCheck(0, QStringLiteral("&Pending Photos Only"), QString(), frame(0)), 3, 1, 1, 3);
    grid->addWidget(addCheck(1, QStringLiteral("&Active Only"), QString(), frame(0)), 2, 1, 1, 3);

    // Only From Degree gets a degree look-up; To Degree has none, and no box fills a description
    // (-1).
    setLookup(0, -1, [this] {
        return Lookup{QStringLiteral("degree"), RegisterLookups::degreeFields(),
                      QStringLiteral("fdegree in (select fdegree from convo where convo.fconvocode = ?)"),
                      {session().gConvoCode}};
    });
    // From College lists colleges with candidates anywhere in the typed degree range. The
    // parameters are From Degree, To Degree and the convocation code, all untrimmed.
    setLookup(1, -1, [this] {
        return Lookup{QStringLiteral("college"), RegisterLookups::collegeFields(),
                      QStringLiteral("fcollcode in (select fcollcode from convo where fdegree between ? and ? and "
                                     "convo.fconvocode = ?)"),
                      {text(0)->text(), text(3)->text(), session().gConvoCode}};
    });
    // To College instead follows the exact From Degree and active rows only, so its list can be
    // shorter than the From College list.
    setLookup(2, -1, [this] {
        return Lookup{QStringLiteral("college"), RegisterLookups::collegeFields(),
                      QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and factive = 'T' "
                                     "and convo.fconvocode = ?)"),
                      {text(0)->text(), session().gConvoCode}};
    });
    ApplyAppearance(this);
}

void STUDACTLIST::VPSproc(const QString &operation)
{
    runPreview(operation, [this] { Gen_Report_Data(); });
}

void STUDACTLIST::Gen_Report_Data()
{
    // The scan stores every candidate's photo flag: a share that is gone would mark them all missing.
    const std::optional<QString> photos = sharedOrRefuse(QStringLiteral("Photos"));
    // An unreachable share ends the run before any query, with no report written.
    if (!photos)
        return;
    ActivatedListSelection s;
    s.convoCode = session().gConvoCode;
    s.convoName = session().gConvoName;
    s.ranges = ranges();
    s.activeOnly = chk(1)->isChecked();
    s.pendingOnly = chk(0)->isChecked();
    s.photoFolder = *photos;
    const ActivatedListResult result = writeActivatedList(reportTarget(), s);
    // ReportWritten is cleared and finishReport is skipped, so this case gets only its own
    // message, titled for the photo pending list.
    if (result.noCandidates) {
        ReportWritten = false;
        MsgBox(QStringLiteral("No Records Found"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("Photo pending list"));
        text(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    finishReport(result.outcome, text(0));
}
