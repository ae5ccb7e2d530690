/*
 * Sets up the downloaded-list window on the shared code-range grid, with a Not Active Only option.
 * Its look-ups are limited to active rows of the signed-in convocation. The text report is written
 * through runPreview.
 */
#include "ONLINELIST.h"

#include "RegisterLookups.h"
#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

ONLINELIST::ONLINELIST(QWidget *parent)
    : CodeRangeForm(parent)
{
    setObjectName(QStringLiteral("ONLINELIST"));
    setWindowTitle(caption());
    QGridLayout *grid = buildRanges();
    // Placed on grid row 2, just below the two range rows, spanning the three columns after the
    // labels.
    grid->addWidget(addCheck(1, QStringLiteral("&Not Active Only"), QString(), frame(0)), 2, 1, 1, 3);

    setLookup(0, -1, [this] {
        return Lookup{QStringLiteral("degree"), RegisterLookups::degreeFields(),
                      QStringLiteral("fdegree in (select fdegree from convo where factive = 'T' and "
                                     "convo.fconvocode = ?)"),
                      {session().gConvoCode}};
    });
    for (int box : {1, 2}) {
        // Both college boxes list only colleges of the exact From Degree text (not the degree
        // range) that have active rows. No box fills a description (-1).
        setLookup(box, -1, [this] {
            return Lookup{QStringLiteral("college"), RegisterLookups::collegeFields(),
                          QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and "
                                         "factive = 'T' and convo.fconvocode = ?)"),
                          {text(0)->text(), session().gConvoCode}};
        });
    }
    ApplyAppearance(this);
}

void ONLINELIST::VPSproc(const QString &operation)
{
    runPreview(operation, [this] { Gen_Report_Data(); });
}

void ONLINELIST::Gen_Report_Data()
{
    OnlineListSelection s;
    s.ranges = ranges();
    s.notActiveOnly = chk(1)->isChecked();
    finishReport(writeOnlineList(reportTarget(), s), text(0));
}
