/*
 * Runs the depository export window: a grid holds the From and To degree boxes, the From and To
 * college boxes and two radio buttons for CDSL and NSDL, and attachHandlers gives the boxes their
 * F1 look-ups and leave rules. On "preview", VPSproc checks the selection and gets the shared
 * folder. It then marks the window running and blocks closing while one of the two Gen_ methods
 * runs its export synchronously. Each Gen_ method passes the session's connection, convocation and
 * unit with the folder to DepositoryExport and turns the returned outcome into a message box.
 * While m_running is set, a further preview is ignored.
 */
#include "NADEXP.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/FormRoutines.h"
#include "core/session/Session.h"
#include "depository/DepositoryExport.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The four text boxes by letter and index, in tab order: From Degree (0), To Degree (3), From
// College (1), To College (2); the count 4 given to CheckMandatoryFields is the length of this
// list.
const QString fieldList = QStringLiteral("T0,T3,T1,T2");

// The wait cursor while a run works, back on every way out.
class WaitCursor
{
public:
    // The override cursor is a stack, so each construction pushes exactly one wait cursor and the
    // destructor pops it, even on an early return.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is refused so that one pushed cursor can never be popped twice.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

NADEXP::NADEXP(QWidget *parent)
    : ReportForm(parent)
{
    setObjectName(QStringLiteral("NADEXP"));
    setWindowTitle(caption());
    // attachHandlers addresses the boxes by index, so the fields are built first; ApplyAppearance
    // comes last so it sees the finished window.
    buildFields();
    attachHandlers();
    ApplyAppearance(this);
}

void NADEXP::buildFields()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Degree"), frame), 0, 0);
    // The box numbers do not follow the grid: the To Degree box is 3, while the college boxes are
    // 1 and 2.
    grid->addWidget(addCodeBox(0, QStringLiteral("Degree"), 5, frame), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), frame), 0, 2);
    grid->addWidget(addCodeBox(3, QStringLiteral("Degree"), 5, frame), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("College"), frame), 1, 0);
    grid->addWidget(addCodeBox(1, QStringLiteral("From College"), 4, frame), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), frame), 1, 2);
    grid->addWidget(addCodeBox(2, QStringLiteral("To College"), 4, frame), 1, 3);
    // Index 0 is CDSL and 1 is NSDL, and VPSproc reads them by these indexes; neither is checked
    // here, which is why VPSproc handles the case of none chosen.
    m_opt = {new QRadioButton(QStringLiteral("&CDSL"), frame), new QRadioButton(QStringLiteral("&NSDL"), frame)};
    for (int i = 0; i < m_opt.size(); ++i) {
        m_opt[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
        registerField(QLatin1Char('O'), i, m_opt[i]);
    }
    grid->addWidget(m_opt[0], 2, 1);
    grid->addWidget(m_opt[1], 2, 3);
    // Tab order runs From Degree, To Degree, From College, To College, then NSDL before CDSL.
    setTabOrder(text(0), text(3));
    setTabOrder(text(3), text(1));
    setTabOrder(text(1), text(2));
    setTabOrder(text(2), m_opt[1]);
    setTabOrder(m_opt[1], m_opt[0]);
    addFrame(frame);
}

void NADEXP::attachHandlers()
{
    setMoveLetters(QStringLiteral("TMO"));
    // F1 fills the code only; the To Degree box has no look-up.
    setLookup(0, -1, [this] {
        // Lists only degrees active in the session's convocation; a degree with a specialisation
        // shows it in brackets, e.g. description "B.Sc" with special "Physics" gives "B.Sc
        // (Physics)".
        return Lookup{QStringLiteral("degree"),
                      QStringLiteral("fdegree as fdegree, fdescpn || case when coalesce(fspecial,'')<>'' then ' (' || "
                                     "coalesce(fspecial,'') || ')' else '' end as fdesc"),
                      QStringLiteral("fdegree in (select fdegree from convo where factive = 'T' and convo.fconvocode = ?)"),
                      {session().gConvoCode}};
    });
    // Both college boxes list the active colleges offering the degree in box 0; the lambda reads
    // that box when F1 is pressed, so a degree changed later is used.
    for (int i : {1, 2})
        setLookup(i, -1, [this] {
            return Lookup{QStringLiteral("college"), QStringLiteral("fcollcode, fcollname"),
                          QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and factive = 'T'"
                                         " and convo.fconvocode = ?)"),
                          {text(0)->text(), session().gConvoCode}};
        });
    // "0" gives the whole range; any other code is copied into the To box.
    for (const auto &[from, to] : {std::pair{0, 3}, std::pair{1, 2}})
        setLeaveRule(from, [this, from, to] {
            widenOrCopy(from, to, text(from)->text() == QLatin1String("0"), QStringLiteral("0000"),
                        QStringLiteral("ZZZZ"));
            return true;
        });
}

void NADEXP::activateSelection()
{
    setFocusLists(fieldList, fieldList);
    setStatusPanel(1, QString());
}

void NADEXP::VPSproc(const QString &operation)
{
    // Only "preview" does anything, and never while a run is in progress.
    if (m_running || operation != QLatin1String("preview"))
        return;
    // The boxes the chosen export reads must be filled; the NSDL export reads none.
    const bool cdsl = m_opt[0]->isChecked();
    // With CDSL chosen, all four boxes must be filled before anything runs.
    if (cdsl && !CheckMandatoryFields(this, fieldList, 4))
        return;
    // With no button checked, the run stops before the shared folder is asked for.
    if (!cdsl && !m_opt[1]->isChecked()) {
        setStatusPanel(1, QStringLiteral("Generating, Please Wait ..."));
        MsgBox(QStringLiteral("Error in selection"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Both exports read the shared folder (the PDF files, the photographs): without it they refuse.
    const std::optional<QString> shared = sharedOrRefuse(QString());
    if (!shared)
        return;
    setStatusPanel(1, QStringLiteral("Generating, Please Wait ..."));
    // The running flag and the close block cover the whole synchronous export and are cleared as
    // soon as it returns.
    m_running = true;
    setCloseBlocked(true);
    if (cdsl)
        Gen_NAD_Report_CDSL(*shared);
    else
        Gen_NAD_Report_NSDL(*shared);
    setCloseBlocked(false);
    m_running = false;
    setStatusPanel(1, QString());
}

void NADEXP::Gen_NAD_Report_CDSL(const QString &sharedFolder)
{
    const Session &s = session();
    DepositoryExport::Result result;
    {
        // The wait cursor is scoped to this block, so the normal cursor is back before any message
        // box opens.
        WaitCursor wait;
        // The ranges go as From Degree, To Degree, From College, To College, i.e. boxes 0, 3, 1,
        // 2.
        result = DepositoryExport::cdsl({s.gConn, s.gConvoCode, s.gUnitCode, sharedFolder},
                                        {text(0)->text(), text(3)->text(), text(1)->text(), text(2)->text()});
    }
    switch (result.outcome) {
    // With nothing selected, focus returns to the From Degree box so the range can be corrected.
    case DepositoryExport::Result::Outcome::NothingSelected:
        MsgBox(result.message, MsgButtons::Ok, MsgIcon::Exclamation);
        text(0)->setFocus();
        break;
    case DepositoryExport::Result::Outcome::Failed: MsgBox(result.message, MsgButtons::Ok, MsgIcon::None); break;
    case DepositoryExport::Result::Outcome::Written:
    // A written workbook, or none written, is reported only when the export returned a message.
    case DepositoryExport::Result::Outcome::NoWorkbook:
        if (!result.message.isEmpty())
            MsgBox(result.message, MsgButtons::Ok, MsgIcon::Information);
        break;
    }
}

void NADEXP::Gen_NAD_Report_NSDL(const QString &sharedFolder)
{
    // The question is asked before the wait cursor goes up; a cancelled prompt passes an empty
    // answer to the export.
    const std::optional<QString> answer =
        PickerService::current()->text(DepositoryExport::passedOnlyQuestion(), programTitle(), QString());
    const Session &s = session();
    DepositoryExport::Result result;
    {
        WaitCursor wait;
        result = DepositoryExport::nsdl({s.gConn, s.gConvoCode, s.gUnitCode, sharedFolder},
                                        answer.value_or(QString()));
    }
    // From this window only a failure is reported; every other outcome ends silently.
    if (result.outcome == DepositoryExport::Result::Outcome::Failed)
        MsgBox(result.message, MsgButtons::Ok, MsgIcon::None);
}
