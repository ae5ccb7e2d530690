/*
 * Builds the student-list window and turns its boxes and options into one of five runs. The Degree
 * box must name a real degree before focus can leave it, and that check also fills the degree
 * description. The college pair widens or copies as in the other register windows. VPSproc picks
 * the run from the ticked options in a fixed priority. Text reports go through finishReport and
 * are previewed; the three workbooks go through finishWorkbook and are not.
 */
#include "STUDLIST.h"

#include "RegisterLookups.h"
#include "core/admin/ApplyAppearance.h"
#include "core/reports/ReportMessages.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "reports/data/RegisterStore.h"
#include "reports/data/StudentWorkbooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

STUDLIST::STUDLIST(QWidget *parent)
    : ReportForm(parent)
{
    setObjectName(QStringLiteral("STUDLIST"));
    setWindowTitle(caption());
    buildFields();
    ApplyAppearance(this);
}

void STUDLIST::buildFields()
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    // Created in the order of the Tab key: the three boxes, then the options.
    const struct
    {
        int code;
        const char *label;
        int maxLength;
        int description;
        int descriptionLength;
    } rows[] = {{0, "Degree", 5, 4, 100}, {1, "From College", 4, 5, 50}, {2, "To College", 4, 3, 50}};
    int row = 0;
    for (const auto &r : rows) {
        const QString label = QLatin1String(r.label);
        grid->addWidget(new QLabel(label, frame), row, 0);
        grid->addWidget(addCodeBox(r.code, label, r.maxLength, frame), row, 1);
        grid->addWidget(addDescriptionBox(r.description, r.descriptionLength, frame), row, 2, 1, 2);
        ++row;
    }
    const QString tip = QStringLiteral("Check for Printed List");
    const struct
    {
        int index;
        const char *caption;
        int row;
        int column;
    } options[] = {{0, "&Certificate Printed Only", 0, 0}, {1, "&With Kannada Names", 1, 0},
                   {2, "&Summary", 0, 2},
                   {3, "&Active only", 1, 2},
                   {4, "Covocation List (Excel)", 2, 0},
                   {5, "&Ledger", 2, 2}};
    // After the loop row is 3, so the options take columns 0 and 2 of rows 3 to 5, each two
    // columns wide and all with the same tip.
    for (const auto &o : options)
        grid->addWidget(addCheck(o.index, QLatin1String(o.caption), tip, frame), row + o.row, o.column, 1, 2);
    addFrame(frame);
    setMoveLetters(QStringLiteral("TMH"));
    resize(445, 241);

    setLookup(0, 4, [this] {
        return Lookup{QStringLiteral("degree"), RegisterLookups::degreeFields(),
                      QStringLiteral("fdegree in (select fdegree from convo where convo.fconvocode = ?)"),
                      {session().gConvoCode}};
    });
    // Both college boxes list only colleges of the exact Degree text in the convocation, and each
    // fills its own description box.
    for (const auto &[code, description] : {std::pair{1, 5}, std::pair{2, 3}}) {
        setLookup(code, description, [this] {
            return Lookup{QStringLiteral("college"), RegisterLookups::collegeFields(),
                          QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and "
                                         "convo.fconvocode = ?)"),
                          {text(0)->text(), session().gConvoCode}};
        });
    }
    setLeaveRule(0, [this] { return leaveDegree(); });
    setLeaveRule(1, [this] { return leaveFromCollege(); });
}

void STUDLIST::activateSelection()
{
    setFocusLists(QStringLiteral("T0,T1,T2"), QStringLiteral("T0,T1,T2,H0,H1"));
    setStatusPanel(1, QString());
}

bool STUDLIST::leaveDegree()
{
    RegisterStore store(session().gConn);
    const std::optional<RegisterStore::Degree> degree = store.degree(text(0)->text());
    // A database error is shown and the box may still be left; only a degree that is surely absent
    // holds focus.
    if (store.lastError().isValid()) {
        MsgBox(Sql::shownError(store.lastError()), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        return true;
    }
    if (!degree) {
        MsgBox(QStringLiteral("Invalid Course Code"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // Overwrites any description the look-up wrote, so box 4 matches the degree as typed when
    // focus leaves.
    text(4)->setText(degree->description);
    return true;
}

bool STUDLIST::leaveFromCollege()
{
    // All zeros in From College widens the range to "0000"-"ZZZZ"; any other text is copied into
    // To College.
    widenOrCopy(1, 2, isAllZeroCode(text(1)->text()), QStringLiteral("0000"), QStringLiteral("ZZZZ"));
    return true;
}

StudentListSelection STUDLIST::selection() const
{
    StudentListSelection s;
    s.convoCode = session().gConvoCode;
    s.convoName = session().gConvoName;
    s.degree = text(0)->text();
    s.fromCollege = text(1)->text();
    s.toCollege = text(2)->text();
    // Only options 0 and 3 reach the selection; options 1, 2, 4 and 5 choose which run VPSproc
    // starts.
    s.printedOnly = chk(0)->isChecked();
    s.activeOnly = chk(3)->isChecked();
    return s;
}

void STUDLIST::VPSproc(const QString &operation)
{
    runPreview(operation, [this] {
        // The first match wins: Summary, then Kannada names, then the convocation workbook, then
        // Ledger, else the plain list. With Summary and Ledger both ticked, only the summary runs.
        if (chk(2)->isChecked())
            Gen_Report_Data_Sum();
        else if (chk(1)->isChecked())
            Gen_Report_Data_Xls();
        else if (chk(4)->isChecked())
            Gen_Report_Data_Xls_Convo();
        else if (chk(5)->isChecked())
            Gen_Report_Data_Xls_Ledger();
        else
            Gen_Report_Data();
    });
}

void STUDLIST::Gen_Report_Data()
{
    // Text reports go to reportTarget and then through finishReport, which also receives the
    // Degree box.
    finishReport(writeStudentList(reportTarget(), selection()), text(0));
}

void STUDLIST::Gen_Report_Data_Sum()
{
    finishReport(writeDegreeSummary(reportTarget(), selection()), text(0));
}

void STUDLIST::Gen_Report_Data_Xls()
{
    // Workbooks are written from the session and the selection alone, with no report target.
    finishWorkbook(writeKannadaNamesWorkbook(session(), selection()));
}

void STUDLIST::Gen_Report_Data_Xls_Convo()
{
    finishWorkbook(writeConvocationListWorkbook(session(), selection()));
}

void STUDLIST::finishWorkbook(const WorkbookRunResult &result)
{
    // A workbook is never previewed, even after a text report of this activation.
    ReportWritten = false;
    // An empty workbook run sends focus to From College; a written one shows nothing here.
    if (result.outcome.kind == ReportOutcome::Kind::Empty) {
        MsgBox(QStringLiteral("No Records found for the given range"), MsgButtons::Ok, MsgIcon::Exclamation);
        text(1)->setFocus(Qt::OtherFocusReason);
    } else if (result.outcome.kind == ReportOutcome::Kind::Failed) {
        showReportError(result.outcome.errorNumber, result.outcome.errorText);
    }
}

void STUDLIST::Gen_Report_Data_Xls_Ledger()
{
    // The ledger places each candidate's photograph: none is written while the share is gone.
    const std::optional<QString> photos = sharedOrRefuse(QStringLiteral("Photos"));
    if (!photos)
        return;
    // Asked only after the Photos share is found; Yes limits the ledger to rank students.
    const bool rankList = MsgBox(QStringLiteral("Do you want to generate Ledger only for Rank Students?"),
                                 MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Ledger"))
                          == MsgAnswer::Yes;
    const WorkbookRunResult result = writeLedgerWorkbook(session(), selection(), rankList, *photos);
    // With no master records the run stops before finishWorkbook, showing a critical message and
    // putting focus on Degree.
    if (result.masterMissing) {
        ReportWritten = false;
        MsgBox(QStringLiteral("Master records not found"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("No records"));
        text(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    finishWorkbook(result);
}
