/*
 * Edits a code and name master table in a grid with code, name and delete-tick columns, loaded
 * from and saved through CodeNameStore. In browse mode ("Z") the frame is disabled. Add and edit
 * load every stored row into m_buffer and show stored codes locked and yellow. As the cursor
 * leaves a row, spread_LeaveCell checks it with chkcell and chkmandatory and copies it into
 * m_buffer with updatedatabase. A save buffers the current row and any changed row still
 * unbuffered, then hands the whole buffer to CodeNameStore::save at once. RowChanged, set by the
 * grid's change signal, marks unbuffered edits in the current row.
 */
#include "GridMasterForm.h"

#include "core/forms/FormRoutines.h"
#include "core/session/CommandHost.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Yellow marks a code already buffered or stored, which can no longer be typed over; white marks a
// code still open for typing.
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QString kBrowseHint = QStringLiteral(" F4-Add, F5-Edit, F7-Delete, Ctl+T-Close ");
const QString kEditHint = QStringLiteral(" F6-Save, F11-Cancel ");
constexpr int kCodeCol = 1;
constexpr int kNameCol = 2;

// Information boxes come from the cell checks made as the cursor moves; exclamation boxes come
// from whole-row checks and save results.
void info(const QString &text)
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Information);
}

void warn(const QString &text)
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation);
}

// A box of the window is up and holds the focus: the grid was not left for another cell, so no
// cell is checked under it (that check would show a second box for one refusal).
bool boxUp()
{
    return QApplication::activeModalWidget() != nullptr;
}
} // namespace

// The frame stays disabled until add or edit. One empty row is shown, and the code column takes
// capitals up to the table's code width.
GridMasterForm::GridMasterForm(const GridMasterTexts &texts, const CodeTable &table, QWidget *parent)
    : ChildFormShell(Family::GridMaster, parent), m_texts(texts), m_table(table)
{
    setObjectName(texts.name);
    setWindowTitle(texts.caption);
    m_frame = new QWidget(this);
    auto *layout = new QVBoxLayout(m_frame);
    m_spread = new SpreadGrid(m_frame);
    m_spread->setObjectName(QStringLiteral("spread"));
    layout->addWidget(m_spread);
    m_spread->setMaxCols(3);
    m_spread->setMaxRows(1);
    m_spread->setColHeader(kCodeCol, texts.codeHeader);
    m_spread->setColHeader(kNameCol, texts.nameHeader);
    m_spread->setColHeader(DeleteCol, QStringLiteral("Delete"));
    m_spread->setColMaxLength(kCodeCol, table.codeWidth);
    m_spread->setColUpperCase(kCodeCol, true);
    // The full width of the name column, so a stored name is never cut when it is loaded.
    m_spread->setColMaxLength(kNameCol, table.nameWidth);
    m_spread->setColType(DeleteCol, SpreadGrid::CellType::CheckBox);
    m_spread->setColWidth(kCodeCol, 8.37);
    m_spread->setColWidth(kNameCol, texts.nameWidth);
    m_spread->setColWidth(DeleteCol, 7.12);
    m_frame->setMinimumWidth(620);
    m_frame->setMinimumHeight(360);
    addFrame(m_frame);
    m_frame->setEnabled(false);

    connect(m_spread, &SpreadGrid::leaveCell, this, &GridMasterForm::spread_LeaveCell);
    connect(m_spread, &SpreadGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) { spread_KeyDown(key); });
    // Any cell change marks the current row as holding edits that m_buffer does not have yet.
    connect(m_spread, &SpreadGrid::change, this, [this](int, int) { RowChanged = true; });
    connect(m_spread, &SpreadGrid::gotFocus, this, &GridMasterForm::spread_GotFocus);
    resize(700, 460);
}

// The store's browse recordset and any error are passed to takeNavigation, which decides whether
// the window can open.
bool GridMasterForm::openNavigation(FormError &error)
{
    QSqlError failure;
    return takeNavigation(CodeNameStore(session().gConn, m_table).navigation(&failure), failure, error);
}

// Only add, edit and close are left for a grid master, matching the browse hint.
void GridMasterForm::disableBrowseExtras()
{
    if (CommandHost *h = host()) {
        for (const char *word : {"delete", "search", "first", "previous", "next", "last"})
            h->setCommandEnabled(QLatin1String(word), false);
    }
}

void GridMasterForm::setFirstPattern()
{
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
    disableBrowseExtras();
    InitGrid();
    ClearGrid(m_spread);
    m_frame->setEnabled(false);
    setStatusPanel(2, kBrowseHint);
}

// Grid columns are numbered from 1 and header sections from 0, hence col - 1.
void GridMasterForm::InitGrid()
{
    m_spread->setAllLocked(false);
    QFont header = m_spread->font();
    header.setBold(true);
    for (int col = 1; col <= 3; ++col)
        m_spread->setColHeaderFont(col, header);
    // A caption is never cut: a column is at least as wide as its bold header needs.
    const QHeaderView *captions = m_spread->horizontalHeader();
    // qMax(1, ...) avoids a division by zero. For example, a header needing 90 px with a 1 px
    // frame and 6 px characters gives a width of ceil(88 / 6) = 15.
    const double perChar = qMax(1, m_spread->fontMetrics().averageCharWidth());
    for (int col = 1; col <= 3; ++col) {
        const int needed = captions->sectionSizeHint(col - 1);
        if (m_spread->columnWidth(col - 1) < needed)
            m_spread->setColWidth(col, std::ceil((needed - 2 * m_spread->frameWidth()) / perChar));
    }
    m_spread->setCurCell(kCodeCol, 1);
    m_spread->activate();
}

// Add loads the table, then opens a fresh row after the last stored one; edit only loads. If
// loading fails, loadGrid has already returned to browsing, so nothing more is done.
void GridMasterForm::AEDproc(const QString &operation)
{
    m_frame->setEnabled(true);
    setStatusPanel(1, {});
    setStatusPanel(2, {});
    if (CommandHost *h = host())
        h->setCommandEnabled(QStringLiteral("search"), false);
    if (operation == QLatin1String("add")) {
        setFormMode(QStringLiteral("A"));
        ClearForm(this);
        if (!loadGrid())
            return;
        SetNextAddRow(m_spread->dataRowCount());
    } else if (operation == QLatin1String("edit")) {
        setFormMode(QStringLiteral("E"));
        if (!loadGrid())
            return;
    } else {
        return;
    }
    m_spread->setFocus();
    spread_GotFocus();
}

// The recordset and key are not used; the grid always reloads the whole table.
void GridMasterForm::display_record(std::shared_ptr<NavRecordset> &, const QString &)
{
    loadGrid();
}

// On success the buffer is replaced by the stored rows, which drops earlier typing. On failure the
// window returns to browsing and false tells AEDproc to stop.
bool GridMasterForm::loadGrid()
{
    QSqlError error;
    const auto rows = CodeNameStore(session().gConn, m_table).load(&error);
    if (!rows) {
        MsgBox(Sql::shownError(error), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        backToBrowse();
        return false;
    }
    m_buffer.clear();
    for (const CodeName &row : *rows)
        m_buffer.addLoaded(row.code, row.name);
    showBuffer();
    return true;
}

// setMaxRows(0) then 1 empties the grid before the rows are rebuilt. RowChanged is reset because
// the grid now equals the buffer, and a row buffered for deletion is shown ticked.
void GridMasterForm::showBuffer()
{
    m_frame->setEnabled(true);
    ClearForm(this);
    m_spread->setMaxRows(0);
    m_spread->setMaxRows(1);
    m_spread->setColLocked(kCodeCol, false);
    m_spread->setColBackColor(kCodeCol, kWhite);
    RowChanged = false;
    int i = 0;
    for (const EditBuffer::Row &row : m_buffer.rows()) {
        ++i;
        if (m_spread->maxRows() < i)
            m_spread->setMaxRows(i);
        m_spread->setCellText(kCodeCol, i, row.Freasoncd);
        m_spread->setCellBackColor(kCodeCol, i, kYellow);
        m_spread->setCellLocked(kCodeCol, i, true);
        m_spread->setCellText(kNameCol, i, row.Fdescpn);
        m_spread->setCellValue(DeleteCol, i, row.mode == QLatin1Char('D') ? 1 : 0);
    }
    m_spread->setCurCell(kCodeCol, 1);
    m_spread->activate();
}

// reopen reloads the buffer against the stored table. It returns the codes whose typed edits were
// dropped, and the message lists them. If it fails, the grid is left as it was and both the
// refusal and the error are shown.
void GridMasterForm::reopenAfter(const CodeNameStore::Outcome &refusal)
{
    QSqlError error;
    const auto gone = CodeNameStore(session().gConn, m_table).reopen(m_buffer, refusal.staleCode, &error);
    if (!gone) {
        MsgBox(refusal.message + QLatin1Char('\n') + Sql::shownError(error));
        return;
    }
    showBuffer();
    // The cursor on the refused row, shown as stored now.
    for (int r = 1; r <= m_spread->dataRowCount(); ++r) {
        // Both sides are normalised, so a cell holding " ab" still finds stale code "AB".
        if (CodeNameStore::storedCode(m_spread->cellText(kCodeCol, r)) == refusal.staleCode) {
            m_spread->setCurCell(kCodeCol, r);
            m_spread->activate();
            break;
        }
    }
    m_spread->setFocus();
    // Chooses "code" or "codes" for the count of dropped edits.
    const QString codes = gone->size() == 1 ? QStringLiteral("code ") : QStringLiteral("codes ");
    MsgBox(refusal.message + QStringLiteral(" The grid now shows the table as stored; what was typed for ") + codes +
           gone->join(QStringLiteral(", ")) + QStringLiteral(" is gone, the rest is kept: save again."));
}

// Clearing m_buffer drops every unsaved edit; the frame is disabled again.
void GridMasterForm::backToBrowse()
{
    ClearForm(this);
    setFormMode(QStringLiteral("Z"));
    setStatusPanel(1, {});
    setStatusPanel(2, {});
    m_spread->setMaxRows(0);
    m_spread->setMaxRows(1);
    m_spread->setColLocked(kCodeCol, false);
    m_spread->setColBackColor(kCodeCol, kWhite);
    m_buffer.clear();
    RowChanged = false;
    m_frame->setEnabled(false);
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
    disableBrowseExtras();
    setStatusPanel(2, kBrowseHint);
}

// The cursor's row is checked and buffered first; the loop then skips it.
void GridMasterForm::CmdSave_Click()
{
    if (!chkcurrentrow())
        return;
    // Rows changed and left without being buffered are checked too, so none is lost unseen.
    const int current = m_spread->activeRow();
    for (int r = 1; r <= m_spread->dataRowCount(); ++r) {
        if (r == current)
            continue;
        const QString code = m_spread->cellText(kCodeCol, r).trimmed();
        const QString name = m_spread->cellText(kNameCol, r).trimmed();
        const bool ticked = m_spread->cellValue(DeleteCol, r) == 1;
        // A row left entirely empty and unticked is not a record and is skipped.
        if (code.isEmpty() && name.isEmpty() && !ticked)
            continue;
        const EditBuffer::Row *held = code.isEmpty() ? nullptr : m_buffer.find(code);
        // A row equal to its buffered form is skipped. For example, a loaded row "A"/"Arts" left
        // as it was is skipped, but the same row ticked for deletion and never left is checked and
        // buffered here.
        if (held && held->Fdescpn == name && (held->mode == QLatin1Char('D')) == ticked)
            continue;
        // Passing r adds "(row r)" to the message. The first bad row stops the save before
        // anything is sent.
        if (!chkmandatory(r, r))
            return;
        updatedatabase(r);
    }
    // The whole buffer goes to the store in one call; the window's state changes only according to
    // the result.
    const CodeNameStore::Outcome outcome = CodeNameStore(session().gConn, m_table).save(m_buffer);
    switch (outcome.result) {
    case CodeNameStore::Result::Saved:
        // Committed; only now does the window go back to browsing.
        backToBrowse();
        return;
    case CodeNameStore::Result::Empty:
        warn(outcome.message);
        return;
    case CodeNameStore::Result::Refused:
        // A row gone stale opens the grid again, so that no later save is refused for it.
        if (!outcome.staleCode.isEmpty()) {
            reopenAfter(outcome);
            return;
        }
        MsgBox(outcome.message);
        return;
    case CodeNameStore::Result::Failed:
        MsgBox(Sql::shownError(outcome.error));
        return;
    }
}

void GridMasterForm::cmdCancel_Click()
{
    backToBrowse();
}

// The window is made the session's active form before the search list opens.
void GridMasterForm::cmdsearch_Click()
{
    ClearForm(this);
    m_frame->setEnabled(true);
    session().gActiveForm = this;
    ShowSearchList();
}

// Cell texts are compared exactly, without trimming or case change; the code column is typed in
// capitals.
bool GridMasterForm::codeRepeated(int row) const
{
    const QString code = m_spread->cellText(kCodeCol, row);
    const int last = m_spread->dataRowCount();
    for (int r = 1; r <= last; ++r) {
        if (r != row && m_spread->cellText(kCodeCol, r) == code)
            return true;
    }
    return false;
}

// The code is checked only when the cursor moves forward or leaves the row, never when it goes up.
// An empty name is refused in any direction. An all-blank code is also cleared of its spaces.
bool GridMasterForm::chkcell(int col, int row, int newCol, int newRow)
{
    Q_UNUSED(newCol);
    if (FormMode() == QLatin1String("Z"))
        return true;
    if (col == kCodeCol && (newRow == -1 || newRow >= row)) {
        if (m_spread->cellText(kCodeCol, row).trimmed().isEmpty()) {
            info(m_texts.noun + QStringLiteral(" code should be Entered"));
            m_spread->setCellText(kCodeCol, row, QString());
            return false;
        }
        if (codeRepeated(row)) {
            info(m_texts.noun + QStringLiteral(" code already Exist!!"));
            return false;
        }
        return true;
    }
    if (col == kNameCol && m_spread->cellText(kNameCol, row).trimmed().isEmpty()) {
        info(m_texts.noun + QStringLiteral(" Name should be Entered"));
        return false;
    }
    return true;
}

// Checks run in order: code present, code not repeated, name present. The first failure puts the
// cursor on the bad cell. Called without namedRow, as for the cursor's row, messages carry no row
// number. Passing clears RowChanged.
bool GridMasterForm::chkmandatory(int row, int namedRow)
{
    if (FormMode() == QLatin1String("Z"))
        return true;
    // At a save, a row other than the cursor's says which it is.
    const QString where = namedRow > 0 ? QStringLiteral(" (row %1)").arg(namedRow) : QString();
    if (m_spread->cellText(kCodeCol, row).trimmed().isEmpty()) {
        warn(m_texts.noun + QStringLiteral(" code should be Entered") + where);
        m_spread->setCellText(kCodeCol, row, QString());
        m_spread->setCurCell(kCodeCol, row);
        m_spread->activate();
        m_spread->setFocus();
        return false;
    }
    if (codeRepeated(row)) {
        warn(m_texts.noun + QStringLiteral(" Code already Entered") + where);
        m_spread->setCurCell(kCodeCol, row);
        m_spread->activate();
        m_spread->setFocus();
        return false;
    }
    if (m_spread->cellText(kNameCol, row).trimmed().isEmpty()) {
        warn(m_texts.noun + QStringLiteral(" Name should be entered.") + where);
        m_spread->setCurCell(kNameCol, row);
        if (namedRow > 0)
            m_spread->activate();
        return false;
    }
    RowChanged = false;
    return true;
}

// The raw cell texts and the tick go into the buffer; nothing is written to the database here.
void GridMasterForm::updatedatabase(int row)
{
    m_buffer.put(m_spread->cellText(kCodeCol, row), m_spread->cellText(kNameCol, row),
                 m_spread->cellValue(DeleteCol, row) == 1);
}

// Inside the loaded rows, the cursor moves to the next row's code, which stays locked. At the end
// a fresh, unlocked white row is appended. For example, with 3 rows and row 3, row 4 is inserted
// and entered.
void GridMasterForm::SetNextAddRow(int row)
{
    const int last = m_spread->dataRowCount();
    if (row < last) {
        m_spread->setCellLocked(kCodeCol, row + 1, true);
        m_spread->activateCell(kCodeCol, row + 1);
        return;
    }
    m_spread->setMaxRows(last);
    m_spread->insertFreshRow(last + 1);
    m_spread->setCellLocked(kCodeCol, last + 1, false);
    m_spread->setCellBackColor(kCodeCol, last + 1, kWhite);
    m_spread->activateCell(kCodeCol, last + 1);
}

// A row with no code has nothing to keep, so it passes without any check.
bool GridMasterForm::chkcurrentrow()
{
    const int row = m_spread->activeRow();
    if (row < 1 || m_spread->cellText(kCodeCol, row).trimmed().isEmpty()) {
        RowChanged = false;
        return true;
    }
    if (!chkmandatory(row)) {
        m_spread->activate();
        m_spread->setFocus();
        return false;
    }
    updatedatabase(row);
    RowChanged = false;
    return true;
}

// The cursor is held on the cell being left until the checks below allow the move.
void GridMasterForm::spread_LeaveCell(int col, int row, int newCol, int newRow)
{
    m_spread->setCurCell(col, row);
    // No checks are made in browse mode, for another active form, or while a box is up.
    if (FormMode() == QLatin1String("Z") || session().gActiveForm != this || boxUp())
        return;
    QWidget *focused = QApplication::focusWidget();
    const QString focusTag = controlTag(focused);
    // Moving focus to cancel is never blocked by a check on the row being dropped.
    if (focusTag == QLatin1String("cancel"))
        return;
    // With the grid itself still focused, a target of -1 is skipped without any check.
    if (focusTag == QLatin1String(SpreadGrid::tag) && (newRow == -1 || newCol == -1))
        return;
    // Moving left within the same row is never checked.
    if (newRow == row && newCol < col)
        return;
    // Leaving the code cell to -1 while a help table is set is not checked.
    if (col == kCodeCol && newCol == -1 && !session().gHelpTable.trimmed().isEmpty())
        return;

    // Moving up locks and marks the row entered. An unchanged row, or one whose cells are all
    // blank and unticked, may be left without any check; the loop stops at the first non-blank
    // cell.
    if (newRow < row && newRow != -1) {
        m_spread->setCellLocked(kCodeCol, newRow, true);
        m_spread->setCellBackColor(kCodeCol, newRow, kYellow);
        if (!RowChanged)
            return;
        bool blank = true;
        for (int c = 1; c <= 3 && blank; ++c) {
            if (c == DeleteCol) {
                blank = m_spread->cellValue(c, row) == 0;
            } else if (m_spread->cellText(c, row).trimmed().isEmpty()) {
                m_spread->setCellText(c, row, QString());
            } else {
                blank = false;
            }
        }
        if (blank) {
            RowChanged = false;
            return;
        }
    }

    // A failed cell check puts the cursor back on that cell.
    if (!chkcell(col, row, newCol, newRow)) {
        if (col != kCodeCol)
            setStatusPanel(1, {});
        m_spread->activateCell(col, row);
        m_spread->setFocus();
        return;
    }
    // Within the row, or leaving the grid, only the cell is checked; the row is buffered once the
    // cursor leaves it or reaches the delete column.
    if (newCol != DeleteCol && (newRow == row || newRow == -1))
        return;

    // A complete row is buffered and its code marked; moving down or along opens the next row.
    if (chkmandatory(row)) {
        updatedatabase(row);
        m_spread->setCellBackColor(kCodeCol, row, kYellow);
        if (newRow >= row)
            SetNextAddRow(row);
        m_spread->setFocus();
        return;
    }
    m_spread->activate();
    m_spread->setFocus();
    if (newRow > row)
        m_spread->activateCell(kCodeCol, newRow);
}

// Escape blanks only a row whose code is not buffered yet. F7 toggles the tick of a buffered row
// and buffers it again. F4 appends a row. F7 and F4 are ignored while the current row has
// unbuffered edits.
void GridMasterForm::spread_KeyDown(int key)
{
    const int row = m_spread->activeRow();
    if (row < 1 || FormMode() == QLatin1String("Z"))
        return;
    const QString code = m_spread->cellText(kCodeCol, row);
    if (key == Qt::Key_Escape) {
        if (!m_buffer.find(code)) {
            m_spread->setCellText(kCodeCol, row, QString());
            m_spread->setCellText(kNameCol, row, QString());
            m_spread->setCellValue(DeleteCol, row, 0);
            m_spread->activateCell(kCodeCol, row);
            RowChanged = false;
        }
    } else if (key == Qt::Key_F7 && !RowChanged) {
        if (m_buffer.find(code)) {
            m_spread->setCellValue(DeleteCol, row, m_spread->cellValue(DeleteCol, row) == 1 ? 0 : 1);
            updatedatabase(row);
        }
    } else if (key == Qt::Key_F4 && !RowChanged) {
        SetNextAddRow(m_spread->dataRowCount());
    }
}

// The edit hint shows whenever the grid takes focus outside browse mode.
void GridMasterForm::spread_GotFocus()
{
    if (FormMode() != QLatin1String("Z"))
        setStatusPanel(2, kEditHint);
}
