#include "TestForms.h"
#include "core/mainwindow/CommandButtons.h"
#include "core/mainwindow/MainStatusBar.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/WindowRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The shell against the program's own main window: target, toolbar, keys and closing.
class tst_ShellInMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void workingWindowInTheMainWindow()
    {
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        ScriptedDialogs dialogs;
        TestDatabase database;
        QVERIFY2(database.isOpen(), database.errorText());
        database.makeSessionConnection();
        MdiMainMenu main(session);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QPointer<TestForm> form = new TestForm;
        WindowRegistry::adopt(main.mdiArea(), form);
        QTRY_COMPARE(session.gActiveForm.data(), form.data());
        QCOMPARE(main.statusPanel(MainStatusBar::CaptionPanel), QStringLiteral("TESTFORM window"));
        QVERIFY(main.commandEnabled(QStringLiteral("add")));
        QVERIFY(main.commandEnabled(QStringLiteral("last"))); // the navigation rows are there

        // Browse mode: Down arrow moves to the last row through the dispatcher.
        form->text(0)->setFocus();
        QTest::keyClick(form->text(0), Qt::Key_Down);
        QCOMPARE(form->shownRecords, QStringList{"last"});
        QCOMPARE(session.gNavRs->absolutePosition(), 3);

        // Editing: Esc asks to cancel and returns to browse mode.
        main.commandButtons().button(2)->trigger(); // edit: the window lacks AEDproc
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Message"));
        form->setFormMode(QStringLiteral("E"));
        dialogs.answer(MsgAnswer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Confirm cancel"));
        QCOMPARE(form->cancels, 1);
        QVERIFY(main.commandEnabled(QStringLiteral("add")));

        // The close box is refused; the toolbar's Exit closes the window.
        form->subWindow()->close();
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        main.commandButtons().button(6)->trigger();
        QTRY_VERIFY(!form);
        QVERIFY(!session.gActiveForm);
        QVERIFY(!main.commandEnabled(QStringLiteral("add")));
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());

        // The main window closing closes a working window without a question of its own.
        QPointer<TestForm> second = new TestForm;
        WindowRegistry::adopt(main.mdiArea(), second);
        QTRY_COMPARE(session.gActiveForm.data(), second.data());
        dialogs.clearShown();
        dialogs.answer(MsgAnswer::Yes);
        QVERIFY(main.close());
        QTRY_VERIFY(!second);
        QCOMPARE(dialogs.texts(), QStringList{"Are You sure about Quiting ?"});
        QVERIFY(dialogs.allUsed());
    }
};

QTEST_MAIN(tst_ShellInMainWindow)
#include "tst_ShellInMainWindow.moc"
