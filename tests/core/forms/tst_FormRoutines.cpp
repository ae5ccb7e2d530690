/*
 * Tests the form routines that clear a form, check its mandatory fields and check a code against a
 * table, using real Qt widgets and an in-memory SQLite database. initTestCase installs one
 * Session, opens its gConn and fills a masuser table with two users for the code checks to look
 * up. The code checks then read the found row back from gCheckRs. ScriptedDialogs captures each
 * message a routine shows, so the tests compare its text, title and icon instead of waiting on a
 * dialog. For the mandatory check, a FakeCommandHost holds a TestForm in its MDI area until the
 * form becomes gActiveForm.
 */
#include "TestForms.h"
#include "core/forms/FormRoutines.h"
#include "core/session/Session.h"
#include "platform/grid/SpreadGrid.h"
#include "support/FakeCommandHost.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

class tst_FormRoutines : public QObject
{
    Q_OBJECT

private:
    // One Session serves every slot; it is installed once in initTestCase, so its gActiveForm and
    // gCheckRs carry over from one slot to the next.
    Session m_session;

private slots:
    void initTestCase()
    {
        Session::setCurrent(&m_session);
        // A named connection to an in-memory SQLite database, so the masuser table exists only for
        // this run and is created fresh each time.
        m_session.gConn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("routines"));
        m_session.gConn.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_session.gConn.open());
        QSqlQuery q(m_session.gConn);
        QVERIFY(q.exec(QStringLiteral("create table masuser (fusername varchar(20), fpermission varchar(200))")));
        // Codes are stored upper-case. ADMIN has permission N1* and CLERK has N21*, which
        // checkCodeWithABoundCondition relies on.
        QVERIFY(q.exec(QStringLiteral("insert into masuser values ('ADMIN', 'N1*'), ('CLERK', 'N21*')")));
    }

    void clearFormEmptiesEveryKindOfControl()
    {
        QWidget form;
        auto *edit = new QLineEdit(QStringLiteral("x"), &form);
        auto *check = new QCheckBox(&form);
        check->setChecked(true);
        auto *combo = new QComboBox(&form);
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        combo->setCurrentIndex(1);
        auto *list = new QListWidget(&form);
        list->addItem(QStringLiteral("entry"));
        auto *tree = new QTreeWidget(&form);
        new QTreeWidgetItem(tree, {QStringLiteral("node")});
        // No mask is set on this DateBox, yet after ClearForm it shows __/__/____, so its default
        // mask is the date one.
        auto *date = new DateBox(&form);
        date->setMaskedText(QStringLiteral("01/02/2024"));
        auto *time = new DateBox(&form);
        time->setMask(QStringLiteral("##:##"));
        time->setMaskedText(QStringLiteral("10:30"));
        auto *plain = new DateBox(&form);
        plain->setMask(QString());
        plain->setText(QStringLiteral("free"));
        // A mask other than date, time or none is left alone by ClearForm, as the check below
        // shows.
        auto *other = new DateBox(&form);
        other->setMask(QStringLiteral("###-###"));
        other->setMaskedText(QStringLiteral("123-456"));
        // Five rows with text in two cells, so the checks can see the rows cut back to one, the
        // first cell emptied and the font set bold.
        auto *grid = new SpreadGrid(&form);
        grid->setMaxCols(2);
        grid->setMaxRows(5);
        grid->setCellText(2, 4, QStringLiteral("cell"));
        grid->setCellText(1, 1, QStringLiteral("first"));

        ClearForm(&form);

        QCOMPARE(edit->text(), QString());
        QVERIFY(!check->isChecked());
        // A cleared combo has no current item at all, rather than its first one.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(list->count(), 0);
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(date->maskedText(), QStringLiteral("__/__/____"));
        QCOMPARE(time->maskedText(), QStringLiteral("__:__"));
        QCOMPARE(plain->maskedText(), QString());
        QCOMPARE(other->maskedText(), QStringLiteral("123-456")); // a mask of its own keeps its text
        QCOMPARE(grid->maxRows(), 1);
        QCOMPARE(grid->cellText(1, 1), QString());
        QVERIFY(grid->font().bold());
    }

    void checkMandatoryFieldsAsksForTheFirstEmptyField_data()
    {
        QTest::addColumn<QString>("t0");
        QTest::addColumn<QString>("t1");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("t1Enabled");
        QTest::addColumn<QString>("focusOn"); // empty: the check passes
        QTest::newRow("all filled") << "A" << "B" << "01/02/2024" << true << "";
        // A value of only blanks counts as empty. The expected focus is the first empty field in
        // the order T0, T1, M0.
        QTest::newRow("second empty") << "A" << " " << "01/02/2024" << true << "T1";
        QTest::newRow("first and second empty") << "" << "" << "01/02/2024" << true << "T0";
        QTest::newRow("date empty") << "A" << "B" << "" << true << "M0";
        // A date no calendar has, 30/02/2024, fails the same way an empty one does.
        QTest::newRow("date invalid") << "A" << "B" << "30/02/2024" << true << "M0";
        // A disabled field is skipped even when empty, so the check passes and no message is
        // shown.
        QTest::newRow("disabled field not asked for") << "A" << "" << "01/02/2024" << false << "";
    }
    void checkMandatoryFieldsAsksForTheFirstEmptyField()
    {
        QFETCH(QString, t0);
        QFETCH(QString, t1);
        QFETCH(QString, date);
        QFETCH(bool, t1Enabled);
        QFETCH(QString, focusOn);
        ScriptedDialogs dialogs;
        FakeCommandHost host;
        // The host is shown and activated first, so that making the form's sub-window active turns
        // the form into gActiveForm. QTRY_COMPARE waits for this through the event loop.
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        auto *form = new TestForm;
        host.mdiArea()->setActiveSubWindow(host.addForm(form));
        QTRY_COMPARE(m_session.gActiveForm.data(), form);
        form->text(0)->setText(t0);
        form->text(1)->setText(t1);
        form->text(1)->setEnabled(t1Enabled);
        form->date->setMaskedText(date);
        // Focus starts on a field outside the check, so a move to the empty mandatory field can be
        // seen.
        form->text(3)->setFocus();

        const bool passed = CheckMandatoryFields(form, form->mandList, form->mandCount);
        QCOMPARE(passed, focusOn.isEmpty());
        if (passed) {
            QCOMPARE(dialogs.texts(), QStringList{});
        } else {
            QCOMPARE(dialogs.texts(), QStringList{"Information should be entered"});
            QCOMPARE(dialogs.shown().first().title, QStringLiteral("Message"));
            // parseFieldKey turns the expected name, such as T1, into a key for form->field. The
            // focus change is waited for because it arrives through events.
            QTRY_COMPARE(QApplication::focusWidget(), form->field(parseFieldKey(focusOn)));
        }
    }

    void checkCode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("shown");
        // Mode A fails when the code exists, mode E fails when it is missing, and mode D passes
        // either way. The lookup ignores case, so admin finds ADMIN.
        QTest::newRow("add, code exists") << "A" << "admin" << "" << false << "Code already exists.";
        // A non-empty message argument is shown in place of the default text.
        QTest::newRow("add, own message") << "A" << "ADMIN" << "User exists" << false << "User exists";
        QTest::newRow("add, new code") << "A" << "NEW" << "" << true << "";
        QTest::newRow("edit, code missing") << "E" << "NOBODY" << "" << false << "Enter valid code.";
        QTest::newRow("edit, code exists") << "E" << "CLERK" << "" << true << "";
        QTest::newRow("other mode, missing") << "D" << "NOBODY" << "" << true << "";
        QTest::newRow("other mode, exists") << "D" << "ADMIN" << "" << true << "";
    }
    void checkCode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(bool, passes);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        QCOMPARE(CheckCode(QStringLiteral("masuser"), mode, QStringLiteral("fusername"), value, message,
                           QStringLiteral("fusername"), QString()),
                 passes);
        QCOMPARE(dialogs.texts(), shown.isEmpty() ? QStringList{} : QStringList{shown});
        if (!shown.isEmpty()) {
            QCOMPARE(dialogs.shown().first().title, QStringLiteral("Message"));
            QCOMPARE(dialogs.shown().first().icon, MsgIcon::Exclamation);
        }
        // gCheckRs holds the found row in every mode, D included, and is empty when nothing is
        // found. admin is upper-cased here because the stored code is ADMIN.
        const bool exists = value.toUpper() == QLatin1String("ADMIN") || value == QLatin1String("CLERK");
        QCOMPARE(m_session.gCheckRs.value(QStringLiteral("fusername")).toString(),
                 exists ? value.toUpper() : QString());
    }

    // The condition is bound to N21*. ADMIN's permission is N1*, so in mode E it counts as
    // missing, while CLERK matches and passes; that gives one message in all.
    void checkCodeWithABoundCondition()
    {
        ScriptedDialogs dialogs;
        QVERIFY(!CheckCode(QStringLiteral("masuser"), QStringLiteral("E"), QStringLiteral("fusername"),
                           QStringLiteral("ADMIN"), QString(), QString(), QStringLiteral("fpermission = ?"),
                           {QStringLiteral("N21*")}));
        QVERIFY(CheckCode(QStringLiteral("masuser"), QStringLiteral("E"), QStringLiteral("fusername"),
                          QStringLiteral("CLERK"), QString(), QString(), QStringLiteral("fpermission = ?"),
                          {QStringLiteral("N21*")}));
        QCOMPARE(dialogs.texts(), QStringList{"Enter valid code."});
    }
};

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_FormRoutines)
#include "tst_FormRoutines.moc"
