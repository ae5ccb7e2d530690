#pragma once

#include "core/forms/ChildFormShell.h"
#include "core/forms/GridEntryRows.h"
#include "core/session/NavRecordset.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/SpreadGrid.h"

#include <QHash>
#include <memory>
#include <optional>

class FieldKeyHandlers;
class QCheckBox;
class QGridLayout;
class QLineEdit;

// A grid column after "Reg. No.", "Name" and before the row mark.
struct GridEntryColumn
{
    QString header;
    double width = 10;
    SpreadGrid::CellType type = SpreadGrid::CellType::Text;
    int maxLength = 0;
    bool upperCase = false;
    QString hint;        // panel 1 when the cursor is sent there
    bool locked = false; // filled by the window, never typed
};

// What a member of the family is: its names, its grid and its header's focus order.
struct GridEntrySetup
{
    QString name;
    QString caption;
    int dataColCount = 4;           // the row mark's column; RowStatus is the next
    QList<GridEntryColumn> columns; // columns 1 .. dataColCount - 1
    QString focusList = QStringLiteral("T0,T3");
    int selectAllCol = 0;           // > 0: chk(0) ticks or clears this column in all rows
    bool nameAfterRegNo = true;     // a move right from the register number stops on "Name"
    bool regNoCellLength10 = false; // register-number cell takes 10 characters, else 15
    double regNoWidth = 12.5;
    double nameWidth = 34.5;
    bool appendsRows = false; // the next row after the last is a new "A" row
    int nextRowCol = 3;       // where the next existing row is entered
    bool gridKeys = true;     // Space, Esc, F7, F4 and F1 of the family
    bool deleteStep = true;   // in delete mode the group is deactivated at once
};

// The grid-entry windows: header codes pick a group of candidates, the grid holds one row per
// candidate, edited cell by cell with checks on leaving a cell and a row, and a save writes
// the rows in one transaction. Members give their header, their grid columns and their store
// calls through the hooks below; the modes, the cell machine and the messages live here.
class GridEntryForm : public ChildFormShell
{
    Q_OBJECT

public:
    explicit GridEntryForm(const GridEntrySetup &setup, QWidget *parent = nullptr);

    SpreadGrid *spread() const { return m_spread; }
    QLineEdit *text(int index) const { return m_text.value(index); }
    QCheckBox *chk(int index) const;
    QWidget *Frame(int index) const { return frame(index); }

    const int DataColCount;
    bool RowEdited = false;
    bool RegNoEdited = false;
    bool BlankRow = false;
    QString CellTextBefore;
    QString MandatoryList() const { return mandList; }
    int MandatoryCount() const { return mandCount; }
    QString FocusList() const { return navList; }
    int FocusCount() const { return navCount; }

    int rowStatusCol() const { return DataColCount + 1; }
    QString RowStatus(int row) const;
    void setRowStatus(int row, const QString &status);

    // The family's move along FocusList: after the last entry the grid frame opens and the
    // grid takes the focus.
    void MoveFocus(const QString &ctlType, int index, const QString &direction);
    // A new row marked "A" after the last data row, its number open for typing.
    void appendRow();

public slots:
    // Called by name through DoCommand; keep these names.
    void AEDproc(const QString &operation);
    void CmdSave_Click();
    void cmdCancel_Click();
    void display_record(std::shared_ptr<NavRecordset> &rs, const QString &word);
    void cmdExit_Click();

protected:
    // Header: a label, a code field text(codeIndex) and its disabled description text(displayIndex).
    void addHeaderRow(const QString &label, int codeIndex, const QString &tip, int displayIndex);
    // A code field's description box, -1 when it has none.
    int displayOf(int codeIndex) const { return m_displayOf.value(codeIndex, -1); }

    void SetFocusOrder() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool openNavigation(FormError &error) override;
    void restoreToolbar() override;
    void InitGrid();
    void SetFieldColor(const QString &mode);
    // Asks "Confirm Deletion" and runs the member's delete of the group.
    void DeleteRecord();

    // ---- Hooks of the members ----
    // F1 in a header field; an empty table means no list.
    virtual HelpCondition headerHelp(int index) const;
    // The checks when a header field is left forwards; false keeps the focus there.
    virtual bool headerLeft(int index);
    // The group of the header exists (it is then listed).
    virtual bool groupExists(QSqlError &error);
    // The rows of the group, by register number.
    virtual std::optional<GridEntryGroup> listGroup(QSqlError &error);
    // After the rows are in (RANKREG and CERTCAN append the add row there).
    virtual void afterLoad() {}
    // Writes the rows in one transaction.
    virtual GridEntryOutcome saveRows(const QList<GridEntrySaveRow> &rows) = 0;
    // Shown after a committed save whose rows changed nothing for some candidates.
    virtual QString notChangedMessage(const QStringList &regNos) const;
    virtual GridEntryOutcome deleteGroup();
    // The candidate behind a typed register number.
    virtual RegNoLookup lookUpRegNo(const QString &regNo);
    // F1 in the "Reg. No." column.
    virtual HelpCondition gridHelp() const;
    // The icon of "Confirm Deletion".
    virtual MsgIcon deleteIcon() const;

    // Row procedures, in the fee-verification form.
    virtual bool CheckGridRow(int row);
    virtual bool LookupRegNo(int col, int row, int newCol, int newRow);
    virtual void SetNextAddRow(int &row);
    virtual QString cellHint(int col) const;

    // Shared checks for the members' headerLeft.
    bool checkDegree(int index);
    bool checkCollege(int index);
    // The group test then the listing, and in delete mode the delete.
    void groupChosen();
    // Loads the group into the header and the grid (Loading Please Wait ...).
    void loadGroup(const QString &tag);
    // The register number of a row left forwards: Refused after its message, Kept when it was
    // not typed since its last check, Found with the candidate in found.
    enum class RegNoCheck { Refused, Kept, Found };
    RegNoCheck checkTypedRegNo(int row, RegNoLookup &found);
    bool isDataRow(int row) const { return !m_spread->cellText(1, row).trimmed().isEmpty(); }
    bool regNoRepeated(int row) const;
    void warn(const QString &text) const;
    // False after the message, with the cursor in the cell, when the row's cell is empty; blanks
    // alone count as empty unless told otherwise.
    enum class Blanks { AreEmpty, Count };
    bool requireCell(int row, int col, const QString &message, Blanks blanks = Blanks::AreEmpty);
    QColor entryColour() const;
    QColor defaultColour() const;
    // Puts the focus back into a header field that failed its check.
    void backToField(int index);
    // A text for messages that name candidates.
    static QString regNoList(const QStringList &regNos);

    const GridEntrySetup m_setup;

private:
    void buildGrid();
    bool leaveField(int index);
    bool headerKey(QLineEdit *field, int index, int key);
    void headerLookup(int index);
    void selectAll(bool ticked);

    void spread_EditMode(int col, int row, int mode, bool changeMade);
    void spread_GotFocus();
    void spread_KeyDown(int key);
    void spread_LeaveCell(int col, int row, int newCol, int newRow);
    void rowCheck(int row, int newRow);
    void showHints(const QString &panel1, const QString &panel2);

    FieldKeyHandlers *m_handlers;
    QGridLayout *m_header;
    QHash<int, QLineEdit *> m_text;
    QHash<int, int> m_displayOf;
    QList<int> m_codeFields;
    QCheckBox *m_chk = nullptr;
    SpreadGrid *m_spread;
    int m_checkedField = -1;
    bool m_appearanceApplied = false;
};
