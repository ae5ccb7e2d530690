/*
 * Rank registration window for one degree. Leaving the Degree header box loads that degree's
 * existing registrations. Each grid row then takes a register number, the name its lookup fills
 * in, a rank and remarks, and new rows are appended after the loaded ones. Every database call
 * goes through a RankRegistrationStore built afresh from the session, so the window holds no data
 * of its own between calls. The base form drives the overrides in this order: header help and
 * header exit, listing, register-number lookup and row checks, and last saveRows with the changed
 * rows.
 */
#include "RANKREG.h"

#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QDateTime>
#include <QLineEdit>

namespace {
// Grid columns for the register number, the name filled in by its lookup, and the rank. saveRows
// reads the Remarks column, which comes after Rank, by its index.
constexpr int kRegNoCol = 1;
constexpr int kNameCol = 2;
constexpr int kRankCol = 3;

GridEntrySetup setup()
{
    GridEntrySetup s;
    s.name = QStringLiteral("RANKREG");
    s.caption = QStringLiteral("Rank Registration . . .");
    s.dataColCount = 5;
    s.columns = {
        {QStringLiteral("Rank"), 10.5, SpreadGrid::CellType::Text, 4, true, QStringLiteral("Enter Rank No."), false},
        {QStringLiteral("Remarks"), 19.5, SpreadGrid::CellType::Text, 60, false, QStringLiteral("Enter Remarks"),
         false}};
    s.focusList = QStringLiteral("T0");
    s.nameAfterRegNo = false;
    s.appendsRows = true;
    return s;
}
} // namespace

RANKREG::RANKREG(QWidget *parent) : GridEntryForm(setup(), parent)
{
    addHeaderRow(QStringLiteral("Degree"), 0, QStringLiteral("Degree"), 1);
    text(1)->setMaxLength(100);
}

RankRegistrationStore RANKREG::store() const
{
    return RankRegistrationStore(session().gConn, session().gConvoCode, session().gUserName);
}

HelpCondition RANKREG::headerHelp(int index) const
{
    // Only the Degree box (index 0) has help, and the flag passed to degreeHelp is true in mode
    // "E" only.
    return index == 0 ? store().degreeHelp(FormMode() == QLatin1String("E")) : HelpCondition{};
}

bool RANKREG::headerLeft(int index)
{
    // Leaving any other header box always passes. Leaving the Degree box fails when checkDegree(0)
    // refuses it.
    if (index != 0 || !checkDegree(0))
        return index != 0;
    QSqlError error;
    const bool registered = store().hasRegistrations(text(0)->text(), error);
    // A failed query shows the database error and refuses the exit from the Degree box.
    if (error.isValid()) {
        warn(Sql::shownError(error));
        return false;
    }
    // When the degree already has registrations, they are loaded for editing, the grid frame is
    // enabled and the grid gets the focus. When it has none, the form stays as the base class left
    // it.
    if (registered) {
        loadGroup(QStringLiteral("edit"));
        Frame(1)->setEnabled(true);
        spread()->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

std::optional<GridEntryGroup> RANKREG::listGroup(QSqlError &error)
{
    return store().list(text(0)->text(), error);
}

void RANKREG::afterLoad()
{
    // In add mode the next add row goes just past the loaded rows: with 3 data rows loaded, it is
    // row 4.
    if (FormMode() != QLatin1String("A"))
        return;
    int after = spread()->dataRowCount() + 1;
    SetNextAddRow(after);
}

RegNoLookup RANKREG::lookUpRegNo(const QString &regNo)
{
    return store().lookUp(text(0)->text(), regNo);
}

HelpCondition RANKREG::gridHelp() const
{
    return store().regNoHelp(text(0)->text());
}

bool RANKREG::CheckGridRow(int row)
{
    return requireCell(row, kRegNoCol, QStringLiteral("Reg. No. should be entered"))
        && requireCell(row, kRankCol, QStringLiteral("Rank No. should be entered"), Blanks::Count);
}

bool RANKREG::LookupRegNo(int col, int row, int newCol, int newRow)
{
    Q_UNUSED(newCol);
    SpreadGrid *grid = spread();
    // The lookup runs only on a move out of the register-number column that does not go up a row,
    // so stepping back up leaves the cell unchecked.
    if (col == kRegNoCol && newRow >= row) {
        RegNoLookup found;
        const RegNoCheck checked = checkTypedRegNo(row, found);
        // Any result other than Found passes only when it ended as Kept.
        if (checked != RegNoCheck::Found)
            return checked == RegNoCheck::Kept;
        grid->setCellText(kNameCol, row, found.cells.value(0));
        grid->activateCell(kRankCol, row);
        grid->setFocus();
        // The repeat check runs after the name is filled in. A duplicate number therefore shows
        // its name, but the cursor goes back to the register-number cell and the move is refused.
        if (regNoRepeated(row)) {
            warn(QStringLiteral("Reg. No. already defined"));
            grid->setCurCell(kRegNoCol, row);
            return false;
        }
        return true;
    }
    if (col == kRankCol)
        return requireCell(row, kRankCol, QStringLiteral("Rank no. should be entered"));
    return true;
}

GridEntryOutcome RANKREG::saveRows(const QList<GridEntrySaveRow> &rows)
{
    QList<RankRegistrationStore::Registration> registrations;
    // Rows of status "A" are new registrations; any other status marks a listed row. The rank
    // comes from column 3 and the remarks from column 4, and all rows share one save time.
    for (const GridEntrySaveRow &row : rows)
        registrations << RankRegistrationStore::Registration{row.row, row.status == QLatin1String("A"), row.regNo(),
                                                             row.cell(kRankCol), row.cell(4)};
    return store().save(text(0)->text(), registrations, QDateTime::currentDateTime());
}

QString RANKREG::notChangedMessage(const QStringList &regNos) const
{
    return QStringLiteral("These register numbers were not changed (no registration or candidate of this degree "
                          "in the convocation): ") +
           regNoList(regNos);
}
