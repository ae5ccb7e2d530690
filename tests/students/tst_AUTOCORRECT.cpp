/*
 * Widget tests for the AUTOCORRECT window, which lists the English/Kannada word library in a
 * two-column SpreadGrid and adds, replaces and deletes pairs. Each test gets a fresh test database
 * holding Rama=k1 and Bhima=k2, a ScriptedDialogs that answers message boxes in order, and a newly
 * shown window. cleanup checks that every scripted answer was used, and several tests check that
 * the session's gActiveForm is left pointing at a placeholder object.
 */
#include "CandidateRows.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "platform/grid/SpreadGrid.h"
#include "students/AUTOCORRECT.h"
#include "students/StudentWindows.h"
#include "support/TestDataFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The grid is compared through gridRows, the word library through libraryPairs, and message boxes
// through m_dialogs.
class tst_AUTOCORRECT : public QObject
{
    Q_OBJECT

private:
    // Reads grid rows 1 to maxRows as "english=kannada", column 1 first, to compare with the
    // library.
    QStringList gridRows() const
    {
        QStringList rows;
        const SpreadGrid *grid = m_window->spread();
        for (int row = 1; row <= grid->maxRows(); ++row)
            rows << grid->cellText(1, row) + QLatin1Char('=') + grid->cellText(2, row);
        return rows;
    }
    // Created again for each test in init and released in cleanup, after the window is gone.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // A QPointer, so that tests can see the window delete itself, for example on Escape.
    QPointer<AUTOCORRECT> m_window;
    // Stands in for whatever window had the command target before; tests check that gActiveForm
    // still points here.
    QObject m_previousTarget;

private slots:
    // The session connection must exist before the window is created, because the window reads the
    // library when it is built.
    void init()
    {
        m_tdb = std::make_unique<TestDatabase>();
        QVERIFY2(m_tdb->isOpen(), m_tdb->errorText());
        m_tdb->makeSessionConnection();
        Session::current().gActiveForm = &m_previousTarget;
        QVERIFY(addWordPair(m_tdb->db(), QStringLiteral("Rama"), QStringLiteral("k1")));
        QVERIFY(addWordPair(m_tdb->db(), QStringLiteral("Bhima"), QStringLiteral("k2")));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_window = new AUTOCORRECT;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    }
    void cleanup()
    {
        // Deleting an already cleared QPointer deletes nullptr, which does nothing, so this also
        // works after escCloses.
        delete m_window.data();
        // A scripted answer left unused means a message box that was expected never appeared.
        QVERIFY(m_dialogs->allUsed());
        m_dialogs.reset();
        m_tdb.reset();
    }

    void showsEveryPairAndLeavesTheTarget()
    {
        // The rows come sorted by English word, not in insertion order.
        QCOMPARE(gridRows(), (QStringList{"Bhima=k2", "Rama=k1"}));
        // The Kannada column heading is Latin-1 text of 8-bit glyph bytes and is compared as those
        // bytes.
        QCOMPARE(m_window->spread()->colHeader(2), QString::fromLatin1("\xba\xc9\xb8\xc0\x67\xc0\xc4"));
        // Showing the window must not take over the session's command target.
        QCOMPARE(Session::current().gActiveForm.data(), &m_previousTarget);
    }

    // Opened from its menu entry it joins the work area and leaves the command target alone.
    void opensFromItsMenuEntry()
    {
        // Keeps a data folder in place for the main window while this test runs.
        TestDataFolder folder;
        MdiMainMenu main(Session::current());
        registerStudentWindows(main.registry());
        main.show();
        Session::current().gActiveForm = &m_previousTarget;
        // Opens the entry through the registry, as the menu does, and then looks up the loaded
        // window by its class name.
        main.registry().open(QStringLiteral("N44"));
        auto *opened = qobject_cast<AUTOCORRECT *>(main.registry().loadedWindow(QStringLiteral("AUTOCORRECT")));
        QVERIFY(opened);
        QCOMPARE(opened->spread()->cellText(1, 1), QStringLiteral("Bhima"));
        QCOMPARE(Session::current().gActiveForm.data(), &m_previousTarget);
    }

    // Blanks alone count as an empty field on either side.
    void emptyFieldIsRefused_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("kannada");
        QTest::newRow("no English") << "  " << "k9";
        QTest::newRow("no Kannada") << "Sita" << " ";
    }
    void emptyFieldIsRefused()
    {
        QFETCH(QString, english);
        QFETCH(QString, kannada);
        // text(0) is the English field, text(1) the Kannada field, and cmd(0) the OK button.
        m_window->text(0)->setText(english);
        m_window->text(1)->setText(kannada);
        m_window->cmd(0)->click();
        // One message is shown, the library is left as it was, and focus goes back to the English
        // field.
        QCOMPARE(m_dialogs->texts(), QStringList{"Replace or With fields should be Entered"});
        QCOMPARE(libraryPairs(m_tdb->db()), (QStringList{"Bhima=k2", "Rama=k1"}));
        QCOMPARE(QApplication::focusWidget(), m_window->text(0));
    }

    void newPairIsAddedInItsPlace()
    {
        m_window->text(0)->setText(QStringLiteral(" Chandra "));
        m_window->text(1)->setText(QStringLiteral("k3"));
        m_window->cmd(0)->click();
        // The new pair is stored trimmed and appears in sorted place between Bhima and Rama.
        QCOMPARE(gridRows(), (QStringList{"Bhima=k2", "Chandra=k3", "Rama=k1"}));
        // The field keeps what was typed, blanks included; only the stored word is trimmed.
        QCOMPARE(m_window->text(0)->text(), QStringLiteral(" Chandra "));
    }

    // The answer to the replace question decides whether Rama keeps k1 or takes k9.
    void presentWordAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("rama");
        QTest::newRow("yes") << int(MsgAnswer::Yes) << "Rama=k9";
        QTest::newRow("no") << int(MsgAnswer::No) << "Rama=k1";
    }
    void presentWordAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(QString, rama);
        m_dialogs->answer(MsgAnswer(answer));
        // "RAMA" finds "Rama" whatever the case, and a replace keeps the stored spelling "Rama".
        m_window->text(0)->setText(QStringLiteral("RAMA"));
        m_window->text(1)->setText(QStringLiteral("k9"));
        m_window->cmd(0)->click();
        QCOMPARE(m_dialogs->texts(), QStringList{"This Code already exist. Do you want to replace old one"});
        QCOMPARE(gridRows(), (QStringList{"Bhima=k2", rama}));
    }

    void tooWideWordIsReportedAndTheWindowStays()
    {
        // The field limit is raised so that a 60-letter word can be typed, which is wider than the
        // library takes; the save fails with one message titled "Message" and the window stays
        // open.
        m_window->text(0)->setMaxLength(100);
        m_window->text(0)->setText(QString(60, QLatin1Char('e')));
        m_window->text(1)->setText(QStringLiteral("k"));
        m_window->cmd(0)->click();
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("Message"));
        QVERIFY(m_window && m_window->isVisible());
    }

    void movingToARowTakesItsWords()
    {
        SpreadGrid *grid = m_window->spread();
        grid->setFocus();
        grid->activateCell(1, 1);
        // Moving down from row 1 to row 2 fills both fields from that row, Rama and k1.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(m_window->text(0)->text(), QStringLiteral("Rama"));
        QCOMPARE(m_window->text(1)->text(), QStringLiteral("k1"));
    }

    // The confirmation answer decides whether Bhima is deleted.
    void deleteKeyRemovesTheRowsWord_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << int(MsgAnswer::Yes) << QStringList{"Rama=k1"};
        QTest::newRow("no") << int(MsgAnswer::No) << QStringList{"Bhima=k2", "Rama=k1"};
    }
    void deleteKeyRemovesTheRowsWord()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        m_dialogs->answer(MsgAnswer(answer));
        SpreadGrid *grid = m_window->spread();
        grid->setFocus();
        grid->activateCell(1, 1);
        // Delete asks "Are you sure?". Either way the active row stays 1, which after a delete is
        // the next pair.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(m_dialogs->texts(), QStringList{"Are you sure?"});
        QCOMPARE(gridRows(), left);
        QCOMPARE(grid->activeRow(), 1);
    }

    // The grid is emptied before it is filled again, so the last pair deleted leaves it empty.
    void lastPairDeletedLeavesAnEmptyGrid()
    {
        // Removes Bhima behind the window's back; Form_Activate then reloads the grid, so row 1 is
        // Rama.
        QVERIFY(Sql::execute(m_tdb->db(), QStringLiteral("DELETE FROM kanlib WHERE fengname = 'Bhima'")));
        m_window->Form_Activate();
        m_dialogs->answer(MsgAnswer::Yes);
        m_window->spread()->setFocus();
        m_window->spread()->activateCell(1, 1);
        QTest::keyClick(m_window->spread(), Qt::Key_Delete);
        // An empty grid still reports one row, whose two empty cells give "=".
        QCOMPARE(gridRows(), QStringList{"="});
        QCOMPARE(libraryPairs(m_tdb->db()), QStringList());
    }

    // Escape closes the window from each of its four controls, found by their object names.
    void escCloses_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("English") << "text_0";
        QTest::newRow("Kannada") << "text_1";
        QTest::newRow("OK") << "cmd_0";
        QTest::newRow("grid") << "spread";
    }
    void escCloses()
    {
        QFETCH(QString, control);
        auto *widget = m_window->findChild<QWidget *>(control);
        QVERIFY(widget);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Escape);
        // QTRY_VERIFY keeps processing events until the QPointer clears, and the library is left
        // unchanged.
        QTRY_VERIFY(!m_window);
        QCOMPARE(libraryPairs(m_tdb->db()), (QStringList{"Bhima=k2", "Rama=k1"}));
    }
};

// QTEST_MAIN, because the tests show real widgets.
QTEST_MAIN(tst_AUTOCORRECT)
#include "tst_AUTOCORRECT.moc"
