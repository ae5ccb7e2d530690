/*
 * Checks SpreadGrid, a grid widget addressed by 1-based column and row, through scripted keys,
 * clicks and focus moves. GridWindow puts a line edit above a small grid, sets column rules the
 * scripts depend on, and writes each signal (leaveCell, editMode, change, gotFocus, lostFocus,
 * keyDown) to a text log. Its handler string makes the slots act like application code, pulling
 * the cursor back, redirecting it, retaking the focus, adding rows, clearing cells or copying
 * text. scriptedMoves runs each script through GridWindow::step and compares the log, the active
 * cell and four cell texts. The remaining tests cover focus inside an MDI child, the editor's tag,
 * how locks and colours resolve, inserted rows, counting data rows, check boxes, clearing and
 * column widths in character units.
 */
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Only these keys appear in the log; a typed letter gives no key entry, and Enter and Return both
// log as "Enter".
QString keyName(int key)
{
    switch (key) {
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Enter:
    case Qt::Key_Return: return QStringLiteral("Enter");
    case Qt::Key_Escape: return QStringLiteral("Esc");
    case Qt::Key_F1: return QStringLiteral("F1");
    case Qt::Key_F4: return QStringLiteral("F4");
    case Qt::Key_F7: return QStringLiteral("F7");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Space: return QStringLiteral("Space");
    default: return {};
    }
}

// Turns a script word back into a key; "Enter" sends Return, and an unknown word gives 0, which
// step takes to mean the action is not a key.
int keyFromName(const QString &name)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Enter"), Qt::Key_Return},
        {QStringLiteral("Esc"), Qt::Key_Escape},    {QStringLiteral("F1"), Qt::Key_F1},
        {QStringLiteral("F4"), Qt::Key_F4},         {QStringLiteral("F7"), Qt::Key_F7},
        {QStringLiteral("Delete"), Qt::Key_Delete}, {QStringLiteral("Space"), Qt::Key_Space}};
    return keys.value(name, 0);
}

// "c,r" becomes QPoint(column, row); a missing or non-numeric part becomes 0.
QPoint cellOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    return QPoint(parts.value(0).toInt(), parts.value(1).toInt());
}

} // namespace

// A grid window stand-in: a header field above the grid, and a log of the grid's events.
class GridWindow : public QWidget
{
public:
    GridWindow()
    {
        auto *layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        grid = new SpreadGrid(this);
        layout->addWidget(field);
        layout->addWidget(grid);
        // The scripts' expectations rely on these settings: "abcde" typed into column 1 ends as
        // "ABCD" because of the length limit and upper case, column 3 holds check boxes, and Tab
        // skips the hidden column 4.
        grid->setMaxCols(4);
        grid->setMaxRows(3);
        grid->setColMaxLength(1, 4);
        grid->setColUpperCase(1, true);
        grid->setColType(3, SpreadGrid::CellType::CheckBox);
        grid->setColHidden(4, true);
        resize(500, 300);

        // leaveCell gives the current cell and the target, with -1 as the target when the focus
        // leaves the grid; pullback and redirect call activateCell during the move, and the
        // active-cell column of the data rows shows that this overrides the target.
        connect(grid, &SpreadGrid::leaveCell, this, [this](int c, int r, int nc, int nr) {
            log << QStringLiteral("leave(%1,%2>%3,%4)").arg(c).arg(r).arg(nc).arg(nr);
            if (handler == QLatin1String("pullback") && nr != -1) {
                grid->activateCell(c, r);
            } else if (handler == QLatin1String("redirect") && nr != -1) {
                grid->activateCell(2, 3);
            } else if (handler == QLatin1String("keepfocus") && nr == -1) {
                grid->activateCell(c, r);
                grid->setFocus();
            }
        });
        // Mode 1 means an editor opened; any other mode is its close, logged with whether the text
        // changed.
        connect(grid, &SpreadGrid::editMode, this, [this](int c, int r, int mode, bool changed) {
            log << (mode == 1 ? QStringLiteral("edit(%1,%2,1)").arg(c).arg(r)
                              : QStringLiteral("edit(%1,%2,0,%3)").arg(c).arg(r).arg(int(changed)));
        });
        connect(grid, &SpreadGrid::change, this,
                [this](int c, int r) { log << QStringLiteral("change(%1,%2)").arg(c).arg(r); });
        connect(grid, &SpreadGrid::gotFocus, this, [this] { log << QStringLiteral("got"); });
        connect(grid, &SpreadGrid::lostFocus, this, [this] { log << QStringLiteral("lost"); });
        connect(grid, &SpreadGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
            if (const QString name = keyName(key); !name.isEmpty())
                log << QStringLiteral("key(%1)").arg(name);
            if (handler == QLatin1String("f4addrow") && key == Qt::Key_F4) {
                // The new row is activated by code, and the "1,4" expected in the data rows shows
                // the grid goes there with no leaveCell entry.
                grid->setMaxRows(grid->maxRows() + 1);
                grid->activateCell(1, grid->maxRows());
            } else if (handler == QLatin1String("escclear") && key == Qt::Key_Escape) {
                grid->setCellText(1, grid->activeRow(), QString());
                grid->setCellText(2, grid->activeRow(), QString());
            } else if (handler == QLatin1String("spacecopy") && key == Qt::Key_Space) {
                // setCurCell makes text() and setText() refer to the active cell; if it is blank
                // below row 1, the handler copies the cell above into it, so "AB" in row 1 fills
                // row 2.
                grid->setCurCell(grid->activeCol(), grid->activeRow());
                if (grid->curRow() > 1 && grid->text().trimmed().isEmpty())
                    grid->setText(grid->cellText(grid->curCol(), grid->curRow() - 1));
            }
        });
    }

    // Runs one step of a script: a key name, "type:x", "click:c,r", "dclick:c,r", "field", "grid",
    // "away" (another window takes the focus),
    // "act:c,r" (activate by code), "code:c,r=text" (write by code), "lock:c,r", "unprotect".
    void step(const QString &action)
    {
        // The verb is the part before the first colon, and arg everything after it.
        const QString verb = action.section(QLatin1Char(':'), 0, 0);
        const QString arg = action.section(QLatin1Char(':'), 1);
        // The whole action is tried as a key name first, so a bare key word needs no verb.
        if (const int key = keyFromName(action)) {
            // Keys go to whichever widget has the focus, so while an editor is open they reach the
            // editor rather than the grid.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        } else if (verb == QLatin1String("type")) {
            // Characters go in as typed, in lower case; the upper case seen in the results comes
            // from the column setting.
            for (QChar c : arg)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        } else if (verb == QLatin1String("click") || verb == QLatin1String("dclick")) {
            const QPoint cell = cellOf(arg);
            // The model index is 0-based, so row and column are each lowered by one, and the click
            // lands in the middle of that cell.
            const QPoint at = grid->visualRect(grid->model()->index(cell.y() - 1, cell.x() - 1)).center();
            if (verb == QLatin1String("click"))
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            else
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        } else if (verb == QLatin1String("away")) {
            // other is a separate top-level window, so activating it takes the focus away without
            // moving it to another widget of this window.
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (verb == QLatin1String("field")) {
            field->setFocus(Qt::TabFocusReason);
        } else if (verb == QLatin1String("grid")) {
            grid->setFocus(Qt::TabFocusReason);
        } else if (verb == QLatin1String("act")) {
            const QPoint cell = cellOf(arg);
            grid->activateCell(cell.x(), cell.y());
        } else if (verb == QLatin1String("code")) {
            const QPoint cell = cellOf(arg.section(QLatin1Char('='), 0, 0));
            grid->setCellText(cell.x(), cell.y(), arg.section(QLatin1Char('='), 1));
        } else if (verb == QLatin1String("lock")) {
            const QPoint cell = cellOf(arg);
            grid->setCellLocked(cell.x(), cell.y(), true);
        } else if (verb == QLatin1String("unprotect")) {
            grid->setProtection(false);
        } else {
            // An unknown word fails the test, so a misspelt script cannot pass by doing nothing.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + action));
        }
    }

    QLineEdit *field = nullptr;
    SpreadGrid *grid = nullptr;
    // Has no parent, so it is its own window; "away" activates it.
    QLineEdit other; // another window
    // Chooses how the slots react; an empty string means they only log.
    QString handler;
    QStringList log;
};

class tst_SpreadGrid : public QObject
{
    Q_OBJECT

private slots:
    void scriptedMoves_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("texts"); // column 1 of rows 1..3, then the box of row 1

        const auto events = [](const char *text) {
            return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        // The key entry comes first, then leaveCell while the cursor is still on 1,1.
        QTest::newRow("arrow raises leave before the move")
            << "" << "Down" << events("key(Down) leave(1,1>1,2)") << "1,2" << "|||0";
        QTest::newRow("no move past the first row")
            << "" << "Up" << events("key(Up)") << "1,1" << "|||0";
        // The editor opens on the first character; on Down the key is logged before the text is
        // committed, then change, the close with changed=1, and the leave.
        QTest::newRow("typing: edit mode, then change and leave on moving")
            << "" << "type:abcde Down"
            << events("edit(1,1,1) key(Down) change(1,1) edit(1,1,0,1) leave(1,1>1,2)") << "1,2" << "ABCD|||0";
        QTest::newRow("enter in an editor moves right")
            << "" << "type:x Enter" << events("edit(1,1,1) key(Enter) change(1,1) edit(1,1,0,1) leave(1,1>2,1)")
            << "2,1" << "X|||0";
        // act:3,1 moves by code and logs nothing; Tab from column 3 skips hidden column 4 and
        // wraps to the next row.
        QTest::newRow("tab skips the hidden column to the next row")
            << "" << "act:3,1 Tab" << events("key(Tab) leave(3,1>1,2)") << "1,2" << "|||0";
        // leaveCell still names the target, but the handler keeps the cursor on 1,1.
        QTest::newRow("handler pulls the cursor back")
            << "pullback" << "Down" << events("key(Down) leave(1,1>1,2)") << "1,1" << "|||0";
        // A click raises leaveCell with no key entry, and the handler's own activateCell adds no
        // second leave.
        QTest::newRow("handler places the cursor elsewhere")
            << "redirect" << "click:1,2" << events("leave(1,1>1,2)") << "2,3" << "|||0";
        QTest::newRow("handler keeps the cursor after a typed cell")
            << "pullback" << "type:ab Down"
            << events("edit(1,1,1) key(Down) change(1,1) edit(1,1,0,1) leave(1,1>1,2)") << "1,1" << "AB|||0";
        // Leaving the grid gives a -1 target and lostFocus; coming back gives gotFocus with no
        // leaveCell.
        QTest::newRow("focus leaving the grid gives -1")
            << "" << "field grid" << events("leave(1,1>-1,-1) lost got") << "1,1" << "|||0";
        // The typed text is committed, with change and the close, before the leave for the focus
        // change.
        QTest::newRow("focus leaving while editing commits first")
            << "" << "type:q field"
            << events("edit(1,1,1) change(1,1) edit(1,1,0,1) leave(1,1>-1,-1) lost") << "1,1" << "Q|||0";
        // Unlike focus moving to the field, a different window taking over gives leaveCell but no
        // lostFocus.
        QTest::newRow("another window: leave, but no lost focus")
            << "" << "away" << events("leave(1,1>-1,-1)") << "1,1" << "|||0";
        QTest::newRow("handler takes the focus back")
            << "keepfocus" << "field" << events("leave(1,1>-1,-1)") << "1,1" << "|||0";
        // Writes by code raise no signal; "1" written into the box column reads back as ticked.
        QTest::newRow("writes by code raise no change")
            << "" << "code:1,1=xy code:3,1=1 Down" << events("key(Down) leave(1,1>1,2)") << "1,2" << "xy|||1";
        // A double click opens the editor on unchanged text, so closing it reports changed=0 and
        // no change.
        QTest::newRow("unchanged edit closes without change")
            << "" << "dclick:1,1 Down" << events("edit(1,1,1) key(Down) edit(1,1,0,0) leave(1,1>1,2)") << "1,2"
            << "|||0";
        // Esc closes the editor with changed=0 and the earlier text back, and the cursor does not
        // move.
        QTest::newRow("esc in an editor reverts the typing")
            << "" << "code:1,1=OLD type:n Esc" << events("edit(1,1,1) key(Esc) edit(1,1,0,0)") << "1,1"
            << "OLD|||0";
        QTest::newRow("f4 and f7 reach the handler while editing")
            << "" << "type:a F4 F7 Delete Down"
            << events("edit(1,1,1) key(F4) key(F7) key(Delete) key(Down) change(1,1) edit(1,1,0,1) leave(1,1>1,2)")
            << "1,2" << "A|||0";
        // The editor is committed before the handler moves to the new fourth row.
        QTest::newRow("f4 handler adding a row while editing")
            << "f4addrow" << "type:a F4" << events("edit(1,1,1) key(F4) change(1,1) edit(1,1,0,1)") << "1,4"
            << "A|||0";
        // A click on a box both moves to it and ticks it, each with its own events.
        QTest::newRow("click ticks a box")
            << "" << "click:3,2" << events("leave(1,1>3,2) edit(3,2,1) change(3,2) edit(3,2,0,1)") << "3,2"
            << "|||0";
        QTest::newRow("space ticks the active box")
            << "" << "act:3,1 Space" << events("key(Space) edit(3,1,1) change(3,1) edit(3,1,0,1)") << "3,1"
            << "|||1";
        // The box is not ticked because the handler refused the move.
        QTest::newRow("no tick when the move is refused")
            << "pullback" << "click:3,2" << events("leave(1,1>3,2)") << "1,1" << "|||0";
        // With protection on, a locked cell opens no editor and logs nothing.
        QTest::newRow("locked cell cannot be edited")
            << "" << "lock:1,1 type:a" << events("") << "1,1" << "|||0";
        QTest::newRow("protection off opens locked cells")
            << "" << "lock:1,1 unprotect type:a Down"
            << events("edit(1,1,1) key(Down) change(1,1) edit(1,1,0,1) leave(1,1>1,2)") << "1,2" << "A|||0";
        // The handler fills the blank cell, and the grid does not go on to open an editor for the
        // Space.
        QTest::newRow("space handler that copies takes the key")
            << "spacecopy" << "code:1,1=AB act:1,2 Space" << events("key(Space)") << "1,2" << "AB|AB||0";
        // The copy is the handler's write, not the user's: no change.
        QTest::newRow("space in an editor reaches the handler, which copies into it")
            << "spacecopy" << "code:1,1=AB act:1,2 dclick:1,2 Space Down"
            << events("edit(1,2,1) key(Space) key(Down) edit(1,2,0,0) leave(1,2>1,3)") << "1,3"
            << "AB|AB||0";
        // The typed "b" makes the cell non-blank, so nothing is copied and the Space is typed,
        // giving "B ".
        QTest::newRow("the handler reads the text being typed")
            << "spacecopy" << "code:1,1=AB act:1,2 type:b Space Down"
            << events("edit(1,2,1) key(Space) key(Down) change(1,2) edit(1,2,0,1) leave(1,2>1,3)") << "1,3"
            << "AB|B ||0";
        // The handler clears "N" from column 2 and the typed text from column 1, yet the editor
        // still closes, with changed=0.
        QTest::newRow("esc handler that empties the row still ends the editing")
            << "escclear" << "code:2,1=N type:a Esc" << events("edit(1,1,1) key(Esc) edit(1,1,0,0)") << "1,1"
            << "|||0";
        // Typing replaces the text: the open editor shows the blank.
        QTest::newRow("space handler that finds text leaves the key to the grid")
            << "spacecopy" << "code:1,2=Z act:1,2 Space" << events("key(Space) edit(1,2,1)") << "1,2" << "| ||0";
    }

    void scriptedMoves()
    {
        QFETCH(QString, handler);
        QFETCH(QString, script);
        QFETCH(QStringList, events);
        QFETCH(QString, active);
        QFETCH(QString, texts);

        // The window must be active and the grid focused before the log is cleared, so setup focus
        // events are not counted, and the handler is set only after that.
        GridWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.grid->setFocus(Qt::TabFocusReason);
        QVERIFY(window.grid->hasFocus());
        window.log.clear();
        window.handler = handler;

        for (const QString &action : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            window.step(action);

        QCOMPARE(window.log, events);
        if (handler == QLatin1String("keepfocus"))
            QVERIFY(window.grid->hasFocus());
        // The active cell is compared as "column,row".
        QCOMPARE(QStringLiteral("%1,%2").arg(window.grid->activeCol()).arg(window.grid->activeRow()), active);
        const SpreadGrid *grid = window.grid;
        QCOMPARE(QStringList({grid->cellText(1, 1), grid->cellText(1, 2), grid->cellText(1, 3), grid->cellText(3, 1)})
                     .join(QLatin1Char('|')),
                 texts);
    }

    // The grid and a field share one MDI child; otherField is in a second child.
    void focusEventsStayWithinTheMdiChild()
    {
        QMdiArea area;
        auto *child = new QWidget;
        auto *grid = new SpreadGrid(child);
        auto *field = new QLineEdit(child);
        grid->setMaxCols(2);
        field->move(0, 200);
        auto *otherField = new QLineEdit;
        area.addSubWindow(child)->show();
        area.addSubWindow(otherField)->show();
        area.resize(800, 600);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QStringList log;
        connect(grid, &SpreadGrid::leaveCell, &area,
                [&log](int, int, int nc, int) { log << (nc == -1 ? QStringLiteral("leave-1") : QStringLiteral("leave")); });
        connect(grid, &SpreadGrid::lostFocus, &area, [&log] { log << QStringLiteral("lost"); });
        connect(grid, &SpreadGrid::gotFocus, &area, [&log] { log << QStringLiteral("got"); });

        grid->setFocus();
        field->setFocus();      // a control of the same child window
        grid->setFocus();
        otherField->setFocus(); // another child window
        // Focus moving to a control in the same child gives leave with -1 and lostFocus, returning
        // gives gotFocus, and moving to another child gives only the leave, as another window
        // does.
        QCOMPARE(log, QStringList({QStringLiteral("leave-1"), QStringLiteral("lost"), QStringLiteral("got"),
                                   QStringLiteral("leave-1")}));
    }

    void editorCarriesTheGridTag()
    {
        GridWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.grid->setFocus();
        window.step(QStringLiteral("type:a"));
        QVERIFY(window.grid->isEditing());
        // While editing, the focused widget is the editor, and it carries the same tag as the
        // grid.
        QCOMPARE(QApplication::focusWidget()->property(SpreadGrid::tagProperty).toString(), QStringLiteral("spread"));
        QCOMPARE(window.grid->property(SpreadGrid::tagProperty).toString(), QStringLiteral("spread"));
    }

    // Locks resolve from cell to column to whole grid, and being editable also depends on
    // protection.
    void locksAndColoursResolveCellColumnGrid()
    {
        SpreadGrid grid;
        grid.setMaxCols(3);
        grid.setMaxRows(2);
        grid.setAllLocked(true);
        grid.setColLocked(2, false);
        grid.setCellLocked(2, 2, true);
        QCOMPARE(grid.isCellLocked(1, 1), true);
        QCOMPARE(grid.isCellLocked(2, 1), false);
        QCOMPARE(grid.isCellLocked(2, 2), true);
        // Locked with protection on means not editable; turning protection off makes the same cell
        // editable without unlocking it.
        QCOMPARE(grid.isCellEditable(2, 2), false);
        grid.setProtection(false);
        QCOMPARE(grid.isCellEditable(2, 2), true);

        // A column setting replaces the single cells' and reaches rows added later.
        grid.setColLocked(2, true);
        grid.setMaxRows(4);
        // Row 4 did not exist when column 2 was locked, yet it is locked.
        QCOMPARE(grid.isCellLocked(2, 4), true);

        const QColor yellow(255, 255, 0);
        const QColor white(Qt::white);
        grid.setGridBackColor(white);
        grid.setCellBackColor(1, 1, yellow);
        QCOMPARE(grid.cellBackColor(1, 1), yellow);
        QCOMPARE(grid.cellBackColor(1, 2), white);
        grid.setGridBackColor(QColor(Qt::cyan));
        // Setting the grid's back colour replaces the colour set earlier on a single cell.
        QCOMPARE(grid.cellBackColor(1, 1), QColor(Qt::cyan));
    }

    void freshRowCarriesNoCellSettings()
    {
        SpreadGrid grid;
        grid.setMaxCols(2);
        grid.setMaxRows(2);
        grid.setCellLocked(1, 2, true);
        grid.setCellBackColor(1, 2, QColor(255, 255, 0));
        grid.setCellText(1, 2, QStringLiteral("A1"));
        // A blank row goes in at row 2, and the old row 2 moves to row 3 together with its text
        // and lock.
        grid.insertFreshRow(2);
        QCOMPARE(grid.maxRows(), 3);
        QCOMPARE(grid.cellText(1, 2), QString());
        QCOMPARE(grid.isCellLocked(1, 2), false);
        // The fresh cell has no colour of its own and shows the palette's Base colour.
        QCOMPARE(grid.cellBackColor(1, 2), grid.palette().color(QPalette::Base));
        QCOMPARE(grid.cellText(1, 3), QStringLiteral("A1"));
        QCOMPARE(grid.isCellLocked(1, 3), true);
    }

    // The count is the last row holding anything: blank text and hidden columns count, a check box
    // only when ticked, and a cell emptied again does not.
    void dataRowCount_data()
    {
        QTest::addColumn<QStringList>("cells"); // "c,r=text" written by code
        QTest::addColumn<int>("count");
        QTest::newRow("empty grid") << QStringList() << 0;
        QTest::newRow("text in a middle row") << QStringList{QStringLiteral("1,3=A")} << 3;
        QTest::newRow("blank text counts") << QStringList{QStringLiteral("2,2= ")} << 2;
        QTest::newRow("hidden status column counts") << QStringList{QStringLiteral("4,5=A")} << 5;
        QTest::newRow("ticked box counts") << QStringList{QStringLiteral("3,4=1")} << 4;
        QTest::newRow("clear box does not") << QStringList{QStringLiteral("1,1=A"), QStringLiteral("3,4=0")} << 1;
        // Row 5 is filled and then emptied, so only row 2 remains and the count is 2.
        QTest::newRow("emptied cell does not")
            << QStringList{QStringLiteral("1,2=A"), QStringLiteral("1,5=B"), QStringLiteral("1,5=")} << 2;
    }

    void dataRowCount()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, count);
        SpreadGrid grid;
        grid.setMaxCols(4);
        grid.setColType(3, SpreadGrid::CellType::CheckBox);
        grid.setColHidden(4, true);
        // Six rows leave room for the row-5 cases.
        grid.setMaxRows(6);
        for (const QString &cell : cells) {
            const QPoint at = cellOf(cell.section(QLatin1Char('='), 0, 0));
            grid.setCellText(at.x(), at.y(), cell.section(QLatin1Char('='), 1));
        }
        QCOMPARE(grid.dataRowCount(), count);
    }

    void checkBoxReadsOneOrZero()
    {
        SpreadGrid grid;
        grid.setMaxCols(1);
        grid.setColType(1, SpreadGrid::CellType::CheckBox);
        // setCurCell picks the cell that text(), setText(), value() and setValue() work on; an
        // untouched box reads "0".
        grid.setCurCell(1, 1);
        QCOMPARE(grid.text(), QStringLiteral("0"));
        grid.setValue(1);
        QCOMPARE(grid.text(), QStringLiteral("1"));
        QCOMPARE(grid.value(), 1);
        grid.setText(QStringLiteral("0"));
        QCOMPARE(grid.value(), 0);
    }

    void clearGridEmptiesCellsKeepsFormats()
    {
        GridWindow window;
        SpreadGrid *grid = window.grid;
        grid->setCellText(1, 1, QStringLiteral("A"));
        grid->setCellText(2, 3, QStringLiteral("B"));
        grid->setCellValue(3, 1, 1);
        grid->setCellLocked(1, 1, true);
        grid->setCellBackColor(1, 1, QColor(255, 255, 0));
        // clearGrid leaves one empty row but keeps locks, colours and the bold font, and raises no
        // signal, as the empty log shows.
        grid->clearGrid();
        QCOMPARE(grid->maxRows(), 1);
        QCOMPARE(grid->dataRowCount(), 0);
        QCOMPARE(grid->cellText(1, 1), QString());
        QCOMPARE(grid->cellValue(3, 1), 0);
        QCOMPARE(grid->isCellLocked(1, 1), true);
        QCOMPARE(grid->cellBackColor(1, 1), QColor(255, 255, 0));
        QVERIFY(grid->font().bold());
        QVERIFY(window.log.isEmpty());
        grid->setMaxRows(3);
        // Growing the grid again does not bring back text that was in row 3 before clearing.
        QCOMPARE(grid->cellText(2, 3), QString());
    }

    void widthsInCharacterUnits()
    {
        SpreadGrid grid;
        grid.setMaxCols(2);
        // Widths are given in average character widths, and fractions are allowed.
        grid.setColWidth(1, 10);
        grid.setColWidth(2, 20.5);
        const int unit = grid.fontMetrics().averageCharWidth();
        // columnWidth is 0-based, so index 0 is column 1; the tolerance allows for the frame and
        // rounding.
        QVERIFY(qAbs(grid.columnWidth(0) - 10 * unit) <= 2 * grid.frameWidth() + 1);
        QVERIFY(grid.columnWidth(1) > grid.columnWidth(0) * 2 - unit);
        // colWidth returns the width in characters exactly as it was set, not rounded back from
        // pixels.
        QCOMPARE(grid.colWidth(2), 20.5);
        // A bigger font widens the columns with it.
        QFont big = grid.font();
        big.setPointSize(big.pointSize() * 2);
        const int before = grid.columnWidth(0);
        grid.setFont(big);
        // Widths are kept in characters, so a bigger font gives wider columns in pixels.
        QVERIFY(grid.columnWidth(0) > before);
    }
};

// QTEST_MAIN is needed here, unlike the other two files, because the tests build real widgets,
// which need a QApplication.
QTEST_MAIN(tst_SpreadGrid)
#include "tst_SpreadGrid.moc"
