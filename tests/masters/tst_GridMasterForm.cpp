/*
 * Drives the university and college grid master windows through keys, the host's commands and
 * direct cell writes, then checks the form mode, the dialog texts and the stored table. Most tests
 * open a window on a WindowBench with a fresh TestDatabase made in init, and cleanup fails if any
 * scripted answer went unused. Tests that need the program's own main window call standAside first
 * and then use the Keys bench, which has its own database and dialogs. The modes seen are Z after
 * opening, A after add and E after edit.
 */
#include "core/session/Session.h"
#include "masters/windows/COLLEGE.h"
#include "masters/windows/MASUNIV.h"
#include "masters/windows/MasterWindows.h"
#include "platform/db/Sql.h"
#include "platform/grid/SpreadGrid.h"
#include "support/FocusTakingBoxes.h"
#include "support/HeldDatabase.h"
#include "support/MainWindowBench.h"
#include "support/TestDatabase.h"
#include "support/WindowBench.h"

#include <QApplication>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTest>

class tst_GridMasterForm : public QObject
{
    Q_OBJECT

private:
    // The college window in the program's own main window, driven by its keys, with boxes that
    // take the focus as the desktop's do.
    struct Keys : MainWindowBench
    {
        QPointer<COLLEGE> form;

        // Defaults to SQLite, and sets gConvoCode and gUserName in the bench's session before any
        // window opens.
        explicit Keys(const QString &backend = QStringLiteral("sqlite")) : MainWindowBench(backend)
        {
            session.gConvoCode = QStringLiteral("ADMN");
            session.gUserName = QStringLiteral("ADMIN");
        }
        bool open()
        {
            // Without an open database nothing is shown and open reports failure.
            if (!database.isOpen())
                return false;
            // Registers the master windows in the main window's registry, then opens COLLEGE by
            // its two identifiers; the result is false when the window did not open.
            show([this](WindowRegistry &registry) { registerMasterWindows(registry, session); });
            form = MainWindowBench::open<COLLEGE>(QStringLiteral("N12"), QStringLiteral("COLLEGE"));
            return form;
        }
        // Text to the focused cell (its editor opens on the first key), then a key.
        void typeThen(const QString &text, Qt::Key then)
        {
            WindowBench::type(text);
            key(then);
        }
        QStringList rows() const
        {
            QStringList out;
            QSqlQuery query(database.db());
            // Reads the table as stored through the bench's own connection, as code=name strings
            // in code order.
            Sql::exec(query, QStringLiteral("select fcollcode, fcollname from college order by fcollcode"));
            while (query.next())
                out << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
            return out;
        }
        QStringList names() const
        {
            QStringList out;
            // Grid rows are 1-based, and columns 1 and 2 hold the code and the name.
            for (int r = 1; r <= form->spread()->dataRowCount(); ++r)
                out << form->spread()->cellText(1, r) + QLatin1Char('=') + form->spread()->cellText(2, r);
            return out;
        }
    };

    Session m_session;
    // Held in a unique_ptr so that standAside can drop it before the test ends.
    std::unique_ptr<TestDatabase> m_db;
    WindowBench m_bench;

    template<typename Form>
    QPointer<Form> open()
    {
        return m_bench.open(new Form);
    }

    // A table test's rows: one per grid master window.
    static void addWindowColumn()
    {
        QTest::addColumn<bool>("college");
        // The row names are the window names, and the bool picks COLLEGE.
        QTest::newRow("MASUNIV") << false;
        QTest::newRow("COLLEGE") << true;
    }
    QPointer<GridMasterForm> openWindow(bool college)
    {
        if (college)
            return open<COLLEGE>().data();
        return open<MASUNIV>().data();
    }

    // A test in the program's own main window needs neither the stand-in window nor its database.
    void standAside()
    {
        // Fails, as cleanup does, if scripted answers were left unused; the database is then
        // dropped so that init's copy is not kept open beside the Keys bench's own.
        QVERIFY(m_bench.finish());
        m_db.reset();
    }

    static void type(const QString &text) { WindowBench::type(text); }
    static void key(Qt::Key k) { WindowBench::key(k); }

    QStringList rows(const QString &table, const QString &code, const QString &name)
    {
        QStringList out;
        QSqlQuery query(m_db->db());
        Sql::exec(query, QStringLiteral("select %1, %2 from %3 order by %1").arg(code, name, table));
        while (query.next())
            out << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
        return out;
    }

private slots:
    void init()
    {
        // Each test gets a current session with no toolbar states and no active form, a fresh
        // database with its session connection, and a started bench.
        Session::setCurrent(&m_session);
        m_session.gToolbarStates.clear();
        m_session.gActiveForm = nullptr;
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isOpen(), m_db->errorText());
        m_db->makeSessionConnection();
        QVERIFY(m_bench.start());
    }

    void cleanup()
    {
        QVERIFY2(m_bench.finish(), "unused scripted answers");
        m_db.reset();
    }

    void answersTheDispatcherByName()
    {
        MASUNIV form;
        // Slots are looked up by their normalized signature, as a dispatch by name would look them
        // up; renaming a slot or changing its parameters fails this check.
        for (const char *slot : {"AEDproc(QString)", "CmdSave_Click()", "cmdCancel_Click()", "cmdsearch_Click()",
                                 "display_record(std::shared_ptr<NavRecordset>&,QString)"})
            QVERIFY2(form.metaObject()->indexOfSlot(slot) >= 0, slot);
    }

    void opensInBrowseWithAddAndEditOnly()
    {
        QPointer<MASUNIV> form = open<MASUNIV>();
        QVERIFY(form);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        // After opening, only add, edit and exit are enabled and the entry frame is disabled.
        QCOMPARE(m_bench.host->enabledCommands(), (QStringList{"add", "edit", "exit"}));
        QVERIFY(!form->Frame()->isEnabled());
        QCOMPARE(form->statusPanel(2), QStringLiteral(" F4-Add, F5-Edit, F7-Delete, Ctl+T-Close "));
        QCOMPARE(form->spread()->colHeader(1), QStringLiteral("Univ Code"));
    }

    void saveWithNothingTypedKeepsTheMode()
    {
        QPointer<COLLEGE> form = open<COLLEGE>();
        form->AEDproc(QStringLiteral("add"));
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        // A save with no row typed is refused with the empty-buffer message, and the form stays in
        // add.
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("No Details found."));
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
    }

    void addsRowsAndRefusesARepeatedCode_data() { addWindowColumn(); }
    void addsRowsAndRefusesARepeatedCode()
    {
        QFETCH(bool, college);
        QPointer<GridMasterForm> form = openWindow(college);
        form->AEDproc(QStringLiteral("add"));
        SpreadGrid *grid = form->spread();
        // The code is typed in lower case and shows upper-cased once the row check has run.
        type(QStringLiteral("ab12"));
        key(Qt::Key_Tab);
        type(QStringLiteral("St. Mary's"));
        key(Qt::Key_Tab); // into the delete box: row check, then a new row
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("AB12"));
        QCOMPARE(grid->activeRow(), 2);
        QCOMPARE(grid->cellBackColor(1, 1), QColor(255, 255, 0));
        // The same code is typed into row 2 but not left, so only the save finds the repeat; it
        // shows an Exclamation box and the form stays in add.
        type(QStringLiteral("AB12"));
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), college ? QStringLiteral("College Code already Entered")
                                                : QStringLiteral("University Code already Entered"));
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        QCOMPARE(m_bench.dialogs->shown().last().icon, MsgIcon::Exclamation);

        // setCellText writes without the leave checks. This save writes both rows, turns the
        // apostrophe into a backquote, returns to Z and leaves the grid with one row.
        grid->setCellText(1, 2, QStringLiteral("CD34"));
        grid->setCellText(2, 2, QStringLiteral("Second"));
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        const QStringList expected{QStringLiteral("AB12=St. Mary`s"), QStringLiteral("CD34=Second")};
        QCOMPARE(college ? rows("college", "fcollcode", "fcollname") : rows("masuniv", "funivcode", "funivname"),
                 expected);
        QCOMPARE(grid->maxRows(), 1);
    }

    void leavingARepeatedCodeCellIsRefused()
    {
        // masuniv has a third column, which is given NULL here.
        QVERIFY(Sql::execute(m_db->db(), QStringLiteral("insert into masuniv values ('AB12', 'One', null)")));
        QPointer<MASUNIV> form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("add"));
        // add puts the cursor on a new row after the loaded one, whose code cell is locked.
        QCOMPARE(form->spread()->activeRow(), 2);
        QVERIFY(form->spread()->isCellLocked(1, 1));
        type(QStringLiteral("AB12"));
        // Leaving a code cell whose code already exists in the table is refused at once, with a
        // text other than the save's, and the cursor stays in the code column.
        key(Qt::Key_Tab);
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("University code already Exist!!"));
        QCOMPARE(form->spread()->activeCol(), 1);
    }

    void tickedRowIsDeletedAndUsedCodeRefused()
    {
        QVERIFY(Sql::execute(m_db->db(), QStringLiteral("insert into college values ('C1', 'One', null, null), "
                                                        "('C2', 'Two', null, null)")));
        QVERIFY(Sql::execute(m_db->db(), QStringLiteral("insert into convo (fregno, fcollcode) values ('R', 'C2')")));
        QPointer<COLLEGE> form = open<COLLEGE>();
        form->AEDproc(QStringLiteral("edit"));
        SpreadGrid *grid = form->spread();
        // F7 toggles the tick in column 3 of the active row.
        key(Qt::Key_F7);
        QCOMPARE(grid->cellValue(3, 1), 1);
        key(Qt::Key_Down);
        key(Qt::Key_F7);
        // C2 is used by convo, so the whole save is refused and C1 is not deleted even though it
        // is ticked.
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("Code C2 is used by candidates and cannot be deleted."));
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        QCOMPARE(rows("college", "fcollcode", "fcollname"), (QStringList{"C1=One", "C2=Two"}));
        key(Qt::Key_F7); // untick C2
        // With only C1 ticked, the save deletes it and returns to Z.
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(rows("college", "fcollcode", "fcollname"), QStringList{"C2=Two"});
    }

    void aChangedRowLeftUncheckedNamesItselfAtSave()
    {
        QVERIFY(Sql::execute(m_db->db(), QStringLiteral("insert into masuniv values ('U1', 'One', null), "
                                                        "('U2', 'Two', null)")));
        QPointer<MASUNIV> form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("edit"));
        SpreadGrid *grid = form->spread();
        grid->setCellText(2, 1, QStringLiteral("  ")); // a name emptied without the leave checks
        // Moving the cursor with activateCell also skips the leave checks, so only the save finds
        // the empty name in row 1, and its message names the row.
        grid->activateCell(1, 2);
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("University Name should be entered. (row 1)"));
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        QCOMPARE(rows("masuniv", "funivcode", "funivname"), (QStringList{"U1=One", "U2=Two"}));
    }

    void gridKeysOnNewAndLoadedRows()
    {
        QVERIFY(Sql::execute(m_db->db(), QStringLiteral("insert into masuniv values ('U1', 'One', null)")));
        QPointer<MASUNIV> form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("edit"));
        SpreadGrid *grid = form->spread();
        QCOMPARE(grid->activeRow(), 1);
        key(Qt::Key_Escape); // a loaded row stays as it is
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("U1"));
        QCOMPARE(grid->cellText(2, 1), QStringLiteral("One"));

        // F4 adds a row after the last one; while it is being typed F4 adds no other.
        key(Qt::Key_F4);
        // F4 puts the new row after the last one, with the cursor in its code column.
        QCOMPARE(grid->activeRow(), 2);
        QCOMPARE(grid->activeCol(), 1);
        type(QStringLiteral("n1"));
        key(Qt::Key_Tab);
        type(QStringLiteral("New"));
        key(Qt::Key_F4);
        // The cursor is still on row 2: no second new row is added while this one is being typed.
        QCOMPARE(grid->activeRow(), 2);
        // Esc empties the new row and puts the cursor back in its code cell.
        key(Qt::Key_Escape);
        QCOMPARE(grid->cellText(1, 2), QString());
        QCOMPARE(grid->cellText(2, 2), QString());
        QCOMPARE(grid->activeRow(), 2);
        QCOMPARE(grid->activeCol(), 1);

        // A row typed, emptied again and left upwards is dropped without a message.
        type(QStringLiteral("z"));
        key(Qt::Key_Backspace);
        key(Qt::Key_Up);
        QCOMPARE(grid->activeRow(), 1);
        QCOMPARE(m_bench.dialogs->texts(), QStringList());
        // Only the unchanged loaded row is left, so the save writes nothing and returns to Z.
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(rows("masuniv", "funivcode", "funivname"), QStringList{"U1=One"});
    }

    void editOnAnEmptyTableStartsANewRow()
    {
        QPointer<COLLEGE> form = open<COLLEGE>();
        form->AEDproc(QStringLiteral("edit"));
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        SpreadGrid *grid = form->spread();
        // With no loaded rows, row 1 is the new row and its code cell is open.
        QCOMPARE(grid->activeRow(), 1);
        QVERIFY(!grid->isCellLocked(1, 1));
        type(QStringLiteral("c9"));
        key(Qt::Key_Tab);
        type(QStringLiteral("Nine"));
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(rows("college", "fcollcode", "fcollname"), QStringList{"C9=Nine"});
    }

    // F6 on a row whose name is still empty: the row check's one box, and the cell is not checked
    // again under it.
    void oneBoxForOneRefusedSave()
    {
        standAside();
        Keys f;
        // The boxes take the focus while they are shown, as the desktop's do.
        const FocusTakingBoxes boxes(f.dialogs);
        QVERIFY2(f.open(), f.database.errorText());
        f.key(Qt::Key_F4);
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));
        f.typeThen(QStringLiteral("c1"), Qt::Key_Tab);
        f.typeThen(QStringLiteral("One"), Qt::Key_Tab);
        QCOMPARE(f.form->spread()->activeRow(), 2);
        // c2 and then Tab leave the cursor in the empty name cell of row 2.
        f.typeThen(QStringLiteral("c2"), Qt::Key_Tab);
        f.key(Qt::Key_F6);
        // There is a single box: the row check refuses the save, and its cell is not checked a
        // second time.
        QCOMPARE(f.dialogs.texts(), QStringList{"College Name should be entered."});
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));
        QCOMPARE(f.form->spread()->activeRow(), 2);
        QCOMPARE(f.form->spread()->activeCol(), 2);
        QCOMPARE(f.rows(), QStringList());

        f.typeThen(QStringLiteral("Two"), Qt::Key_F6);
        // The save that succeeds shows no box, so the count stays at one.
        QCOMPARE(f.dialogs.texts().size(), 1);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(), (QStringList{"C1=One", "C2=Two"}));
    }

    void captionsShowWhole_data() { addWindowColumn(); }
    void captionsShowWhole()
    {
        QFETCH(bool, college);
        QPointer<GridMasterForm> form = openWindow(college);
        const QHeaderView *captions = form->spread()->horizontalHeader();
        // Header sections are 0-based while colHeader is 1-based, hence section + 1; the three
        // columns are the code, the name and the delete tick.
        for (int section = 0; section < 3; ++section) {
            QVERIFY2(captions->sectionSize(section) >= captions->sectionSizeHint(section),
                     qPrintable(form->spread()->colHeader(section + 1)));
        }
    }

    // Another operator renames a college the grid shows changed: the save is refused, the grid
    // shows the table as stored now with what was typed kept on the other rows, and F6 saves them.
    void refusedSaveIsRedoneOverTheRowsAsStoredNow_data() { TestDatabase::addBackendColumn(); }
    void refusedSaveIsRedoneOverTheRowsAsStoredNow()
    {
        QFETCH(QString, backend);
        standAside();
        Keys f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("insert into college (fcollcode, fcollname) values "
                                                             "('C1', 'One'), ('C2', 'Two'), ('C3', 'Three')")));
        QVERIFY2(f.open(), f.database.errorText());
        f.key(Qt::Key_F5);
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        f.key(Qt::Key_Tab);
        // Tab from code to name in row 1, then Uno and Tab check row 1 and move the cursor to row
        // 2.
        f.typeThen(QStringLiteral("Uno"), Qt::Key_Tab); // row 1 checked, the cursor on row 2
        QCOMPARE(f.form->spread()->activeRow(), 2);
        f.key(Qt::Key_Tab);
        f.typeThen(QStringLiteral("Dos"), Qt::Key_Tab);
        f.key(Qt::Key_F4); // a new row after the last
        f.typeThen(QStringLiteral("c4"), Qt::Key_Tab);
        // Four is typed but the cell is not left, so row 4 has not been checked before F6.
        WindowBench::type(QStringLiteral("Four"));
        // Another connection renames C1, a row this operator changed.
        QCOMPARE(f.database.executeElsewhere(QStringLiteral("update college set fcollname = 'First' where fcollcode = 'C1'")),
                 QString());

        // The refusal reloads the grid: C1 shows the stored First, while the typed Dos and the new
        // C4 are kept; nothing is written and the form stays in edit.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"Code C1 was changed by another operator since it was loaded: nothing was saved. The grid "
                             "now shows the table as stored; what was typed for code C1 is gone, the rest is kept: save "
                             "again."});
        QCOMPARE(f.rows(), (QStringList{"C1=First", "C2=Two", "C3=Three"}));
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QCOMPARE(f.names(), (QStringList{"C1=First", "C2=Dos", "C3=Three", "C4=Four"}));

        // A second F6 writes every row with no further box.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts().size(), 1);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(), (QStringList{"C1=First", "C2=Dos", "C3=Three", "C4=Four"}));
    }

    // Another operator renames a college this operator's cursor only passed: the save writes this
    // operator's change and leaves the other row as stored, which the next edit shows.
    void aRowOnlyPassedIsNotComparedAtSave_data() { TestDatabase::addBackendColumn(); }
    void aRowOnlyPassedIsNotComparedAtSave()
    {
        QFETCH(QString, backend);
        standAside();
        Keys f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // Stored out of code order; the grid shows the codes in order.
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("insert into college (fcollcode, fcollname) values "
                                                             "('004', 'Four'), ('003', 'Three')")));
        QVERIFY2(f.open(), f.database.errorText());
        f.key(Qt::Key_F5);
        QCOMPARE(f.names(), (QStringList{"003=Three", "004=Four"}));
        // Row 003 is passed unchanged on the way down, and only 004 is changed.
        f.key(Qt::Key_Down); // row 003 checked on the way, unchanged
        QCOMPARE(f.form->spread()->activeRow(), 2);
        f.key(Qt::Key_Tab);
        f.typeThen(QStringLiteral("Quatre"), Qt::Key_Tab);
        QCOMPARE(f.database.executeElsewhere(QStringLiteral("update college set fcollname = 'Trois' where fcollcode = '003'")),
                 QString());

        // Row 003 was not changed here, so its rename elsewhere is not compared, and the save goes
        // through with no box.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(), (QStringList{"003=Trois", "004=Quatre"}));
        // The next edit shows the stored Trois.
        f.key(Qt::Key_F5);
        QCOMPARE(f.names(), (QStringList{"003=Trois", "004=Quatre"}));
    }

    // A save the held database refuses shows the database's code with its text and keeps the
    // grid as typed; F6 once the database is free writes it.
    void saveRefusedByAHeldDatabaseKeepsTheGrid_data() { TestDatabase::addBackendColumn(); }
    void saveRefusedByAHeldDatabaseKeepsTheGrid()
    {
        QFETCH(QString, backend);
        standAside();
        Keys f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(Sql::execute(f.database.db(), QStringLiteral("insert into college (fcollcode, fcollname) values "
                                                             "('C1', 'One'), ('C2', 'Two')")));
        QVERIFY2(f.open(), f.database.errorText());
        QVERIFY(HeldDatabase::waitBriefly(f.database.db()));
        f.key(Qt::Key_F5);
        f.key(Qt::Key_Tab);
        f.typeThen(QStringLiteral("Uno"), Qt::Key_Tab);
        f.key(Qt::Key_F4);
        f.typeThen(QStringLiteral("c3"), Qt::Key_Tab);
        WindowBench::type(QStringLiteral("Three"));

        // Holds the college table through the database target until it is reset.
        auto held = std::make_unique<HeldDatabase>(f.database.target(), QStringLiteral("college"));
        QVERIFY(held->isHeld());
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts().size(), 1);
        const QString shown = f.dialogs.texts().first();
        // The box starts with the database's code and then its text; the expected start differs by
        // backend.
        QVERIFY2(shown.startsWith(f.database.isPostgres() ? QStringLiteral(" 55P03  ")
                                                          : QStringLiteral(" 5  database is locked")),
                 qPrintable(shown));
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        // The grid keeps what was typed, and the form stays in edit.
        QCOMPARE(f.names(), (QStringList{"C1=Uno", "C2=Two", "C3=Three"}));
        held.reset();
        // Once the hold is released, the table still holds the rows it had before the refused
        // save.
        QCOMPARE(f.rows(), (QStringList{"C1=One", "C2=Two"}));

        // F6 now writes every typed row with no new box.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts().size(), 1);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(), (QStringList{"C1=Uno", "C2=Two", "C3=Three"}));
    }

    void cancelReturnsToBrowseWritingNothing()
    {
        QPointer<MASUNIV> form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("add"));
        type(QStringLiteral("X1"));
        // The scripted Yes answers cancel's question; if it went unused, cleanup would fail.
        m_bench.dialogs->answer(MsgAnswer::Yes);
        m_bench.host->DoCommand(QStringLiteral("cancel"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QVERIFY(!form->Frame()->isEnabled());
        QCOMPARE(rows("masuniv", "funivcode", "funivname"), QStringList());
    }
};

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(tst_GridMasterForm)
#include "tst_GridMasterForm.moc"
