/*
 * Runs the single-cancellation window: degree and college are chosen in the header, the group is
 * listed through CertCanStore, and in add mode the operator appends rows by register number.
 * Leaving the register number cell looks the candidate up and fills the name and certificate
 * number; a reason is then required. saveRows hands every row, with a flag for added rows, to
 * CertCanStore::save in a single call.
 */
#include "CERTCAN.h"

#include "cancellation/data/PrintedLookups.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QDateTime>
#include <QLineEdit>

namespace {
// Grid columns as CheckGridRow, LookupRegNo and saveRows read them: 1 register number, 2 name, 3
// certificate number, 4 reason.
constexpr int kRegNoCol = 1;
constexpr int kNameCol = 2;
constexpr int kCertNoCol = 3;
constexpr int kReasonCol = 4;

GridEntrySetup setup()
{
    GridEntrySetup s;
    s.name = QStringLiteral("CERTCAN");
    s.caption = QStringLiteral("Cancel Certificates . . .");
    s.dataColCount = 5;
    s.columns = {{QStringLiteral("Cert. No."), 11.62, SpreadGrid::CellType::Text, 20, true,
                  QStringLiteral("Enter Cert. No."), true},
                 {QStringLiteral("Reason"), 30, SpreadGrid::CellType::Text, 100, false,
                  QStringLiteral("Enter Reason for Cancel"), false}};
    s.regNoWidth = 10.75;
    s.nameWidth = 29.25;
    s.regNoCellLength10 = true;
    s.nameAfterRegNo = false;
    s.appendsRows = true;
    s.deleteStep = false;
    return s;
}
} // namespace

CERTCAN::CERTCAN(QWidget *parent) : GridEntryForm(setup(), parent)
{
    // The other methods read the degree box as text(0) and the college box as text(3), the same
    // numbers headerHelp receives.
    addHeaderRow(QStringLiteral("Degree"), 0, QStringLiteral("Degree"), 1);
    addHeaderRow(QStringLiteral("College"), 3, QStringLiteral("College"), 2);
}

// A store is built on every call from the session's connection, convocation and user.
CertCanStore CERTCAN::store() const
{
    return CertCanStore(session().gConn, session().gConvoCode, session().gUserName);
}

HelpCondition CERTCAN::headerHelp(int index) const
{
    if (index == 0)
        return PrintedLookups::degrees(session().gConvoCode);
    if (index == 3)
        return PrintedLookups::colleges(text(0)->text(), session().gConvoCode);
    return {};
}

bool CERTCAN::groupExists(QSqlError &error)
{
    return store().hasCancellations(text(0)->text(), text(3)->text(), error);
}

std::optional<GridEntryGroup> CERTCAN::listGroup(QSqlError &error)
{
    return store().list(text(0)->text(), text(3)->text(), error);
}

void CERTCAN::afterLoad()
{
    spread()->setCurCol(kReasonCol);
    if (FormMode() != QLatin1String("A"))
        return;
    // New rows go after the loaded list: with three rows listed, the next add row is 4.
    int after = spread()->dataRowCount() + 1;
    SetNextAddRow(after);
    Frame(1)->setEnabled(true);
    spread()->setFocus(Qt::OtherFocusReason);
}

RegNoLookup CERTCAN::lookUpRegNo(const QString &regNo)
{
    return store().lookUp(text(0)->text(), text(3)->text(), regNo);
}

HelpCondition CERTCAN::gridHelp() const
{
    return store().regNoHelp(text(0)->text(), text(3)->text());
}

bool CERTCAN::CheckGridRow(int row)
{
    return requireCell(row, kRegNoCol, QStringLiteral("Reg. No. should be entered"))
        && requireCell(row, kReasonCol, QStringLiteral("Reason should be entered"), Blanks::Count);
}

bool CERTCAN::LookupRegNo(int col, int row, int newCol, int newRow)
{
    Q_UNUSED(newCol);
    SpreadGrid *grid = spread();
    // The look-up runs only when the register number cell is left forwards or within its row;
    // moving up to an earlier row skips it.
    if (col == kRegNoCol && newRow >= row) {
        RegNoLookup found;
        const RegNoCheck checked = checkTypedRegNo(row, found);
        // Any result other than Found ends here: Kept lets the cell be left, anything else keeps
        // the operator in it.
        if (checked != RegNoCheck::Found)
            return checked == RegNoCheck::Kept;
        // cells[0] is the candidate's name and cells[1] the printed number; a blank number leaves
        // nothing to cancel.
        if (found.cells.value(1).trimmed().isEmpty()) {
            warn(QStringLiteral("No certificate printed for this Reg. No."));
            grid->setCurCol(kRegNoCol);
            return false;
        }
        grid->setCellText(kNameCol, row, found.cells.value(0));
        grid->setCellText(kCertNoCol, row, found.cells.value(1));
        // The number is locked, so the reason is where the operator goes on.
        grid->activateCell(kReasonCol, row);
        grid->setFocus();
        return true;
    }
    if (col == kReasonCol)
        return requireCell(row, kReasonCol, QStringLiteral("Reason should be entered"));
    return true;
}

GridEntryOutcome CERTCAN::saveRows(const QList<GridEntrySaveRow> &rows)
{
    QList<CertCanStore::Row> cancellations;
    // The flag is true for rows whose status is "A"; rows of any other status are passed as well,
    // each with its number and reason cells.
    for (const GridEntrySaveRow &row : rows)
        cancellations << CertCanStore::Row{row.status == QLatin1String("A"), row.regNo(), row.cell(kCertNoCol),
                                           row.cell(kReasonCol)};
    return store().save(text(0)->text(), text(3)->text(), cancellations, QDateTime::currentDateTime());
}

QString CERTCAN::notChangedMessage(const QStringList &lines) const
{
    return CertificateRelease::notReleasedMessage(lines);
}
