/*
 * Window for the datewise register of printed certificates. Four exclusive options turn a preview
 * into an online update, a CSV export, a summary of all convocations or a convocation ledger. With
 * none ticked it writes the datewise list. Every action builds the same PrintedSelection from the
 * session's convocation and the window's dates and ranges. The export and the online update report
 * through showRunProblem and then show a record count.
 */
#include "CERTDATELIST.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/DateBox.h"
#include "core/forms/ListedNames.h"
#include "core/reports/ReportMessages.h"
#include "core/session/Session.h"
#include "import/windows/OpenOnlineDb.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/files/DataFolder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {
// The online message lists at most this many register numbers the online table lacks.
constexpr int listedNotFound = 20;
} // namespace

CERTDATELIST::CERTDATELIST(QWidget *parent)
    : DateRangeForm(QStringLiteral("M0,M1,T0,T1,T2,T3,H0,H1,H2"), parent)
{
    setObjectName(QStringLiteral("CERTDATELIST"));
    setWindowTitle(caption());
    int row = 0;
    QGridLayout *grid = buildRanges(false, row);
    const QString tip = QStringLiteral("Update to Online?");
    // Each option gives its check-box index and its row and column offset below the range boxes.
    const struct
    {
        int index;
        const char *caption;
        int row;
        int column;
    } options[] = {{0, "&Update to online?", 0, 0}, {1, "&Export to CSV", 0, 2}, {2, "&Summary (All Convo)", 1, 0},
                   {3, "Convocation &Ledger", 1, 2}};
    for (const auto &o : options) {
        QCheckBox *check = addCheck(o.index, QLatin1String(o.caption), tip, frame(0));
        grid->addWidget(check, row + o.row, o.column, 1, 2);
        // At most one option: ticking one unticks the others, by click, key or screen reader.
        connect(check, &QCheckBox::toggled, this, [this, index = o.index](bool ticked) {
            if (!ticked)
                return;
            for (int other = 0; other < 4; ++other) {
                if (other != index)
                    chk(other)->setChecked(false);
            }
        });
    }
    ApplyAppearance(this);
}

PrintedSelection CERTDATELIST::selection() const
{
    PrintedSelection s;
    s.convoCode = session().gConvoCode;
    s.convoName = session().gConvoName;
    s.fromDate = fromDate();
    s.toDate = toDate();
    s.ranges = ranges();
    return s;
}

void CERTDATELIST::VPSproc(const QString &operation)
{
    runPreview(operation, [this] {
        // The first ticked box decides, and the toggled handler leaves at most one ticked.
        if (chk(0)->isChecked()) {
            // Answering No to the confirmation writes nothing.
            if (MsgBox(QStringLiteral("Printed Certificate details will be updated to online\r\n\r\nDo you want to "
                                      "continue?"),
                       MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Update to online"))
                == MsgAnswer::Yes)
                Gen_Report_Data_Online();
        } else if (chk(1)->isChecked()) {
            Gen_Report_Data_CSV();
        } else if (chk(2)->isChecked()) {
            Gen_Report_Data_Count();
        } else if (chk(3)->isChecked()) {
            Gen_Report_Data_Ledger();
        } else {
            Gen_Report_Data();
        }
    });
}

void CERTDATELIST::Gen_Report_Data()
{
    finishReport(writeDatewiseList(reportTarget(), selection()), mskdt(0));
}

void CERTDATELIST::Gen_Report_Data_Count()
{
    const ReportOutcome outcome = writeConvocationSummary(reportTarget(), selection(), [] {
        MsgBox(QStringLiteral(" You are going to generate the Certificate Printed Details (Summary) of all convocations"),
               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Report"));
    });
    finishReport(outcome, mskdt(0));
}

void CERTDATELIST::Gen_Report_Data_Ledger()
{
    // Yes restricts the ledger to candidates with printed certificates.
    const bool printedOnly = MsgBox(QStringLiteral("Do you want to generate Certificate printed list Only???"),
                                    MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Certificate Print"))
                             == MsgAnswer::Yes;
    finishReport(writeConvocationLedger(reportTarget(), selection(), printedOnly), mskdt(0));
}

// Returns true when the caller should stop. A failed connection stops with nothing shown here. An
// unwritten outcome is shown through finishReport first.
bool CERTDATELIST::showRunProblem(const RegisterRunResult &result)
{
    ReportWritten = false;
    if (result.connectionFailed)
        return true;
    if (result.outcome.written())
        return false;
    finishReport(result.outcome, mskdt(0));
    // Cleared again after finishReport, so a problem never counts as a written report.
    ReportWritten = false;
    return true;
}

void CERTDATELIST::Gen_Report_Data_CSV()
{
    // Progress text goes to status panel 1.
    ReportTarget target{session(), QString(), showReportMessage, [this](const QString &text) { setStatusPanel(1, text); }};
    const RegisterRunResult result = exportPrintedCsv(target, selection(), DataFolder::root(), QDate::currentDate());
    if (showRunProblem(result))
        return;
    MsgBox(QStringLiteral("Total No. of Records Exported : ") + QString::number(result.count), MsgButtons::Ok,
           MsgIcon::Information, QStringLiteral("Export Data"));
}

void CERTDATELIST::Gen_Report_Data_Online()
{
    // Yes limits the update to online payment data, No updates all, and Cancel stops.
    const MsgAnswer which = MsgBox(QStringLiteral("Do you want to update only for Online payment data!!"),
                                   MsgButtons::YesNoCancel, MsgIcon::Information, QStringLiteral("Update data"));
    if (which == MsgAnswer::Cancel)
        return;
    ReportTarget target{session(), QString(), showReportMessage, [this](const QString &text) { setStatusPanel(1, text); }};
    const RegisterRunResult result = updateOnlineCertificates(target, selection(), which == MsgAnswer::Yes,
                                                              [this] { return OpenOnlineDb(session()); });
    if (showRunProblem(result))
        return;
    QString text = QStringLiteral("Total No. of Records Updated : ") + QString::number(result.count);
    // The count shows every register number missing online, while the list names at most
    // listedNotFound of them.
    if (!result.notFound.isEmpty()) {
        text += QStringLiteral("\r\nNot found online : ") + QString::number(result.notFound.size()) + QStringLiteral("\r\n")
                + listedNames(result.notFound, listedNotFound);
    }
    MsgBox(text, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Update to Online"));
}
