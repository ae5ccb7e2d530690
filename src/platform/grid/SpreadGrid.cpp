/*
 * A QTableWidget driven through 1-based columns and rows. Settings resolve from a cell's own value
 * stored in its item's roles, then the column's entry in m_columns (one entry per column), then
 * the grid-wide value. Editing is tracked through m_editor and m_editIndex and reported with
 * editMode and change. Every cursor move made by the user goes through userMoveTo, which raises
 * leaveCell; a handler may redirect the move with activateCell. Keys first go to keyDown handlers,
 * and one that changes the grid from code takes the key over. Focus entering or leaving the grid
 * raises gotFocus, leaveCell and lostFocus.
 */
#include "platform/grid/SpreadGrid.h"

#include "platform/grid/SpreadDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// A cell's own lock; absent when the cell follows its column and the grid.
constexpr int lockRole = Qt::UserRole + 1;

// Left, Right, Home and End are left out so that an open editor keeps them for moving inside its
// text.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return true;
    default:
        return false;
    }
}

} // namespace

SpreadGrid::SpreadGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setProperty(tagProperty, QString::fromLatin1(tag));
    setItemDelegate(new SpreadDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setDragEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    // Starts with one row. The grid has no columns yet, so no cell becomes current until
    // setMaxCols adds some.
    setRowCount(1);
    ensureActiveCell();
    // The slot sees every focus change in the application and picks out those that cross the
    // grid's border.
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
}

SpreadGrid::~SpreadGrid()
{
    // QWidget's destructor moves the focus away after this object's part is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
}

// ---- Size --------------------------------------------------------------------------------

void SpreadGrid::setMaxCols(int cols)
{
    cols = qMax(0, cols);
    setColumnCount(cols);
    // m_columns is kept at exactly one entry per column: it is padded with defaults when growing
    // and cut when shrinking.
    while (m_columns.size() < cols)
        m_columns.append(ColumnSettings());
    m_columns.resize(cols);
    ensureActiveCell();
}

void SpreadGrid::setMaxRows(int rows)
{
    rows = qMax(0, rows);
    // An unchanged count returns before codeActed, so setting the same size counts as no action.
    if (rows == rowCount())
        return;
    codeActed();
    // An editor on a row about to be removed is closed without storing its text.
    if (isEditing() && m_editIndex.row() >= rows)
        finishEditing(false);
    setRowCount(rows);
    ensureActiveCell();
}

int SpreadGrid::dataRowCount() const
{
    // Scans from the bottom up. In a 10-row grid with data in rows 1 and 4, it returns 4; an empty
    // grid gives 0.
    for (int row = rowCount(); row >= 1; --row) {
        for (int col = 1; col <= columnCount(); ++col) {
            if (hasData(col, row))
                return row;
        }
    }
    return 0;
}

bool SpreadGrid::hasData(int col, int row) const
{
    const QTableWidgetItem *item = cellItem(col, row);
    if (!item)
        return false;
    if (colType(col) == CellType::CheckBox)
        return item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return !item->data(Qt::EditRole).toString().isEmpty();
}

// ---- Columns -----------------------------------------------------------------------------

SpreadGrid::ColumnSettings &SpreadGrid::column(int col)
{
    // Callers must pass col >= 1, and every shown setter checks that first. Asking for column 7 of
    // a 5-column grid adds columns 6 and 7.
    if (col > columnCount())
        setMaxCols(col);
    return m_columns[col - 1];
}

const SpreadGrid::ColumnSettings *SpreadGrid::columnIf(int col) const
{
    // Getters use this and fall back to defaults for columns out of range instead of growing the
    // grid.
    return col >= 1 && col <= m_columns.size() ? &m_columns[col - 1] : nullptr;
}

void SpreadGrid::setColHeader(int col, const QString &text)
{
    if (col < 1)
        return;
    column(col);
    auto *item = horizontalHeaderItem(col - 1);
    if (!item) {
        item = new QTableWidgetItem;
        setHorizontalHeaderItem(col - 1, item);
    }
    item->setText(text);
}

QString SpreadGrid::colHeader(int col) const
{
    const QTableWidgetItem *item = col >= 1 ? horizontalHeaderItem(col - 1) : nullptr;
    return item ? item->text() : QString();
}

void SpreadGrid::setColHeaderFont(int col, const QFont &font)
{
    if (col < 1)
        return;
    if (!horizontalHeaderItem(col - 1))
        setColHeader(col, QString());
    horizontalHeaderItem(col - 1)->setFont(font);
}

double SpreadGrid::charWidth() const
{
    // At least 1, so colWidth never divides by zero.
    return qMax(1, fontMetrics().averageCharWidth());
}

void SpreadGrid::applyColWidth(int col)
{
    const ColumnSettings *settings = columnIf(col);
    // A negative widthChars leaves the view's own width alone. With 10 characters, an average
    // width of 7 px and a 1 px frame, the column becomes 72 px.
    if (settings && settings->widthChars >= 0)
        setColumnWidth(col - 1, qRound(settings->widthChars * charWidth()) + 2 * frameWidth());
}

void SpreadGrid::setColWidth(int col, double chars)
{
    if (col < 1)
        return;
    // A width set here is never negative, so it is always re-applied when the font changes.
    column(col).widthChars = qMax(0.0, chars);
    applyColWidth(col);
}

double SpreadGrid::colWidth(int col) const
{
    const ColumnSettings *settings = columnIf(col);
    if (settings && settings->widthChars >= 0)
        return settings->widthChars;
    // Without a set width, the width in characters is derived from the present pixel width.
    return col >= 1 ? columnWidth(col - 1) / charWidth() : 0.0;
}

void SpreadGrid::setColHidden(int col, bool hidden)
{
    if (col < 1)
        return;
    column(col);
    setColumnHidden(col - 1, hidden);
}

bool SpreadGrid::isColHidden(int col) const
{
    return col >= 1 && isColumnHidden(col - 1);
}

void SpreadGrid::setColType(int col, CellType type)
{
    if (col >= 1)
        column(col).type = type;
    viewport()->update();
}

SpreadGrid::CellType SpreadGrid::colType(int col) const
{
    const ColumnSettings *settings = columnIf(col);
    return settings ? settings->type : CellType::Text;
}

void SpreadGrid::setColMaxLength(int col, int length)
{
    if (col >= 1)
        column(col).maxLength = qMax(0, length);
}

int SpreadGrid::colMaxLength(int col) const
{
    const ColumnSettings *settings = columnIf(col);
    return settings ? settings->maxLength : 0;
}

void SpreadGrid::setColUpperCase(int col, bool upper)
{
    if (col >= 1)
        column(col).upperCase = upper;
}

bool SpreadGrid::colUpperCase(int col) const
{
    const ColumnSettings *settings = columnIf(col);
    return settings && settings->upperCase;
}

void SpreadGrid::setColFont(int col, const QFont &font)
{
    if (col < 1)
        return;
    column(col).font = font;
    // Drops each cell's own font so that the new column font shows throughout the column.
    for (int row = 1; row <= rowCount(); ++row) {
        if (QTableWidgetItem *item = cellItem(col, row))
            item->setData(Qt::FontRole, QVariant());
    }
    viewport()->update();
}

void SpreadGrid::setRowHeightPoints(int row, double points)
{
    // Converts points to pixels at the screen's vertical resolution: 18 pt at 96 dpi gives 24 px.
    // Rows out of range are ignored.
    if (row >= 1 && row <= rowCount())
        setRowHeight(row - 1, qRound(points * logicalDpiY() / 72.0));
}

// ---- Cells -------------------------------------------------------------------------------

bool SpreadGrid::validCell(int col, int row) const
{
    return col >= 1 && col <= columnCount() && row >= 1 && row <= rowCount();
}

QTableWidgetItem *SpreadGrid::cellItem(int col, int row) const
{
    // Null for cells out of range and for cells never written, since items are made only on
    // demand.
    return validCell(col, row) ? item(row - 1, col - 1) : nullptr;
}

QTableWidgetItem *SpreadGrid::ensureItem(int col, int row)
{
    if (!validCell(col, row))
        return nullptr;
    QTableWidgetItem *cell = item(row - 1, col - 1);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row - 1, col - 1, cell);
    }
    return cell;
}

void SpreadGrid::setCurCell(int col, int row)
{
    m_curCol = col;
    m_curRow = row;
}

QString SpreadGrid::storedText(int col, int row) const
{
    const QTableWidgetItem *cell = cellItem(col, row);
    return cell ? cell->data(Qt::EditRole).toString() : QString();
}

QLineEdit *SpreadGrid::editorOf(int col, int row) const
{
    if (!isEditing() || m_editIndex.row() != row - 1 || m_editIndex.column() != col - 1)
        return nullptr;
    // Non-null only while that very cell is being edited.
    return qobject_cast<QLineEdit *>(m_editor.data());
}

QString SpreadGrid::cellText(int col, int row) const
{
    // Check-box cells report "1" or "0" from the tick, never the item's text.
    if (colType(col) == CellType::CheckBox)
        return cellValue(col, row) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    // While a cell is edited, its text is what the editor shows.
    if (const QLineEdit *editor = editorOf(col, row))
        return editor->text();
    return storedText(col, row);
}

void SpreadGrid::setCellText(int col, int row, const QString &text)
{
    if (colType(col) == CellType::CheckBox) {
        // Any text whose integer value is non-zero ticks the box: "2" ticks it, while "abc" and ""
        // untick it.
        setCellValue(col, row, text.trimmed().toInt() != 0 ? 1 : 0);
        return;
    }
    QTableWidgetItem *cell = ensureItem(col, row);
    if (!cell)
        return;
    codeActed();
    cell->setData(Qt::EditRole, text);
    // Keeps an open editor on that cell in step, so the editor does not write back its old text
    // later.
    if (QLineEdit *editor = editorOf(col, row))
        editor->setText(text);
}

int SpreadGrid::cellValue(int col, int row) const
{
    const QTableWidgetItem *cell = cellItem(col, row);
    if (!cell)
        return 0;
    if (colType(col) == CellType::CheckBox)
        return cell->data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    // Text cells parse their trimmed text: " 12 " gives 12, and "12a" gives 0.
    return cellText(col, row).trimmed().toInt();
}

void SpreadGrid::setCellValue(int col, int row, int value)
{
    if (colType(col) != CellType::CheckBox) {
        setCellText(col, row, QString::number(value));
        return;
    }
    QTableWidgetItem *cell = ensureItem(col, row);
    if (!cell)
        return;
    codeActed();
    cell->setData(Qt::CheckStateRole, value != 0 ? Qt::Checked : Qt::Unchecked);
}

bool SpreadGrid::isCellLocked(int col, int row) const
{
    if (const QTableWidgetItem *cell = cellItem(col, row)) {
        // A lock on the cell itself wins over the column's lock, which wins over the grid-wide
        // lock.
        if (const QVariant own = cell->data(lockRole); own.isValid())
            return own.toBool();
    }
    if (const ColumnSettings *settings = columnIf(col); settings && settings->locked)
        return *settings->locked;
    return m_gridLocked;
}

void SpreadGrid::setCellLocked(int col, int row, bool locked)
{
    if (QTableWidgetItem *cell = ensureItem(col, row))
        cell->setData(lockRole, locked);
}

bool SpreadGrid::isCellEditable(int col, int row) const
{
    // Locks only take effect while m_protection is on; otherwise every valid cell is editable.
    return validCell(col, row) && !(m_protection && isCellLocked(col, row));
}

QColor SpreadGrid::resolvedBackColour(int col, int) const
{
    if (const ColumnSettings *settings = columnIf(col); settings && settings->backColour.isValid())
        return settings->backColour;
    return m_gridBackColour;
}

QColor SpreadGrid::cellBackColor(int col, int row) const
{
    if (const QTableWidgetItem *cell = cellItem(col, row)) {
        if (const QVariant own = cell->data(Qt::BackgroundRole); own.isValid())
            return own.value<QBrush>().color();
    }
    const QColor resolved = resolvedBackColour(col, row);
    // With no cell, column or grid colour, the palette's base colour is what shows.
    return resolved.isValid() ? resolved : palette().color(QPalette::Base);
}

void SpreadGrid::setCellBackColor(int col, int row, const QColor &colour)
{
    // An invalid colour removes the cell's own background, so the cell falls back to its column
    // and the grid.
    if (QTableWidgetItem *cell = ensureItem(col, row))
        cell->setData(Qt::BackgroundRole, colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

std::optional<QFont> SpreadGrid::resolvedFont(int col, int row) const
{
    if (const QTableWidgetItem *cell = cellItem(col, row)) {
        if (const QVariant own = cell->data(Qt::FontRole); own.isValid())
            return own.value<QFont>();
    }
    if (const ColumnSettings *settings = columnIf(col); settings && settings->font)
        return settings->font;
    return std::nullopt;
}

void SpreadGrid::setCellFont(int col, int row, const QFont &font)
{
    if (QTableWidgetItem *cell = ensureItem(col, row))
        cell->setData(Qt::FontRole, font);
}

void SpreadGrid::setColLocked(int col, bool locked)
{
    if (col < 1)
        return;
    // Setting a column's lock clears every cell's own lock in it, so the whole column follows the
    // new value.
    column(col).locked = locked;
    for (int row = 1; row <= rowCount(); ++row) {
        if (QTableWidgetItem *cell = cellItem(col, row))
            cell->setData(lockRole, QVariant());
    }
}

void SpreadGrid::setAllLocked(bool locked)
{
    // Resets every column's and every cell's own lock, so every cell follows the grid-wide value.
    m_gridLocked = locked;
    for (int col = 1; col <= columnCount(); ++col) {
        m_columns[col - 1].locked.reset();
        for (int row = 1; row <= rowCount(); ++row) {
            if (QTableWidgetItem *cell = cellItem(col, row))
                cell->setData(lockRole, QVariant());
        }
    }
}

void SpreadGrid::setColBackColor(int col, const QColor &colour)
{
    if (col < 1)
        return;
    column(col).backColour = colour;
    for (int row = 1; row <= rowCount(); ++row) {
        if (QTableWidgetItem *cell = cellItem(col, row))
            cell->setData(Qt::BackgroundRole, QVariant());
    }
    viewport()->update();
}

void SpreadGrid::setGridBackColor(const QColor &colour)
{
    m_gridBackColour = colour;
    for (int col = 1; col <= columnCount(); ++col) {
        // Clears column and cell colours, so the whole grid takes the single new colour.
        m_columns[col - 1].backColour = QColor();
        for (int row = 1; row <= rowCount(); ++row) {
            if (QTableWidgetItem *cell = cellItem(col, row))
                cell->setData(Qt::BackgroundRole, QVariant());
        }
    }
    viewport()->update();
}

// ---- Active cell and rows ----------------------------------------------------------------

int SpreadGrid::activeCol() const
{
    const QModelIndex index = currentIndex();
    // 0 when there is no current cell.
    return index.isValid() ? index.column() + 1 : 0;
}

int SpreadGrid::activeRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 0;
}

void SpreadGrid::setActiveQuietly(int col, int row)
{
    // Moves the current cell through the selection model only: no leaveCell is raised and no edit
    // is finished here.
    const QModelIndex index = model()->index(row - 1, col - 1);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void SpreadGrid::ensureActiveCell()
{
    // Does nothing while a cell is current or the grid has no rows or no columns.
    if (currentIndex().isValid() || rowCount() == 0 || columnCount() == 0)
        return;
    int col = 1;
    // Picks the first visible column. If every column is hidden, the loop stops at the last
    // column, so 3 hidden columns give column 3.
    while (col < columnCount() && isColumnHidden(col - 1))
        ++col;
    setActiveQuietly(col, 1);
}

void SpreadGrid::activateCell(int col, int row)
{
    if (!validCell(col, row))
        return;
    codeActed();
    // Called from a leaveCell handler, this marks the move as overridden so that userMoveTo does
    // not go on to its own target afterwards.
    if (m_leaveDepth > 0)
        m_moveOverridden = true;
    // An edit in another cell is stored before the cursor leaves it; an edit in the target cell is
    // left open.
    if (isEditing() && !(m_editIndex.row() == row - 1 && m_editIndex.column() == col - 1))
        finishEditing(true);
    setActiveQuietly(col, row);
}

void SpreadGrid::insertFreshRow(int row)
{
    // rowCount() + 1 is allowed, which appends a row after the last.
    if (row < 1 || row > rowCount() + 1)
        return;
    codeActed();
    insertRow(row - 1);
    ensureActiveCell();
}

void SpreadGrid::deleteRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    codeActed();
    // An editor on the deleted row is closed without storing its text.
    if (isEditing() && m_editIndex.row() == row - 1)
        finishEditing(false);
    removeRow(row - 1);
    ensureActiveCell();
}

void SpreadGrid::clearGrid()
{
    codeActed();
    // Drops any open edit unsaved before the cells are emptied.
    finishEditing(false);
    for (int row = 1; row <= rowCount(); ++row) {
        for (int col = 1; col <= columnCount(); ++col) {
            if (QTableWidgetItem *cell = cellItem(col, row)) {
                cell->setData(Qt::EditRole, QVariant());
                // Boxes that hold a check state are unticked. Colours, fonts and locks the cells
                // carry stay.
                if (cell->data(Qt::CheckStateRole).isValid())
                    cell->setData(Qt::CheckStateRole, Qt::Unchecked);
            }
        }
    }
    // Shrinks to a single row. The bold font set next changes the character width, so changeEvent
    // recomputes the column widths.
    setMaxRows(1);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

// ---- Editing -----------------------------------------------------------------------------

void SpreadGrid::editorCreated(QWidget *editor, const QModelIndex &index)
{
    editor->setProperty(tagProperty, QString::fromLatin1(tag));
    m_editor = editor;
    // Called by the delegate when it makes an editor. The flags are reset so that this editor's
    // editMode and change are raised afresh.
    m_editIndex = index;
    m_editAnnounced = false;
    m_editChanged = false;
}

bool SpreadGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const bool opening = trigger != QAbstractItemView::NoEditTriggers;
    // Check-box and locked cells never open an editor; a call with NoEditTriggers goes straight to
    // the base class.
    if (opening && (colType(col) == CellType::CheckBox || !isCellEditable(col, row)))
        return false;
    const bool opened = QTableWidget::edit(index, trigger, event);
    // editMode(..., 1, false) is raised once per editor, even when edit runs again on the same
    // open editor.
    if (opened && m_editor && !m_editAnnounced) {
        m_editAnnounced = true;
        // Installed after the delegate's own filter, so the grid sees the editor's keys first.
        m_editor->installEventFilter(this);
        emit editMode(col, row, 1, false);
    }
    return opened;
}

void SpreadGrid::commitData(QWidget *editor)
{
    if (editor != m_editor || !m_editIndex.isValid()) {
        QTableWidget::commitData(editor);
        return;
    }
    const int col = m_editIndex.column() + 1;
    const int row = m_editIndex.row() + 1;
    // The stored text is compared before and after, so an edit that ends on the same text raises
    // no change. While events are suspended, the text is still stored, but nothing is raised or
    // marked.
    const QString before = storedText(col, row);
    QTableWidget::commitData(editor);
    if (storedText(col, row) != before && !eventsSuspended()) {
        m_editChanged = true;
        emit change(col, row);
    }
}

void SpreadGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The grid moves the cursor itself, so that every move raises leaveCell.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    const bool ours = editor == m_editor;
    const int col = m_editIndex.column() + 1;
    const int row = m_editIndex.row() + 1;
    const bool announced = m_editAnnounced;
    const bool changed = m_editChanged;
    // The members are cleared before the base call, so a finishEditing reached from inside it
    // finds no editor. The locals keep what editMode needs afterwards.
    if (ours) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
        m_editAnnounced = false;
        m_editChanged = false;
    }
    QTableWidget::closeEditor(editor, hint);
    if (ours && announced && !eventsSuspended())
        emit editMode(col, row, 0, changed);
}

void SpreadGrid::finishEditing(bool commit)
{
    if (!m_editor)
        return;
    // A copy is taken because closeEditor clears m_editor.
    QWidget *editor = m_editor;
    if (commit)
        commitData(editor);
    // Without a commit, RevertModelCache drops the editor's text, and the stored value stays as it
    // was.
    closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
}

void SpreadGrid::userToggle()
{
    const int col = activeCol();
    const int row = activeRow();
    if (colType(col) != CellType::CheckBox || !isCellEditable(col, row))
        return;
    // A toggle is reported like a one-step edit: editMode open, change, then editMode closed with
    // changed set.
    emit editMode(col, row, 1, false);
    QTableWidgetItem *cell = ensureItem(col, row);
    const bool ticked = cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    cell->setData(Qt::CheckStateRole, ticked ? Qt::Unchecked : Qt::Checked);
    emit change(col, row);
    emit editMode(col, row, 0, true);
}

// ---- The user's moves ----------------------------------------------------------------------

bool SpreadGrid::raiseKeyDown(QKeyEvent *event)
{
    // The key counts as handled only when m_codeActions differs after the keyDown handlers have
    // run.
    const quint64 before = m_codeActions;
    emit keyDown(event->key(), event->modifiers());
    return m_codeActions != before;
}

std::optional<QPoint> SpreadGrid::navigationTarget(int key, Qt::KeyboardModifiers modifiers)
{
    const int col = activeCol();
    const int row = activeRow();
    // Without a current cell, no key moves the cursor.
    if (row == 0)
        return std::nullopt;
    auto visibleCols = [this](int from, int step) {
        for (int c = from; c >= 1 && c <= columnCount(); c += step) {
            if (!isColumnHidden(c - 1))
                return c;
        }
        return 0;
    };
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!(modifiers & Qt::ShiftModifier)) {
            // Tab and Enter wrap to the first visible column of the next row. In a 3-column grid,
            // from (3, 2) the target is (1, 3); in the last row and column there is no target.
            if (const int next = visibleCols(col + 1, 1))
                return QPoint(next, row);
            if (row < rowCount())
                return QPoint(visibleCols(1, 1), row + 1);
            return std::nullopt;
        }
        // Shift+Tab and Shift+Enter move backwards like Backtab, wrapping to the last visible
        // column of the row above.
        [[fallthrough]];
    case Qt::Key_Backtab:
        if (const int previous = visibleCols(col - 1, -1))
            return QPoint(previous, row);
        if (row > 1)
            return QPoint(visibleCols(columnCount(), -1), row - 1);
        return std::nullopt;
    default:
        break;
    }
    CursorAction action;
    switch (key) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default: return std::nullopt;
    }
    // The remaining keys use the table view's own cursor movement, which skips hidden columns and
    // rows.
    const QModelIndex target = moveCursor(action, modifiers);
    if (!target.isValid())
        return std::nullopt;
    return QPoint(target.column() + 1, target.row() + 1);
}

void SpreadGrid::userMoveTo(int col, int row)
{
    const int fromCol = activeCol();
    const int fromRow = activeRow();
    if (!validCell(col, row) || (col == fromCol && row == fromRow))
        return;
    // A pending edit is stored before leaveCell, so handlers see the committed text.
    finishEditing(true);
    // With no current cell, there is no cell to leave, so no leaveCell is raised.
    if (fromRow == 0) {
        setActiveQuietly(col, row);
        return;
    }
    m_moveOverridden = false;
    ++m_leaveDepth;
    emit leaveCell(fromCol, fromRow, col, row);
    --m_leaveDepth;
    // The target is checked again because a leaveCell handler may have removed rows or columns.
    if (!m_moveOverridden && validCell(col, row))
        setActiveQuietly(col, row);
    m_moveOverridden = false;
}

void SpreadGrid::keyPressEvent(QKeyEvent *event)
{
    // Accepted first, so no key the grid sees reaches the parent widget.
    event->accept();
    if (raiseKeyDown(event))
        return;
    const int key = event->key();
    if (const auto target = navigationTarget(key, event->modifiers())) {
        userMoveTo(target->x(), target->y());
        return;
    }
    if (key == Qt::Key_Space && colType(activeCol()) == CellType::CheckBox) {
        userToggle();
        return;
    }
    // Moving keys with no target, such as Tab in the last cell, do nothing rather than reaching
    // the base class.
    if (isNavigationKey(key) || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
        key == Qt::Key_End)
        return;
    // The base class opens an editor when a character is typed, through the AnyKeyPressed trigger.
    QTableWidget::keyPressEvent(event);
    // Keys the grid does not use stop here: the grid window handles its keys through keyDown.
    event->accept();
}

bool SpreadGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        // keyDown handlers see the key before the editor does.
        const bool acted = raiseKeyDown(keyEvent);
        // Esc ends the editing whatever its handler did; what the handler wrote stays.
        if (key == Qt::Key_Escape) {
            finishEditing(false);
            return true;
        }
        // The key is swallowed when a handler acted or when a handler closed the editor.
        if (acted || !m_editor)
            return true;
        if (isNavigationKey(key)) {
            // With no cell to move to, such as Enter in the last cell, the edit is stored and the
            // cursor stays.
            if (const auto target = navigationTarget(key, keyEvent->modifiers()))
                userMoveTo(target->x(), target->y());
            else
                finishEditing(true);
            return true;
        }
        // Function keys mean nothing to a cell editor.
        return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
    return QTableWidget::eventFilter(watched, event);
}

void SpreadGrid::keyboardSearch(const QString &)
{
    // Typing on a cell that cannot be edited must not move the cursor.
}

void SpreadGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Taking focus first lets onFocusChanged raise gotFocus or leaveCell before the click moves
    // the cursor.
    if (!hasFocus() && !(m_editor && m_editor->hasFocus()))
        setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    userMoveTo(col, row);
    // A click on a check-box cell moves there and toggles it in one go, unless a leaveCell handler
    // sent the cursor elsewhere.
    if (activeCol() == col && activeRow() == row && colType(col) == CellType::CheckBox)
        userToggle();
}

void SpreadGrid::mouseMoveEvent(QMouseEvent *event)
{
    // No drag selection: the cursor moves only by clicks and keys.
    if (event->buttons() == Qt::NoButton)
        QTableWidget::mouseMoveEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // None of the base class's release handling runs.
    event->accept();
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // A double click on another cell acts as a single press there.
    if (index != currentIndex()) {
        mousePressEvent(event);
        return;
    }
    if (colType(index.column() + 1) == CellType::CheckBox)
        userToggle();
    else
        edit(index, QAbstractItemView::DoubleClicked, event);
}

// The window a control belongs to: its top-level window, or the MDI child window holding it.
static const QWidget *formOf(const QWidget *widget)
{
    while (widget && !widget->isWindow() && !widget->inherits("QMdiSubWindow"))
        widget = widget->parentWidget();
    return widget;
}

bool SpreadGrid::eventsSuspended() const
{
    // A grid whose window is closing or hiding raises nothing: its handlers may be gone.
    return !isVisible() || window()->isHidden();
}

void SpreadGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    // The grid and its open editor count as inside; only changes that cross that border are
    // handled.
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    if (wasInside == isInside || eventsSuspended())
        return;
    // Focus events mean moves between the controls of one window, not visits to other windows.
    const QWidget *other = isInside ? old : now;
    const bool sameWindow = other && formOf(other) == formOf(this);
    if (isInside) {
        // m_focusLeaving is set only while the grid raises leaveCell below, so focus coming back
        // here means a leaveCell handler took it.
        if (m_focusLeaving)
            m_focusReturned = true; // a leaveCell handler took the focus back: it never left
        else if (sameWindow)
            emit gotFocus();
        return;
    }
    // leaveCell is not raised while a move's own leaveCell is running. It gets -1, -1 as its
    // target because focus leaving the grid picks no cell.
    if (m_leaveDepth == 0 && activeRow() > 0) {
        m_moveOverridden = false;
        m_focusLeaving = true;
        m_focusReturned = false;
        ++m_leaveDepth;
        emit leaveCell(activeCol(), activeRow(), -1, -1);
        --m_leaveDepth;
        m_focusLeaving = false;
        m_moveOverridden = false;
        // Focus taken back by the handler means focus never left the grid, so no lostFocus is
        // raised.
        if (m_focusReturned)
            return;
    }
    if (sameWindow)
        emit lostFocus();
}

void SpreadGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Widths are kept in characters, so a new font changes their pixel widths.
        for (int col = 1; col <= columnCount(); ++col)
            applyColWidth(col);
    }
}
