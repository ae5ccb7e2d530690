#include "NADEXP.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/Session.h"
#include "depository/DepositoryExport.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/files/DataFolder.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString fieldList = QStringLiteral("T0,T3,T1,T2");

// The wait cursor while a run works, back on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

NADEXP::NADEXP(QWidget *parent)
    : ReportForm(parent)
{
    setObjectName(QStringLiteral("NADEXP"));
    setWindowTitle(caption());
    buildFields();
    attachHandlers();
    ApplyAppearance(this);
}

void NADEXP::buildFields()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame"));
    auto *grid = new QGridLayout(frame);
    m_text.resize(4);
    const auto box = [&](int index, const QString &tip, int maxLength, int row, int column) {
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("text_%1").arg(index));
        edit->setToolTip(tip);
        edit->setMaxLength(maxLength);
        m_text[index] = edit;
        grid->addWidget(edit, row, column);
    };
    grid->addWidget(new QLabel(QStringLiteral("Degree"), frame), 0, 0);
    box(0, QStringLiteral("Degree"), 5, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), frame), 0, 2);
    box(3, QStringLiteral("Degree"), 5, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("College"), frame), 1, 0);
    box(1, QStringLiteral("From College"), 4, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), frame), 1, 2);
    box(2, QStringLiteral("To College"), 4, 1, 3);
    m_opt = {new QRadioButton(QStringLiteral("&CDSL"), frame), new QRadioButton(QStringLiteral("&NSDL"), frame)};
    for (int i = 0; i < m_opt.size(); ++i)
        m_opt[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
    grid->addWidget(m_opt[0], 2, 1);
    grid->addWidget(m_opt[1], 2, 3);
    setTabOrder(m_text[0], m_text[3]);
    setTabOrder(m_text[3], m_text[1]);
    setTabOrder(m_text[1], m_text[2]);
    setTabOrder(m_text[2], m_opt[1]);
    setTabOrder(m_opt[1], m_opt[0]);
    addFrame(frame);
}

void NADEXP::attachHandlers()
{
    m_handlers = new FieldKeyHandlers(this);
    for (int i = 0; i < m_text.size(); ++i) {
        FieldOptions options;
        options.hint = FieldOptions::Hint::SelectField;
        m_handlers->attach(QLatin1Char('T'), i, m_text[i], options);
    }
    for (int i = 0; i < m_opt.size(); ++i)
        registerField(QLatin1Char('O'), i, m_opt[i]);
    setMoveLetters(QStringLiteral("TMO"));

    // F1 fills the code only; the To Degree box has no look-up.
    m_handlers->options(m_text[0]).lookup = [this] {
        lookUpInto(QStringLiteral("degree"),
                   QStringLiteral("fdegree as fdegree, fdescpn || case when coalesce(fspecial,'')<>'' then ' (' || "
                                  "coalesce(fspecial,'') || ')' else '' end as fdesc"),
                   QStringLiteral("fdegree in (select fdegree from convo where factive = 'T' and convo.fconvocode = ?)"),
                   {session().gConvoCode}, m_text[0], nullptr);
    };
    for (int i : {1, 2})
        m_handlers->options(m_text[i]).lookup = [this, i] {
            lookUpInto(QStringLiteral("college"), QStringLiteral("fcollcode, fcollname"),
                       QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and factive = 'T'"
                                      " and convo.fconvocode = ?)"),
                       {m_text[0]->text(), session().gConvoCode}, m_text[i], nullptr);
        };
    m_handlers->options(m_text[0]).followUp = [this] { return leaveFrom(0, 3); };
    m_handlers->options(m_text[1]).followUp = [this] { return leaveFrom(1, 2); };
}

bool NADEXP::leaveFrom(int from, int to)
{
    if (m_text[from]->text() == QLatin1String("0")) {
        m_text[from]->setText(QStringLiteral("0000"));
        m_text[to]->setText(QStringLiteral("ZZZZ"));
    } else {
        m_text[to]->setText(m_text[from]->text());
    }
    return true;
}

void NADEXP::activateSelection()
{
    setFocusLists(fieldList, fieldList);
    setStatusPanel(1, QString());
}

void NADEXP::VPSproc(const QString &operation)
{
    if (m_running || operation != QLatin1String("preview"))
        return;
    // The boxes the chosen export reads must be filled; the NSDL export reads none.
    const bool cdsl = m_opt[0]->isChecked();
    if (cdsl && !CheckMandatoryFields(this, fieldList, 4))
        return;
    if (!cdsl && !m_opt[1]->isChecked()) {
        setStatusPanel(1, QStringLiteral("Generating, Please Wait ..."));
        MsgBox(QStringLiteral("Error in selection"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setStatusPanel(1, QStringLiteral("Generating, Please Wait ..."));
    m_running = true;
    setCloseBlocked(true);
    if (cdsl)
        Gen_NAD_Report_CDSL();
    else
        Gen_NAD_Report_NSDL();
    setCloseBlocked(false);
    m_running = false;
    setStatusPanel(1, QString());
}

void NADEXP::Gen_NAD_Report_CDSL()
{
    const Session &s = session();
    DepositoryExport::Result result;
    {
        WaitCursor wait;
        result = DepositoryExport::cdsl({s.gConn, s.gConvoCode, s.gUnitCode, DataFolder::root()},
                                        {m_text[0]->text(), m_text[3]->text(), m_text[1]->text(), m_text[2]->text()});
    }
    switch (result.outcome) {
    case DepositoryExport::Result::Outcome::NothingSelected:
        MsgBox(result.message, MsgButtons::Ok, MsgIcon::Exclamation);
        m_text[0]->setFocus();
        break;
    case DepositoryExport::Result::Outcome::Failed: MsgBox(result.message, MsgButtons::Ok, MsgIcon::None); break;
    case DepositoryExport::Result::Outcome::Written:
    case DepositoryExport::Result::Outcome::NoWorkbook:
        if (!result.message.isEmpty())
            MsgBox(result.message, MsgButtons::Ok, MsgIcon::Information);
        break;
    }
}

void NADEXP::Gen_NAD_Report_NSDL()
{
    const std::optional<QString> answer =
        PickerService::current()->text(DepositoryExport::passedOnlyQuestion(), programTitle(), QString());
    const Session &s = session();
    DepositoryExport::Result result;
    {
        WaitCursor wait;
        result = DepositoryExport::nsdl({s.gConn, s.gConvoCode, s.gUnitCode, DataFolder::root()},
                                        answer.value_or(QString()));
    }
    if (result.outcome == DepositoryExport::Result::Outcome::Failed)
        MsgBox(result.message, MsgButtons::Ok, MsgIcon::None);
}
