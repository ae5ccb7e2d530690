#include "core/session/Session.h"
#include "masters/windows/COLLEGE.h"
#include "masters/windows/MASUNIV.h"
#include "platform/db/Sql.h"
#include "platform/grid/SpreadGrid.h"
#include "support/TestDatabase.h"
#include "support/WindowBench.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

class tst_GridMasterForm : public QObject
{
    Q_OBJECT

private:
    Session m_session;
    std::unique_ptr<TestDatabase> m_db;
    WindowBench m_bench;

    template<typename Form>
    QPointer<Form> open()
    {
        return m_bench.open(new Form);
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
        for (const char *slot : {"AEDproc(QString)", "CmdSave_Click()", "cmdCancel_Click()", "cmdsearch_Click()",
                                 "display_record(std::shared_ptr<NavRecordset>&,QString)"})
            QVERIFY2(form.metaObject()->indexOfSlot(slot) >= 0, slot);
    }

    void opensInBrowseWithAddAndEditOnly()
    {
        QPointer<MASUNIV> form = open<MASUNIV>();
        QVERIFY(form);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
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
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("No Details found."));
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
    }

    void addsRowsAndRefusesARepeatedCode_data()
    {
        QTest::addColumn<bool>("college");
        QTest::newRow("MASUNIV") << false;
        QTest::newRow("COLLEGE") << true;
    }

    void addsRowsAndRefusesARepeatedCode()
    {
        QFETCH(bool, college);
        QPointer<GridMasterForm> form;
        if (college)
            form = open<COLLEGE>();
        else
            form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("add"));
        SpreadGrid *grid = form->spread();
        type(QStringLiteral("ab12"));
        key(Qt::Key_Tab);
        type(QStringLiteral("St. Mary's"));
        key(Qt::Key_Tab); // into the delete box: row check, then a new row
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("AB12"));
        QCOMPARE(grid->activeRow(), 2);
        QCOMPARE(grid->cellBackColor(1, 1), QColor(255, 255, 0));
        type(QStringLiteral("AB12"));
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), college ? QStringLiteral("College Code already Entered")
                                                : QStringLiteral("University Code already Entered"));
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        QCOMPARE(m_bench.dialogs->shown().last().icon, MsgIcon::Exclamation);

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
        QVERIFY(Sql::execute(m_db->db(), QStringLiteral("insert into masuniv values ('AB12', 'One', null)")));
        QPointer<MASUNIV> form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("add"));
        QCOMPARE(form->spread()->activeRow(), 2);
        QVERIFY(form->spread()->isCellLocked(1, 1));
        type(QStringLiteral("AB12"));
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
        key(Qt::Key_F7);
        QCOMPARE(grid->cellValue(3, 1), 1);
        key(Qt::Key_Down);
        key(Qt::Key_F7);
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("Code C2 is used by candidates and cannot be deleted."));
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        QCOMPARE(rows("college", "fcollcode", "fcollname"), (QStringList{"C1=One", "C2=Two"}));
        key(Qt::Key_F7); // untick C2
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
        QCOMPARE(grid->activeRow(), 2);
        QCOMPARE(grid->activeCol(), 1);
        type(QStringLiteral("n1"));
        key(Qt::Key_Tab);
        type(QStringLiteral("New"));
        key(Qt::Key_F4);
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
        QCOMPARE(grid->activeRow(), 1);
        QVERIFY(!grid->isCellLocked(1, 1));
        type(QStringLiteral("c9"));
        key(Qt::Key_Tab);
        type(QStringLiteral("Nine"));
        m_bench.host->DoCommand(QStringLiteral("save"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(rows("college", "fcollcode", "fcollname"), QStringList{"C9=Nine"});
    }

    void cancelReturnsToBrowseWritingNothing()
    {
        QPointer<MASUNIV> form = open<MASUNIV>();
        form->AEDproc(QStringLiteral("add"));
        type(QStringLiteral("X1"));
        m_bench.dialogs->answer(MsgAnswer::Yes);
        m_bench.host->DoCommand(QStringLiteral("cancel"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QVERIFY(!form->Frame()->isEnabled());
        QCOMPARE(rows("masuniv", "funivcode", "funivname"), QStringList());
    }
};

QTEST_MAIN(tst_GridMasterForm)
#include "tst_GridMasterForm.moc"
