/*
 * Runs the covering-letter window. It gathers the dates and code ranges into a CoveringSelection
 * and, on a preview command, picks one paper by the ticked option. With no option ticked it writes
 * the dispatch register. The Word, check-list and student options build letters under the
 * letterhead, which is loaded from the shared data folder before any query runs, and the toggle
 * handler keeps the four options exclusive.
 */
#include "COVLETT.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/DateBox.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {
// This must equal the number of options built in the constructor, because the toggle handler walks
// chk(0) to chk(optionCount - 1).
constexpr int optionCount = 4;
} // namespace

COVLETT::COVLETT(QWidget *parent)
    : DateRangeForm(QStringLiteral("M0,M1,T0,T1,T2,T3"), parent)
{
    setObjectName(QStringLiteral("COVLETT"));
    setWindowTitle(caption());
    int row = 0;
    QGridLayout *grid = buildRanges(false, row);
    const struct
    {
        int index;
        const char *caption;
        int row;
        int column;
    } options[] = {{0, "&Eject at each college", 0, 1}, {1, "Report in &Word", 1, 1}, {2, "&Check list", 0, 2},
                   {3, "&Student copy", 1, 2}};
    for (const auto &o : options) {
        QCheckBox *check = addCheck(o.index, QLatin1String(o.caption), QString(), frame(0));
        grid->addWidget(check, row + o.row, o.column);
        // Ticking one option disables the other three and unticking enables them again, so from
        // the window at most one can be ticked.
        connect(check, &QCheckBox::toggled, this, [this, index = o.index](bool ticked) {
            for (int other = 0; other < optionCount; ++other) {
                if (other != index)
                    chk(other)->setEnabled(!ticked);
            }
        });
    }
    ApplyAppearance(this);
}

CoveringSelection COVLETT::selection() const
{
    CoveringSelection s;
    s.convoCode = session().gConvoCode;
    s.convoName = session().gConvoName;
    s.fromText = mskdt(0)->maskedText();
    s.toText = mskdt(1)->maskedText();
    s.fromDate = fromDate();
    s.toDate = toDate();
    s.ranges = ranges();
    // Eject is itself one of the exclusive options, so when it is ticked no letter option can be,
    // and it only reaches the dispatch register.
    s.ejectEachCollege = chk(0)->isChecked();
    return s;
}

void COVLETT::VPSproc(const QString &operation)
{
    runPreview(operation, [this] {
        if (!datesReadable())
            return;
        // When none of the three paper options is ticked, including when only eject is ticked, the
        // dispatch register is written.
        if (!chk(1)->isChecked() && !chk(2)->isChecked() && !chk(3)->isChecked()) {
            Gen_Report_Data_Ver();
            return;
        }
        ReportWritten = false;
        if (chk(1)->isChecked()) {
            Gen_Report_Data_Word();
            return;
        }
        if (chk(2)->isChecked()) {
            Gen_Report_Data_Word_Checklist();
            return;
        }
        // The letterhead and its font first: a refused run asks nothing.
        Letterhead letterhead;
        if (!loadLetterhead(letterhead))
            return;
        // Yes gives the letters with the office copy, and No gives them without it.
        if (MsgBox(QStringLiteral("Do you want Student copy with Acknowledgement?"), MsgButtons::YesNo, MsgIcon::None,
                   QStringLiteral("Student Copy")) == MsgAnswer::Yes)
            Gen_Report_Data_Word_Student(letterhead);
        else
            Gen_Report_Data_Word_Student_Without_Ack(letterhead);
    });
}

void COVLETT::Gen_Report_Data_Ver()
{
    finishReport(writeDispatchRegister(reportTarget(), selection()), mskdt(0));
}

bool COVLETT::loadLetterhead(Letterhead &letterhead)
{
    // An empty optional ends the run here with no message of its own.
    const std::optional<QString> shared = sharedOrRefuse(QString());
    if (!shared)
        return false;
    QString message;
    // The font is checked only after load succeeds, and whichever step failed leaves its text in
    // message for the single box below.
    if (letterhead.load(*shared, &message) && Letterhead::checkFont(&message))
        return true;
    MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

void COVLETT::Gen_Report_Data_Word()
{
    Letterhead letterhead;
    if (loadLetterhead(letterhead))
        finishLetters(buildCollegeLetters(session().gConn, selection(), letterhead));
}

void COVLETT::Gen_Report_Data_Word_Checklist()
{
    Letterhead letterhead;
    if (loadLetterhead(letterhead))
        finishLetters(buildCheckList(session().gConn, selection(), letterhead));
}

void COVLETT::Gen_Report_Data_Word_Student(const Letterhead &letterhead)
{
    finishLetters(buildStudentLetters(session().gConn, selection(), letterhead, Acknowledgement::WithOfficeCopy));
}

void COVLETT::Gen_Report_Data_Word_Student_Without_Ack(const Letterhead &letterhead)
{
    finishLetters(buildStudentLetters(session().gConn, selection(), letterhead, Acknowledgement::Without));
}

void COVLETT::finishLetters(const LettersResult &result)
{
    finishDocument(result.outcome, result.document);
}
