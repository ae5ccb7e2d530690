#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QTableWidget>
#include <optional>

class QLineEdit;

// The spread-sheet grid of the grid windows. Every member below counts columns and rows from 1
// (row 0 is the heading row, column 0 the row numbers) and takes the column before the row, as
// the grid windows do; the QTableWidget members it inherits count from 0 and are not meant for
// window code.
//
// The window addresses cells through the *current cell* (set by column and row before each access)
// and moves the cursor, the *active cell*, by activating a cell. The grid raises:
//  - leaveCell before the cursor moves, with the target cell, or -1/-1 when the focus leaves the
//    grid. A handler that activates a cell itself decides where the cursor stays; otherwise it
//    moves to the target. Moves made by code raise nothing.
//  - editMode(col, row, 1, false) when a cell editor opens, (col, row, 0, changeMade) when it closes.
//  - change when the user changed a cell (on leaving the editor, or ticking a box); never for
//    writes by code.
//  - keyDown for every key pressed in the grid, also while a cell editor is open. A key whose
//    handler wrote a cell or moved the cursor is taken as handled and goes no further.
//  - gotFocus and lostFocus when the focus moves between the grid and another control of its window.
class SpreadGrid : public QTableWidget
{
    Q_OBJECT

public:
    enum class CellType { Text, CheckBox };

    // The grid carries the Tag "spread" (dynamic property "Tag"), as do its cell editors, so the
    // window's "active control" test finds it while a cell is being edited.
    static constexpr char tagProperty[] = "Tag";
    static constexpr char tag[] = "spread";

    explicit SpreadGrid(QWidget *parent = nullptr);
    ~SpreadGrid() override;

    // Size.
    int maxCols() const { return columnCount(); }
    void setMaxCols(int cols);
    int maxRows() const { return rowCount(); }
    // Rows beyond the count are removed; rows added come fresh, with the columns' settings only.
    void setMaxRows(int rows);
    // The number of the last row holding data in any column (hidden ones included); 0 when none.
    // A check box holds data when ticked.
    int dataRowCount() const;

    // Columns.
    void setColHeader(int col, const QString &text);
    QString colHeader(int col) const;
    void setColHeaderFont(int col, const QFont &font);
    // Width in the grid's character units (the average character width of its font).
    void setColWidth(int col, double chars);
    double colWidth(int col) const;
    void setColHidden(int col, bool hidden);
    bool isColHidden(int col) const;
    void setColType(int col, CellType type);
    CellType colType(int col) const;
    // Longest text the user may type into the column's cells; 0 for no limit.
    void setColMaxLength(int col, int length);
    int colMaxLength(int col) const;
    // Letters typed into the column's cells become capitals.
    void setColUpperCase(int col, bool upper);
    bool colUpperCase(int col) const;
    void setColFont(int col, const QFont &font);
    void setRowHeightPoints(int row, double points);

    // The current cell.
    int curCol() const { return m_curCol; }
    int curRow() const { return m_curRow; }
    void setCurCol(int col) { m_curCol = col; }
    void setCurRow(int row) { m_curRow = row; }
    void setCurCell(int col, int row);
    // Text of the current cell (while it is edited, the editor's text; a write then shows in the
    // editor); a check-box cell reads "1" when ticked, "0" when clear, and is ticked by any text
    // that reads as a number other than 0.
    QString text() const { return cellText(m_curCol, m_curRow); }
    void setText(const QString &text) { setCellText(m_curCol, m_curRow, text); }
    // Check-box value of the current cell: 1 ticked, 0 clear (a text cell reads its number).
    int value() const { return cellValue(m_curCol, m_curRow); }
    void setValue(int value) { setCellValue(m_curCol, m_curRow, value); }
    bool locked() const { return isCellLocked(m_curCol, m_curRow); }
    void setLocked(bool locked) { setCellLocked(m_curCol, m_curRow, locked); }
    QColor backColor() const { return cellBackColor(m_curCol, m_curRow); }
    void setBackColor(const QColor &colour) { setCellBackColor(m_curCol, m_curRow, colour); }

    // A cell by position.
    QString cellText(int col, int row) const;
    // The text as stored, without the edit in progress.
    QString storedCellText(int col, int row) const { return storedText(col, row); }
    void setCellText(int col, int row, const QString &text);
    int cellValue(int col, int row) const;
    void setCellValue(int col, int row, int value);
    bool isCellLocked(int col, int row) const;
    void setCellLocked(int col, int row, bool locked);
    QColor cellBackColor(int col, int row) const;
    void setCellBackColor(int col, int row, const QColor &colour);
    void setCellFont(int col, int row, const QFont &font);

    // Locks and colours of a whole column or the whole grid, for the rows there are and those added
    // later; they replace the settings of single cells there.
    void setColLocked(int col, bool locked);
    void setAllLocked(bool locked);
    void setColBackColor(int col, const QColor &colour);
    void setGridBackColor(const QColor &colour);
    // While protection is on (the default), locked cells cannot be edited; while off, every cell can.
    bool protection() const { return m_protection; }
    void setProtection(bool on) { m_protection = on; }
    bool isCellEditable(int col, int row) const;

    // The active cell (0, 0 when the grid has no rows).
    int activeCol() const;
    int activeRow() const;
    // Makes the current cell the active cell.
    void activate() { activateCell(m_curCol, m_curRow); }
    void activateCell(int col, int row);
    // True while a cell editor is open.
    bool isEditing() const { return !m_editor.isNull(); }

    // Rows.
    // Inserts a row before row (maxRows() + 1 appends), without the lock or colour of any cell.
    void insertFreshRow(int row);
    void deleteRow(int row);
    // Empties the text of every cell (locks and colours stay), leaves one row and makes the
    // grid's font bold: what the shared ClearGrid routine does to a grid.
    void clearGrid();

signals:
    void leaveCell(int col, int row, int newCol, int newRow);
    void editMode(int col, int row, int mode, bool changeMade);
    void change(int col, int row);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyboardSearch(const QString &search) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

protected slots:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class SpreadDelegate;

    struct ColumnSettings
    {
        CellType type = CellType::Text;
        int maxLength = 0;
        bool upperCase = false;
        std::optional<bool> locked;
        QColor backColour;
        std::optional<QFont> font;
        double widthChars = -1;
    };

    bool validCell(int col, int row) const;
    QTableWidgetItem *cellItem(int col, int row) const;
    QTableWidgetItem *ensureItem(int col, int row);
    ColumnSettings &column(int col);
    const ColumnSettings *columnIf(int col) const;
    QColor resolvedBackColour(int col, int row) const;
    std::optional<QFont> resolvedFont(int col, int row) const;
    bool hasData(int col, int row) const;
    double charWidth() const;
    void applyColWidth(int col);

    // Every write and move by code counts, so a key handler that acted can be told from one that did not.
    void codeActed() { ++m_codeActions; }
    QString storedText(int col, int row) const;
    QLineEdit *editorOf(int col, int row) const;
    void finishEditing(bool commit);
    void setActiveQuietly(int col, int row);
    void ensureActiveCell();

    // The user's moves and edits.
    bool raiseKeyDown(QKeyEvent *event);
    std::optional<QPoint> navigationTarget(int key, Qt::KeyboardModifiers modifiers);
    void userMoveTo(int col, int row);
    void userToggle();
    void editorCreated(QWidget *editor, const QModelIndex &index);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool eventsSuspended() const;

    QList<ColumnSettings> m_columns;
    QColor m_gridBackColour;
    bool m_gridLocked = false;
    bool m_protection = true;
    int m_curCol = 1;
    int m_curRow = 1;

    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    bool m_editAnnounced = false;
    bool m_editChanged = false;

    quint64 m_codeActions = 0;
    int m_leaveDepth = 0;
    bool m_moveOverridden = false;
    bool m_focusLeaving = false;
    bool m_focusReturned = false;
};
