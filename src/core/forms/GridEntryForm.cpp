/*
 * Runs a grid entry window: header code fields choose a group of students, and a SpreadGrid lists
 * one row per register number. The grid's columns are Reg. No., Name, the setup's columns, a tick
 * column at DataColCount and a hidden row-status column at rowStatusCol(). AEDproc sets the mode
 * ("A", "E" or "D") and restoreToolbar returns the window to "Z". When a code field is left it is
 * checked, and a valid college code lists the group through loadGroup. Grid events keep the shared
 * flags RowEdited, RegNoEdited, BlankRow and CellTextBefore, and mark each row's status.
 * CmdSave_Click then sends every row marked "A", "U" or "E" to saveRows.
 */
#include "GridEntryForm.h"

#include "core/admin/ApplyAppearance.h"
#include "core/admin/ColourText.h"
#include "core/forms/CodeCheckStore.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/forms/ListedNames.h"
#include "core/forms/frmHLPItem.h"
#include "core/session/CommandHost.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlField>
#include <QVBoxLayout>

namespace {
// Title of the message boxes raised through warn and the form's other boxes.
const QString kMessage = QStringLiteral("Message");
// Second status panel text while the window browses or waits in the Reg. No. column.
const QString kBrowseKeys = QStringLiteral(" F4-Add, F5-Edit, F6-Save, F7-Delete, F11-Cancel");
const QString kRegNoHint = QStringLiteral("Enter Reg. No., maximum length 8");
// Fixed grid columns: Reg. No. is column 1 and Name column 2, so the setup's columns start at 3.
constexpr int kRegNoCol = 1;
constexpr int kNameCol = 2;

// A message or question box is up: its own, or the dispatcher's "Confirm cancel". The focus went
// to the box, not to another cell, so no cell or row is checked under it.
bool boxUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

// The keys a header code field handles itself through headerKey instead of the shared key
// handlers.
bool isMoveKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up;
}

// The background changes only when colourText parses to a colour, so an unknown text keeps the old
// background, while boldness is always set.
void paint(QWidget *widget, const QString &colourText, bool bold)
{
    if (const std::optional<QColor> c = ColourText::colour(colourText)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, *c);
        widget->setPalette(palette);
    }
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}
} // namespace

// The header and grid frames both start disabled, and AEDproc enables them for add, edit or
// delete.
GridEntryForm::GridEntryForm(const GridEntrySetup &setup, QWidget *parent)
    : ChildFormShell(Family::GridEntry, parent), DataColCount(setup.dataColCount), m_setup(setup),
      m_handlers(new FieldKeyHandlers(this))
{
    setObjectName(setup.name);
    setWindowTitle(setup.caption);

    auto *header = new QWidget(this);
    m_header = new QGridLayout(header);
    addFrame(header);

    auto *gridFrame = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(gridFrame);
    // A "Select All" box exists only when the setup names a tick column to fill, and chk(0)
    // returns it, or nullptr without one.
    if (setup.selectAllCol > 0) {
        m_chk = new QCheckBox(QStringLiteral("Select All"), gridFrame);
        m_chk->setObjectName(QStringLiteral("chk_0"));
        gridLayout->addWidget(m_chk);
        connect(m_chk, &QCheckBox::toggled, this, &GridEntryForm::selectAll);
    }
    m_spread = new SpreadGrid(gridFrame);
    m_spread->setObjectName(QStringLiteral("spread"));
    gridLayout->addWidget(m_spread);
    addFrame(gridFrame);
    gridFrame->setMinimumSize(640, 320);
    buildGrid();

    connect(m_spread, &SpreadGrid::editMode, this, &GridEntryForm::spread_EditMode);
    connect(m_spread, &SpreadGrid::gotFocus, this, &GridEntryForm::spread_GotFocus);
    // Modifiers are dropped: spread_KeyDown looks only at the key.
    connect(m_spread, &SpreadGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) { spread_KeyDown(key); });
    connect(m_spread, &SpreadGrid::leaveCell, this, &GridEntryForm::spread_LeaveCell);

    header->setEnabled(false);
    gridFrame->setEnabled(false);
    resize(720, 520);
}

QCheckBox *GridEntryForm::chk(int index) const
{
    return index == 0 ? m_chk : nullptr;
}

// Lays out the columns: 1 Reg. No., 2 Name, then each setup column in order from 3. With two setup
// columns they take 3 and 4. The tick and status columns are set last.
void GridEntryForm::buildGrid()
{
    m_spread->setMaxCols(rowStatusCol());
    m_spread->setMaxRows(1);
    m_spread->setColHeader(kRegNoCol, QStringLiteral("Reg. No."));
    m_spread->setColHeader(kNameCol, QStringLiteral("Name"));
    // Reg. No. cells take 10 characters when the setup asks for it, otherwise 15, and are
    // upper-cased as typed.
    m_spread->setColMaxLength(kRegNoCol, m_setup.regNoCellLength10 ? 10 : 15);
    m_spread->setColUpperCase(kRegNoCol, true);
    m_spread->setColWidth(kRegNoCol, m_setup.regNoWidth);
    m_spread->setColWidth(kNameCol, m_setup.nameWidth);
    int col = kNameCol;
    for (const GridEntryColumn &c : m_setup.columns) {
        ++col;
        m_spread->setColHeader(col, c.header);
        m_spread->setColWidth(col, c.width);
        m_spread->setColType(col, c.type);
        m_spread->setColMaxLength(col, c.maxLength);
        m_spread->setColUpperCase(col, c.upperCase);
    }
    // Runs after the loop, so a setup column that falls on DataColCount still becomes a check box.
    m_spread->setColType(DataColCount, SpreadGrid::CellType::CheckBox);
    m_spread->setColWidth(DataColCount, 1.75);
    m_spread->setColWidth(rowStatusCol(), 0.57);
}

void GridEntryForm::showEvent(QShowEvent *event)
{
    // The window's look once all member controls exist.
    if (!m_appearanceApplied) {
        m_appearanceApplied = true;
        ApplyAppearance(this);
    }
    ChildFormShell::showEvent(event);
}

// Adds one layout row: a label, a five-character code box named text_<codeIndex> and, when
// displayIndex is not negative, a disabled box named text_<displayIndex> for the looked-up name.
// m_displayOf links the two boxes.
void GridEntryForm::addHeaderRow(const QString &label, int codeIndex, const QString &tip, int displayIndex)
{
    const int row = m_header->rowCount();
    auto *caption = new QLabel(label, frame(0));
    auto *code = new QLineEdit(frame(0));
    code->setObjectName(QStringLiteral("text_%1").arg(codeIndex));
    code->setMaxLength(5);
    code->setToolTip(tip);
    code->setFixedWidth(80);
    caption->setBuddy(code);
    m_header->addWidget(caption, row, 0);
    m_header->addWidget(code, row, 1);
    m_text.insert(codeIndex, code);
    // m_codeFields lists the boxes that eventFilter, SetFieldColor and CmdSave_Click treat as
    // header codes.
    m_codeFields << codeIndex;
    if (displayIndex >= 0) {
        auto *display = new QLineEdit(frame(0));
        display->setObjectName(QStringLiteral("text_%1").arg(displayIndex));
        display->setEnabled(false);
        display->setMinimumWidth(360);
        m_header->addWidget(display, row, 2);
        m_text.insert(displayIndex, display);
        registerField(QLatin1Char('T'), displayIndex, display);
        m_displayOf.insert(codeIndex, displayIndex);
    }
    // Enter, Down and Up are left to eventFilter and headerKey, which can step into the grid after
    // the last field.
    FieldOptions options;
    options.enterMoves = false; // the family's own move, with the step into the grid
    options.downMoves = false;
    options.upMoves = false;
    // F1 in a code box opens the lookup that headerHelp describes for that index.
    options.lookup = [this, codeIndex] { headerLookup(codeIndex); };
    // The check on leaving runs once: when headerKey or CmdSave_Click has already passed the
    // field, the mark is cleared and the check is skipped.
    options.followUp = [this, codeIndex] {
        if (m_checkedField == codeIndex) { // already checked on its way into the grid
            m_checkedField = -1;
            return true;
        }
        return headerLeft(codeIndex);
    };
    m_handlers->attach(QLatin1Char('T'), codeIndex, code, options);
}

// Status letters in the hidden column: "A" for an added row, "E" for a loaded row, "U" for a
// loaded row whose Reg. No. changed. Any other value is left out of a save.
QString GridEntryForm::RowStatus(int row) const
{
    return m_spread->cellText(rowStatusCol(), row).trimmed();
}

void GridEntryForm::setRowStatus(int row, const QString &status)
{
    m_spread->setCellText(rowStatusCol(), row, status);
}

// Falls back to RGB 255,255,192 when the session's entry colour text does not parse.
QColor GridEntryForm::entryColour() const
{
    return ColourText::colour(session().gColFieldEntry).value_or(QColor(255, 255, 192));
}

QColor GridEntryForm::defaultColour() const
{
    return ColourText::colour(session().gColFieldDefault).value_or(QColor(Qt::white));
}

void GridEntryForm::warn(const QString &text) const
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, kMessage);
}

QString GridEntryForm::regNoList(const QStringList &regNos)
{
    return listedNames(regNos);
}

// ---- Window and modes -------------------------------------------------------------------------

void GridEntryForm::SetFocusOrder()
{
    setFocusLists(m_setup.focusList, m_setup.focusList);
}

bool GridEntryForm::openNavigation(FormError &)
{
    // The family browses nothing: the navigation commands stay disabled.
    session().gNavRs = std::make_shared<NavRecordset>();
    return true;
}

// Resets locks: every cell is unlocked, then the Name column and the setup columns marked locked
// (setup column i is grid column 3+i) are locked. Protection makes those locks take effect. The
// cursor goes to Reg. No. of row 1.
void GridEntryForm::InitGrid()
{
    m_spread->setColHidden(rowStatusCol(), true);
    m_spread->setAllLocked(false);
    m_spread->setColLocked(kNameCol, true);
    for (int i = 0; i < m_setup.columns.size(); ++i) {
        if (m_setup.columns.at(i).locked)
            m_spread->setColLocked(kNameCol + 1 + i, true);
    }
    m_spread->setProtection(true);
    m_spread->setColBackColor(kRegNoCol, palette().color(QPalette::Base));
    QFont bold = m_spread->font();
    bold.setBold(true);
    for (int col = 1; col <= rowStatusCol(); ++col)
        m_spread->setColHeaderFont(col, bold);
    m_spread->setCurCell(kRegNoCol, 1);
    m_spread->activate();
}

// Returns the window to browse mode "Z": fields cleared, the grid cut to one row, code fields
// painted as entry fields, both frames disabled, and every flag and CellTextBefore reset.
void GridEntryForm::restoreToolbar()
{
    setFormMode(QStringLiteral("Z"));
    // Qt stacks override cursors and restoreOverrideCursor pops one level, so the loop removes
    // every level still set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ClearForm(this);
    m_spread->setMaxRows(1);
    InitGrid();
    m_spread->setGridBackColor(palette().color(QPalette::Base));
    if (QLineEdit *degree = text(0))
        degree->setEnabled(true);
    SetFieldColor(QStringLiteral("A"));
    frame(0)->setEnabled(false);
    frame(1)->setEnabled(false);
    setStatusPanel(1, {});
    setStatusPanel(2, kBrowseKeys);
    ChildFormShell::restoreToolbar();
    BlankRow = false;
    RowEdited = false;
    RegNoEdited = false;
    CellTextBefore.clear();
    m_checkedField = -1;
}

// "H" paints the code fields in the default colour, not bold, while they are open for typing. "A"
// and "D" paint them in the entry colour, bold. Any other mode is ignored.
void GridEntryForm::SetFieldColor(const QString &mode)
{
    const bool open = mode == QLatin1String("H");
    if (!open && mode != QLatin1String("A") && mode != QLatin1String("D"))
        return;
    for (int index : std::as_const(m_codeFields))
        paint(text(index), open ? session().gColFieldDefault : session().gColFieldEntry, !open);
}

// Opens the window for an operation. Both frames and the degree box are enabled in every case, so
// an unknown operation string only enables them.
void GridEntryForm::AEDproc(const QString &operation)
{
    SetFocusOrder();
    m_checkedField = -1;
    frame(0)->setEnabled(true);
    frame(1)->setEnabled(true);
    text(0)->setEnabled(true);
    // Add starts from an empty window with a one-row grid, and search is disabled until the window
    // returns to browse.
    if (operation == QLatin1String("add")) {
        setFormMode(QStringLiteral("A"));
        SetFieldColor(QStringLiteral("H"));
        ClearForm(this);
        m_spread->setMaxRows(1);
        InitGrid();
        m_spread->setGridBackColor(palette().color(QPalette::Base));
        if (CommandHost *h = host())
            h->setCommandEnabled(QStringLiteral("search"), false);
        text(0)->setFocus(Qt::OtherFocusReason);
        // Row 1 is marked added so that it is saved, and so that Escape can clear it as the last
        // new row.
        setRowStatus(1, QStringLiteral("A"));
    } else if (operation == QLatin1String("edit")) {
        setFormMode(QStringLiteral("E"));
        SetFieldColor(QStringLiteral("H"));
        text(0)->setFocus(Qt::OtherFocusReason);
    } else if (operation == QLatin1String("delete")) {
        // Delete shows loaded rows with Reg. No. locked and in the entry colour.
        m_spread->setColLocked(kRegNoCol, true);
        m_spread->setGridBackColor(entryColour());
        setFormMode(QStringLiteral("D"));
        text(0)->setFocus(Qt::OtherFocusReason);
        SetFieldColor(QStringLiteral("H"));
    }
}

void GridEntryForm::cmdCancel_Click()
{
    restoreToolbar();
}

void GridEntryForm::cmdExit_Click()
{
    closeForm();
}

// Does nothing for a null recordset or one positioned before the first or after the last record;
// otherwise word is passed to loadGroup as its tag.
void GridEntryForm::display_record(std::shared_ptr<NavRecordset> &rs, const QString &word)
{
    if (!rs || rs->bof() || rs->eof())
        return;
    loadGroup(word);
}

// ---- Header fields ----------------------------------------------------------------------------

HelpCondition GridEntryForm::headerHelp(int) const
{
    return {};
}

// Without a table from headerHelp, F1 opens nothing. The chosen code and its name go into the code
// box and its display box.
void GridEntryForm::headerLookup(int index)
{
    const HelpCondition help = headerHelp(index);
    if (help.table.isEmpty())
        return;
    lookUpInto(help.table, help.fields, help.condition, help.values, text(index), text(displayOf(index)));
}

// Only key presses on registered code boxes with a move key reach headerKey. headerKey returns
// true on every path, so those keys are consumed.
bool GridEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        const int index = field ? m_text.key(field, -1) : -1;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (index >= 0 && m_codeFields.contains(index) && isMoveKey(key) && headerKey(field, index, key))
            return true;
    }
    return ChildFormShell::eventFilter(watched, event);
}

// Up always moves back. Down, Return or Enter move forward unless the box is the last entry of
// navList. From the last box the move goes into the grid.
bool GridEntryForm::headerKey(QLineEdit *field, int index, int key)
{
    if (key == Qt::Key_Up) {
        ::MoveFocus(this, QStringLiteral("T"), index, navList, QStringLiteral("U"));
        return true;
    }
    // Example: with navList "T0,T3", Return on T0 moves to T3 and Return on T3 heads for the grid.
    const QStringList entries = navList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool last = !entries.isEmpty() && entries.last().trimmed() == QStringLiteral("T%1").arg(index);
    if (!last) {
        ::MoveFocus(this, QStringLiteral("T"), index, navList, QStringLiteral("D"));
        return true;
    }
    // Into the grid only once the field has passed, so the group is listed before the grid opens.
    if (!leaveField(index) || FormMode() == QLatin1String("Z") || QApplication::focusWidget() != field)
        return true;
    // Reached only when the box passed, the mode is not "Z" and focus still sits on the box. A box
    // or the delete step may have changed either, and then the key is swallowed without a move.
    // The mark stops followUp from checking the box again when it loses focus.
    m_checkedField = index;
    MoveFocus(QStringLiteral("T"), index, QStringLiteral("D"));
    return true;
}

// A mandatory box left empty is refused with a message before its code is looked up.
bool GridEntryForm::leaveField(int index)
{
    QLineEdit *field = text(index);
    if (!FieldOK(mandList, QStringLiteral("T"), index, tabIndex(field), field->text().trimmed(), tabIndex(m_spread),
                 QString::fromLatin1(SpreadGrid::tag))) {
        MsgBox(QStringLiteral("Information should be entered"), MsgButtons::Ok, MsgIcon::Information, kMessage);
        return false;
    }
    return headerLeft(index);
}

// Only a downward move from the last of the first navCount entries opens the grid frame and
// focuses the grid. Every other move goes to the shared ::MoveFocus.
void GridEntryForm::MoveFocus(const QString &ctlType, int index, const QString &direction)
{
    const QStringList entries = navList.split(QLatin1Char(',')).mid(0, navCount);
    const QString own = ctlType + QString::number(index);
    if (direction == QLatin1String("D") && !entries.isEmpty() && entries.last().trimmed() == own) {
        frame(1)->setEnabled(true);
        m_spread->setFocus(Qt::TabFocusReason);
        return;
    }
    ::MoveFocus(this, ctlType, index, navList, direction);
}

// Re-enables the header frame, which spread_GotFocus disables, so the refused box can take focus
// again.
void GridEntryForm::backToField(int index)
{
    frame(0)->setEnabled(true);
    if (QLineEdit *field = text(index)) {
        field->setEnabled(true);
        field->setFocus(Qt::OtherFocusReason);
    }
}

// Index 0 is checked as a degree code and index 3 as a college code. A valid college goes on to
// groupChosen. Any other index passes unchecked.
bool GridEntryForm::headerLeft(int index)
{
    if (index == 0)
        return checkDegree(0);
    if (index == 3) {
        if (!checkCollege(3))
            return false;
        groupChosen();
    }
    return true;
}

// Looks up the trimmed, upper-cased code in degree.fdegree. The box is rewritten upper-cased and
// its display box gets fdescpn.
bool GridEntryForm::checkDegree(int index)
{
    QLineEdit *field = text(index);
    const QString code = field->text().trimmed().toUpper();
    const CodeLookup found =
        CodeCheckStore(session().gConn).find(QStringLiteral("degree"), QStringLiteral("fdegree"), code, {}, {});
    // gCheckRs takes the first row even when the lookup fails or finds nothing.
    session().gCheckRs = found.first;
    if (!found.ok) {
        warn(found.errorText);
        return false;
    }
    // An unknown code keeps focus in its box: the message is shown and backToField reopens the
    // header.
    if (found.rows == 0) {
        MsgBox(QStringLiteral("Invalid Degree Code"), MsgButtons::Ok, MsgIcon::Exclamation);
        backToField(index);
        return false;
    }
    field->setText(code);
    if (QLineEdit *display = text(displayOf(index)))
        display->setText(found.first.value(QStringLiteral("fdescpn")).toString());
    return true;
}

bool GridEntryForm::checkCollege(int index)
{
    QLineEdit *field = text(index);
    const QString code = field->text().trimmed().toUpper();
    const CodeLookup found =
        CodeCheckStore(session().gConn).find(QStringLiteral("college"), QStringLiteral("fcollcode"), code, {}, {});
    session().gCheckRs = found.first;
    if (!found.ok) {
        warn(found.errorText);
        return false;
    }
    if (found.rows == 0) {
        MsgBox(QStringLiteral("Invalid College Code"), MsgButtons::Ok, MsgIcon::Exclamation);
        backToField(index);
        return false;
    }
    field->setText(code);
    if (QLineEdit *display = text(displayOf(index)))
        display->setText(found.first.value(QStringLiteral("fcollname")).toString());
    return true;
}

bool GridEntryForm::groupExists(QSqlError &)
{
    return false;
}

std::optional<GridEntryGroup> GridEntryForm::listGroup(QSqlError &)
{
    return GridEntryGroup{};
}

// A query error stops here with the shown error. An existing group is loaded in edit form.
void GridEntryForm::groupChosen()
{
    QSqlError error;
    const bool exists = groupExists(error);
    if (error.isValid()) {
        warn(Sql::shownError(error));
        return;
    }
    if (exists)
        loadGroup(QStringLiteral("edit"));
    // In delete mode with the setup's delete step, the confirmation follows at once. Its
    // restoreToolbar puts the window in "Z", which CmdSave_Click and headerKey test for
    // afterwards.
    if (FormMode() == QLatin1String("D") && m_setup.deleteStep)
        DeleteRecord();
}

// Lists the chosen group into the grid. A failed query gives a critical box and stops. An empty
// group gives "No records found" and, for "add" or "edit", puts focus back on the degree box.
void GridEntryForm::loadGroup(const QString &tag)
{
    QSqlError error;
    const std::optional<GridEntryGroup> group = listGroup(error);
    // An empty optional means the query failed, so error holds the reason.
    if (!group) {
        MsgBox(Sql::shownError(error), MsgButtons::Ok, MsgIcon::Critical, kMessage);
        setStatusPanel(1, {});
        return;
    }
    if (group->rows.isEmpty()) {
        warn(QStringLiteral("No records found"));
        if (tag == QLatin1String("add") || tag == QLatin1String("edit"))
            text(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    setStatusPanel(1, QStringLiteral("Loading Please Wait ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frame(1)->setEnabled(true);
    // The header keeps what was typed; ClearForm is for the grid and its box.
    QHash<int, QString> typed;
    // ClearForm empties every entry control, header boxes included, so the typed header texts are
    // kept here and written back after it.
    for (auto it = m_text.cbegin(); it != m_text.cend(); ++it)
        typed.insert(it.key(), it.value()->text());
    ClearForm(this);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        text(it.key())->setText(it.value());
    auto put = [this](int index, const QString &value) {
        // A null value leaves the text that was written back from before the clear.
        if (QLineEdit *field = text(index); field && !value.isNull())
            field->setText(value);
    };
    put(0, group->degree);
    put(displayOf(0), group->degreeName);
    if (m_codeFields.contains(3)) {
        put(3, group->college);
        put(displayOf(3), group->collegeName);
    }
    m_spread->setUpdatesEnabled(false);
    m_spread->setMaxRows(0);
    m_spread->setMaxRows(int(group->rows.size()));
    int row = 0;
    for (const QStringList &cells : group->rows) {
        ++row;
        // Cell i of a listed row goes to column i+1 and never into the status column. With
        // rowStatusCol() 6, a row of 7 values fills columns 1 to 5.
        for (int col = 1; col <= cells.size() && col < rowStatusCol(); ++col) {
            if (m_spread->colType(col) == SpreadGrid::CellType::CheckBox)
                m_spread->setCellValue(col, row, cells.at(col - 1) == QLatin1String("1") ? 1 : 0);
            else
                m_spread->setCellText(col, row, cells.at(col - 1));
        }
        // Loaded rows start as "E", so a save sends them even when unchanged.
        setRowStatus(row, QStringLiteral("E"));
    }
    // Listed register numbers cannot be retyped, and the grid takes the entry colour to show it.
    m_spread->setColLocked(kRegNoCol, true);
    m_spread->setGridBackColor(entryColour());
    m_spread->setUpdatesEnabled(true);
    afterLoad();
    setStatusPanel(1, {});
    QApplication::restoreOverrideCursor();
}

// ---- Save and delete --------------------------------------------------------------------------

void GridEntryForm::CmdSave_Click()
{
    QWidget *focused = QApplication::focusWidget();
    const int focusedField = m_text.key(qobject_cast<QLineEdit *>(focused), -1);
    if (focusedField >= 0 && m_codeFields.contains(focusedField) && !text(focusedField)->text().trimmed().isEmpty()) {
        if (!leaveField(focusedField))
            return;
        // Marks the box so its followUp skips the same check when focus leaves it.
        m_checkedField = focusedField;
        if (FormMode() == QLatin1String("Z"))
            return; // the field's delete step ended the mode
    }
    // The header must be complete before any rows are gathered.
    if (!CheckMandatoryFields(this, mandList, mandCount))
        return;
    QList<GridEntrySaveRow> rows;
    // Gathers every data row marked "A", "U" or "E". Each row's columns 1 to DataColCount are
    // taken as text, a check box as "0" or "1". Only Reg. No. is trimmed.
    const int last = m_spread->dataRowCount();
    for (int r = 1; r <= last; ++r) {
        if (!isDataRow(r))
            continue;
        const QString status = RowStatus(r);
        if (status != QLatin1String("A") && status != QLatin1String("U") && status != QLatin1String("E"))
            continue;
        GridEntrySaveRow row{r, status, {}};
        for (int col = 1; col <= DataColCount; ++col) {
            const QString cell = m_spread->colType(col) == SpreadGrid::CellType::CheckBox
                                     ? QString::number(m_spread->cellValue(col, r))
                                     : m_spread->cellText(col, r);
            row.cells << (col == kRegNoCol ? cell.trimmed() : cell);
        }
        rows << row;
    }
    if (rows.isEmpty()) {
        warn(QStringLiteral("No student Details found"));
        m_spread->setFocus(Qt::OtherFocusReason);
        return;
    }
    // On failure the window stays as it is, so nothing typed is lost. On success it returns to
    // browse before listing the register numbers that saveRows reports as unchanged.
    const GridEntryOutcome outcome = saveRows(rows);
    if (!outcome.ok) {
        MsgBox(Sql::shownError(outcome.error));
        return;
    }
    FormError ignored;
    openNavigation(ignored);
    restoreToolbar();
    if (!outcome.notChanged.isEmpty())
        MsgBox(notChangedMessage(outcome.notChanged), MsgButtons::Ok, MsgIcon::Information, kMessage);
}

QString GridEntryForm::notChangedMessage(const QStringList &regNos) const
{
    return QStringLiteral("These register numbers were not changed: ") + regNoList(regNos);
}

GridEntryOutcome GridEntryForm::deleteGroup()
{
    return {true, {}, 0, {}};
}

MsgIcon GridEntryForm::deleteIcon() const
{
    return MsgIcon::Question;
}

// Answering No clears the window and returns to browse. A failed delete returns to browse before
// its error is shown. A delete that changed no rows is reported after the reset.
void GridEntryForm::DeleteRecord()
{
    if (MsgBox(QStringLiteral("Confirm Deletion"), MsgButtons::YesNo, deleteIcon(), QStringLiteral("Delete")) !=
        MsgAnswer::Yes) {
        ClearForm(this);
        restoreToolbar();
        return;
    }
    const GridEntryOutcome outcome = deleteGroup();
    if (!outcome.ok) {
        restoreToolbar();
        warn(Sql::shownError(outcome.error));
        return;
    }
    ClearForm(this);
    FormError ignored;
    openNavigation(ignored);
    restoreToolbar();
    if (outcome.changed == 0)
        MsgBox(QStringLiteral("No candidate was deactivated."), MsgButtons::Ok, MsgIcon::Information, kMessage);
}

// ---- Row procedures ---------------------------------------------------------------------------

bool GridEntryForm::regNoRepeated(int row) const
{
    // True when another data row holds the same trimmed Reg. No. Both callers refuse an empty Reg.
    // No. before calling, so empty rows do not match each other here.
    const QString regNo = m_spread->cellText(kRegNoCol, row).trimmed();
    const int last = m_spread->dataRowCount();
    for (int r = 1; r <= last; ++r) {
        if (r != row && m_spread->cellText(kRegNoCol, r).trimmed() == regNo)
            return true;
    }
    return false;
}

// With Blanks::Count, spaces count as an entry; otherwise the text is trimmed first. A refused
// cell gets a warning and the cursor.
bool GridEntryForm::requireCell(int row, int col, const QString &message, Blanks blanks)
{
    const QString text = m_spread->cellText(col, row);
    if (!(blanks == Blanks::Count ? text : text.trimmed()).isEmpty())
        return true;
    warn(message);
    m_spread->setCurCol(col);
    return false;
}

// In browse mode every row passes. Duplicates are looked for only in a row edited since its last
// check.
bool GridEntryForm::CheckGridRow(int row)
{
    if (FormMode() == QLatin1String("Z"))
        return true;
    if (!requireCell(row, kRegNoCol, QStringLiteral("Reg. No. should be entered")))
        return false;
    if (RowEdited && regNoRepeated(row)) {
        warn(QStringLiteral("Reg. No. already defined"));
        m_spread->setCurCol(kRegNoCol);
        return false;
    }
    return true;
}

RegNoLookup GridEntryForm::lookUpRegNo(const QString &)
{
    return {};
}

// Gives one of three results. Refused: the Reg. No. is empty, the query failed or the number was
// not found. Kept: the cell was not edited since its last check, so nothing is looked up. Found:
// found holds the looked-up cells.
GridEntryForm::RegNoCheck GridEntryForm::checkTypedRegNo(int row, RegNoLookup &found)
{
    const QString regNo = m_spread->cellText(kRegNoCol, row).trimmed();
    if (regNo.isEmpty()) {
        warn(QStringLiteral("Reg. No. should be entered"));
        m_spread->setCurCol(kRegNoCol);
        return RegNoCheck::Refused;
    }
    // Kept skips the lookup, so a row whose cells were not retyped is not queried again.
    if (!RegNoEdited)
        return RegNoCheck::Kept;
    found = lookUpRegNo(regNo);
    if (!found.ok) {
        MsgBox(Sql::shownError(found.error));
        return RegNoCheck::Refused;
    }
    if (!found.found) {
        MsgBox(QStringLiteral("Invalid Reg. No."), MsgButtons::Ok, MsgIcon::Exclamation);
        m_spread->setCurCol(kRegNoCol);
        return RegNoCheck::Refused;
    }
    return RegNoCheck::Found;
}

// Checks a Reg. No. only when the cursor leaves column 1 to the same row or a later one, and
// outside browse mode. A move upward is let through unchecked.
bool GridEntryForm::LookupRegNo(int col, int row, int newCol, int newRow)
{
    Q_UNUSED(newCol);
    if (FormMode() == QLatin1String("Z") || col != kRegNoCol || newRow < row)
        return true;
    RegNoLookup found;
    const RegNoCheck checked = checkTypedRegNo(row, found);
    // Kept counts as passing, and Refused stops the move.
    if (checked != RegNoCheck::Found)
        return checked == RegNoCheck::Kept;
    if (regNoRepeated(row)) {
        warn(QStringLiteral("Reg. No. already defined"));
        m_spread->setCellText(kNameCol, row, QString());
        m_spread->setCurCol(kRegNoCol);
        return false;
    }
    // Looked-up values fill the row from Name onward: value 0 goes to column 2, value 1 to column
    // 3, and so on.
    for (int i = 0; i < found.cells.size(); ++i)
        m_spread->setCellText(kNameCol + i, row, found.cells.at(i));
    return true;
}

// Before the last row, the cursor moves to the next row: to Reg. No. when the setup appends rows,
// otherwise to nextRowCol. On the last row, a row is appended only when the setup allows it.
// Example: 5 rows, row 3, so row 4 is activated.
void GridEntryForm::SetNextAddRow(int &row)
{
    if (row < m_spread->dataRowCount())
        m_spread->activateCell(m_setup.appendsRows ? kRegNoCol : m_setup.nextRowCol, row + 1);
    else if (m_setup.appendsRows)
        appendRow();
}

// Adds an empty row after the last data row, marks it "A" with an unlocked Reg. No. cell in the
// window colour, and sets BlankRow so the next F4 stays on it.
void GridEntryForm::appendRow()
{
    const int last = m_spread->dataRowCount();
    const int added = last + 1;
    m_spread->setMaxRows(last);
    m_spread->insertFreshRow(added);
    setRowStatus(added, QStringLiteral("A"));
    BlankRow = true;
    m_spread->setCellLocked(kRegNoCol, added, false);
    const QColor window = palette().color(QPalette::Base);
    m_spread->setCellBackColor(kRegNoCol, added, window);
    m_spread->setCellBackColor(kNameCol, added, window);
    showHints(kRegNoHint, kBrowseKeys);
    m_spread->activateCell(kRegNoCol, added);
}

// Column 1 and 2 hints are fixed. Column 4 gives the hint of setup column 1, the second one. A
// column past the setup's gives no hint.
QString GridEntryForm::cellHint(int col) const
{
    if (col == kRegNoCol)
        return kRegNoHint;
    if (col == kNameCol)
        return QStringLiteral("Enter Name");
    // Grid column 3 is setup column 0.
    const int at = col - kNameCol - 1;
    return at >= 0 && at < m_setup.columns.size() ? m_setup.columns.at(at).hint : QString();
}

HelpCondition GridEntryForm::gridHelp() const
{
    return {};
}

// Ticks or clears the select-all column in every data row.
void GridEntryForm::selectAll(bool ticked)
{
    const int last = m_spread->dataRowCount();
    for (int r = 1; r <= last; ++r)
        m_spread->setCellValue(m_setup.selectAllCol, r, ticked ? 1 : 0);
}

// ---- Grid events ------------------------------------------------------------------------------

void GridEntryForm::showHints(const QString &panel1, const QString &panel2)
{
    setStatusPanel(1, panel1);
    setStatusPanel(2, panel2);
}

// Acts only on entering edit mode (mode 1) before any change. It keeps the cell's stored text, or
// a null string when that is blank, so a refused leave can restore it.
void GridEntryForm::spread_EditMode(int col, int row, int mode, bool changeMade)
{
    if (mode != 1 || changeMade)
        return;
    m_spread->setCurCell(col, row);
    const QString before = m_spread->storedCellText(col, row);
    CellTextBefore = before.trimmed().isEmpty() ? QString() : before;
    RegNoEdited = true;
    RowEdited = true;
}

// Acts only in add or edit mode, and only once the header's mandatory fields are filled. From then
// on the header is closed, with its codes shown as entries.
void GridEntryForm::spread_GotFocus()
{
    if (FormMode() != QLatin1String("A") && FormMode() != QLatin1String("E"))
        return;
    if (!CheckMandatoryFields(this, mandList, mandCount))
        return;
    if (CommandHost *h = host())
        h->setCommandEnabled(QStringLiteral("search"), false);
    SetFieldColor(QStringLiteral("D"));
    frame(0)->setEnabled(false);
    showHints(kRegNoHint, kBrowseKeys);
    const int col = m_spread->activeCol();
    const int row = m_spread->activeRow();
    // Protection stays on: only the cell the cursor stands on opens for typing.
    if (col != 4 && row >= 1) {
        if (col == kRegNoCol)
            m_spread->setCellLocked(col, row, false);
        m_spread->activateCell(col, row);
    }
}

// Grid keys act only when the setup enables them and a row is active.
void GridEntryForm::spread_KeyDown(int key)
{
    const int row = m_spread->activeRow();
    const int col = m_spread->activeCol();
    if (row < 1 || !m_setup.gridKeys)
        return;
    switch (key) {
    // Space in an empty, editable text cell copies the text of the cell above, from row 2 down.
    case Qt::Key_Space:
        if (row > 1 && m_spread->colType(col) == SpreadGrid::CellType::Text && m_spread->isCellEditable(col, row) &&
            m_spread->cellText(col, row).trimmed().isEmpty()) {
            const QString above = m_spread->cellText(col, row - 1);
            if (!above.isEmpty())
                m_spread->setCellText(col, row, above);
        }
        return;
    // Escape empties every data cell of the last row, but only while that row is still a new "A"
    // row.
    case Qt::Key_Escape:
        if (row == m_spread->dataRowCount() && RowStatus(row) == QLatin1String("A")) {
            for (int c = 1; c <= DataColCount; ++c) {
                if (m_spread->colType(c) == SpreadGrid::CellType::CheckBox)
                    m_spread->setCellValue(c, row, 0);
                else
                    m_spread->setCellText(c, row, QString());
            }
            m_spread->activateCell(kRegNoCol, row);
        }
        return;
    // F7 flips the tick column, but not while a row is being edited or on the new last row.
    case Qt::Key_F7:
        if (RowEdited || m_spread->isEditing())
            return;
        if (row == m_spread->dataRowCount() && RowStatus(row) == QLatin1String("A"))
            return;
        m_spread->setCellValue(DataColCount, row, m_spread->cellValue(DataColCount, row) == 1 ? 0 : 1);
        return;
    // F4 checks an edited row, shows its Reg. No. as entered, and moves on to the next row to add.
    case Qt::Key_F4: {
        if (m_spread->isEditing())
            return;
        m_spread->setCurCell(col, row);
        if (RowEdited) {
            if (!CheckGridRow(row)) {
                m_spread->activateCell(m_spread->curCol(), row);
                m_spread->setFocus();
                return;
            }
            m_spread->setCellBackColor(kRegNoCol, row, entryColour());
            showHints(kRegNoHint, FieldKeyHandlers::editingKeys() + QStringLiteral(", F1-Help"));
            RowEdited = false;
        }
        // With a blank last row already waiting, the count is lowered by one so that SetNextAddRow
        // steps into that row instead of appending another. Example: 5 rows with BlankRow, so next
        // is 4 and row 5 is activated.
        int next = BlankRow ? m_spread->dataRowCount() - 1 : m_spread->dataRowCount();
        SetNextAddRow(next);
        return;
    }
    // F1 on an open Reg. No. cell passes gridHelp's table to ShowHelpList. The register number and
    // name then come back through gHelpCond and gHelpFields.
    case Qt::Key_F1: {
        if (col != kRegNoCol || m_spread->isCellLocked(kRegNoCol, row))
            return;
        RowEdited = true;
        const HelpCondition help = gridHelp();
        if (help.table.isEmpty())
            return;
        Session &s = session();
        s.gHelpTable = help.table;
        s.gHelpFields = help.fields;
        s.gHelpCond = help.condition;
        s.gHelpCondValues = help.values;
        ShowHelpList();
        // gHelpTable stays set; while it is non-empty, leaving Reg. No. out of the grid is not
        // checked.
        m_spread->setCellText(kRegNoCol, row, s.gHelpCond);
        m_spread->setCellText(kNameCol, row, s.gHelpFields);
        s.gHelpFields.clear();
        s.gHelpCond.clear();
        s.gHelpCondValues.clear();
        RegNoEdited = true;
        return;
    }
    default:
        return;
    }
}

// Updates the hints for the target cell, then decides whether to check the row being left.
void GridEntryForm::spread_LeaveCell(int col, int row, int newCol, int newRow)
{
    m_spread->setCurCell(col, row);
    setStatusPanel(2, FieldKeyHandlers::editingKeys());
    setStatusPanel(1, newCol >= 1 ? cellHint(newCol) : QString());
    if (newCol != kRegNoCol) {
        if (CommandHost *h = host())
            h->setCommandEnabled(QStringLiteral("search"), false);
    }
    const bool leavingGrid = newCol == -1 || newRow == -1;
    QWidget *focused = QApplication::focusWidget();
    const bool inGrid = focused && (focused == m_spread || m_spread->isAncestorOf(focused));
    // No check in browse mode, while the header is open, when another window is active, when focus
    // went to cancel or a box is up, or when moving left within a row. A grid exit also goes
    // unchecked while focus stays in the grid or the row is unedited.
    if (FormMode() == QLatin1String("Z") || frame(0)->isEnabled() || session().gActiveForm != this ||
        controlTag(focused) == QLatin1String("cancel") || boxUp() || (leavingGrid && (inGrid || !RowEdited)) ||
        (newRow == row && newCol < col) ||
        (col == kRegNoCol && newCol == -1 && !session().gHelpTable.trimmed().isEmpty()))
        return;

    // Leaving the last row upward locks the target row's Reg. No. If the last row was edited but
    // is empty up to the tick column, it stays as a blank row and no lookup runs.
    if (row == m_spread->dataRowCount() && newRow < row && newRow != -1) {
        m_spread->setCellLocked(kRegNoCol, newRow, true);
        m_spread->setCellBackColor(kRegNoCol, newRow, entryColour());
        if (m_spread->cellText(kRegNoCol, row).trimmed().isEmpty())
            m_spread->setCellText(kNameCol, row, QString());
        if (!RowEdited)
            return;
        BlankRow = true;
        // Text cells found blank are emptied as the scan goes, and the scan stops at the first
        // cell with content.
        for (int c = 1; c < DataColCount; ++c) {
            const bool box = m_spread->colType(c) == SpreadGrid::CellType::CheckBox;
            if (box ? m_spread->cellValue(c, row) != 0 : !m_spread->cellText(c, row).trimmed().isEmpty()) {
                BlankRow = false;
                break;
            }
            if (!box)
                m_spread->setCellText(c, row, QString());
        }
        if (BlankRow) {
            RowEdited = false;
            RegNoEdited = false;
            return;
        }
    }

    // A refused Reg. No. gets back the text it held before editing, and the cursor returns to it.
    if (!LookupRegNo(col, row, newCol, newRow)) {
        m_spread->setCellText(col, row, CellTextBefore);
        CellTextBefore.clear();
        if (col == kRegNoCol)
            showHints(kRegNoHint, kBrowseKeys);
        else if (newCol == 3)
            showHints(cellHint(3), FieldKeyHandlers::editingKeys());
        m_spread->activateCell(col, row);
        m_spread->setFocus();
        return;
    }
    // A looked-up Reg. No. marks a loaded row "U", while an added row keeps "A".
    if (RegNoEdited)
        setRowStatus(row, RowStatus(row) == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("U"));
    RegNoEdited = false;
    CellTextBefore.clear();

    // Moving into the tick column or beyond ends the row, so it is checked as a whole.
    if (newCol >= DataColCount) {
        rowCheck(row, newRow);
        return;
    }
    // Within the row, the cursor may jump from Reg. No. to Name when the setup asks for it.
    if (newRow == row) {
        if (col == kRegNoCol && m_setup.nameAfterRegNo) {
            showHints(QStringLiteral("Enter Name"), FieldKeyHandlers::editingKeys());
            m_spread->activateCell(kNameCol, row);
        }
        return;
    }
    // Moving to another row with an edited row checks that row first.
    if (newRow != -1 && RowEdited) {
        rowCheck(row, newRow);
        return;
    }
    // Moving down onto the last row shows the Reg. No. hints and puts the cursor in its Reg. No.
    // cell.
    if (newRow > row && newRow == m_spread->maxRows()) {
        showHints(kRegNoHint, FieldKeyHandlers::editingKeys());
        m_spread->activateCell(kRegNoCol, newRow);
    }
}

// A passing row with a Reg. No. is locked in the entry colour. Moving down or staying goes on to
// the next add row. A failing row sets RegNoEdited so the next leave looks the number up again,
// and the cursor stays on the row.
void GridEntryForm::rowCheck(int row, int newRow)
{
    if (CheckGridRow(row)) {
        if (!m_spread->cellText(kRegNoCol, row).trimmed().isEmpty()) {
            m_spread->setCellLocked(kRegNoCol, row, true);
            m_spread->setCellBackColor(kRegNoCol, row, entryColour());
        }
        if (newRow >= row) {
            int at = row;
            SetNextAddRow(at);
        }
        showHints(kRegNoHint, FieldKeyHandlers::editingKeys());
        m_spread->setFocus();
        return;
    }
    RegNoEdited = true;
    m_spread->activateCell(m_spread->curCol(), row);
    m_spread->setFocus();
}
