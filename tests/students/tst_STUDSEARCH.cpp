/*
 * Tests the student search window, with each slot given a fresh database, scripted dialogs and a
 * shown window by init and torn down by cleanup. The session's convocation is C1, and the seeded
 * candidates show what a search lists and how each grid row is laid out. The slots also check
 * blank input, the focus after an empty result, the match-mode list, the typing filter, the box on
 * a query failure and closing with Esc.
 */
#include "CandidateRows.h"
#include "core/session/Session.h"
#include "platform/grid/SpreadGrid.h"
#include "students/STUDSEARCH.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class tst_STUDSEARCH : public QObject
{
    Q_OBJECT

private:
    // The grid's rows as "regno|name|certno|date|appno|mobile|email|active".
    static QStringList gridRows(const SpreadGrid *grid)
    {
        QStringList rows;
        // Rows and columns are 1-based. An emptied grid still reports one row (maxRows 1,
        // dataRowCount 0, as blankFieldsOnlyClearTheGrid checks), so on an empty grid this would
        // return one row of seven bars.
        for (int row = 1; row <= grid->maxRows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= 8; ++col)
                cells << grid->cellText(col, row);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<STUDSEARCH> m_window;

private slots:
    void init()
    {
        m_tdb = std::make_unique<TestDatabase>();
        QVERIFY2(m_tdb->isOpen(), m_tdb->errorText());
        m_tdb->makeSessionConnection();
        // Search is limited to this convocation, so R4, seeded under C2, is never listed.
        Session::current().gConvoCode = QStringLiteral("C1");
        const QSqlDatabase db = m_tdb->db();
        // R2 is inserted before R1, yet the expected result lists R1 first, so the grid order does
        // not follow insertion order.
        QVERIFY(addCandidate(db, {.regNo = "R2", .name = "RAMESH", .active = "F"}));
        QVERIFY(addCandidate(db, {.regNo = "R1", .name = "RAMA", .certNo = "C9", .active = "T", .mobile = "98"}));
        QVERIFY(addCandidate(db, {.regNo = "R3", .name = "SHRIRAM"}));
        QVERIFY(addCandidate(db, {.regNo = "R4", .convocation = "C2", .name = "RAMU"}));
        // The fee row gives R1 application number A1, and the date is shown as 05/03/2024 in the
        // grid.
        QVERIFY(Sql::execute(db, QStringLiteral("INSERT INTO convofee (fappno, fregno) VALUES ('A1', 'R1')")));
        QVERIFY(Sql::execute(db, QStringLiteral("UPDATE convo SET fdate = ? WHERE fregno = 'R1'"), {QDate(2024, 3, 5)}));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_window = std::make_unique<STUDSEARCH>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        m_tdb.reset();
    }

    void enterSearchesTheConvocationByName()
    {
        QLineEdit *name = m_window->text(0);
        name->setFocus();
        // Lower-case "ram" with the default mode matches RAMA and RAMESH but not SHRIRAM. 'T' and
        // 'F' in the active column come out as 1 and 0, and R1's missing email leaves an empty
        // cell.
        QTest::keyClicks(name, QStringLiteral("ram"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(gridRows(m_window->spread()),
                 (QStringList{"R1|RAMA|C9|05/03/2024|A1|98||1", "R2|RAMESH||||||0"}));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void blankFieldsOnlyClearTheGrid()
    {
        m_window->text(0)->setText(QStringLiteral("RAM"));
        // Runs a search directly, without a key, to fill the grid with two rows first.
        m_window->search(0);
        QCOMPARE(m_window->spread()->maxRows(), 2);
        // Blanks alone count as an empty field: the grid is cleared and no search result is kept.
        m_window->text(0)->setText(QStringLiteral("   "));
        QTest::keyClick(m_window->text(0), Qt::Key_Return);
        QCOMPARE(m_window->spread()->maxRows(), 1);
        QCOMPARE(m_window->spread()->dataRowCount(), 0);
    }

    void nothingFoundReturnsToTheField()
    {
        // Focus starts in field 1, while the Return goes to field 3. Focus can end in field 3 only
        // because the window moves it there after finding nothing.
        m_window->text(1)->setFocus();
        m_window->text(3)->setText(QStringLiteral("R4")); // another convocation's candidate
        QTest::keyClick(m_window->text(3), Qt::Key_Return);
        QCOMPARE(m_window->spread()->dataRowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), m_window->text(3));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    // A key in the match-mode list searches with the mode shown when it went down.
    void keyInTheModeListSearches()
    {
        m_window->text(0)->setText(QStringLiteral("RAM"));
        // The search must use this mode. Up moves the list to index 1, but the single result R3
        // (SHRIRAM) is the only name that ends with RAM.
        m_window->CMB()->setCurrentIndex(2); // "Ends with"
        m_window->CMB()->setFocus();
        QTest::keyClick(m_window->CMB(), Qt::Key_Up);
        QCOMPARE(m_window->spread()->cellText(1, 1), QStringLiteral("R3"));
        QCOMPARE(m_window->spread()->maxRows(), 1);
        QCOMPARE(m_window->CMB()->currentIndex(), 1);
    }

    void apostropheBecomesBackquote()
    {
        m_window->text(0)->setFocus();
        // The apostrophe is replaced as it is typed, so the field never holds one.
        QTest::keyClicks(m_window->text(0), QStringLiteral("D'SA"));
        QCOMPARE(m_window->text(0)->text(), QStringLiteral("D`SA"));
    }

    void failedSearchIsShownAndTheWindowStays()
    {
        // Without convofee the search query fails, so exactly one box titled "Message" is
        // expected.
        QVERIFY(Sql::execute(m_tdb->db(), QStringLiteral("DROP TABLE convofee")));
        m_window->text(0)->setText(QStringLiteral("RAM"));
        m_window->search(0);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("Message"));
        QVERIFY(m_window->isVisible());
    }

    void escCloses_data()
    {
        QTest::addColumn<int>("control");
        QTest::newRow("name field") << 0;
        QTest::newRow("register field") << 3;
        // -1 selects the match-mode list instead of a text field.
        QTest::newRow("mode list") << -1;
    }
    void escCloses()
    {
        QFETCH(int, control);
        QWidget *widget = control < 0 ? static_cast<QWidget *>(m_window->CMB()) : m_window->text(control);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        // Esc from any of these controls hides the window and rejects it, rather than accepting
        // it.
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(tst_STUDSEARCH)
#include "tst_STUDSEARCH.moc"
