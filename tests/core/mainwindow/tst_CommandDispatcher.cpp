/*
 * Checks that the main window's DoCommand turns each command word into a call on the active child
 * window, and what it does to the command buttons, the session recordset and the dialogs along the
 * way. Before each test, init builds a fresh fixture, a main window and one RecordWindow, adopted
 * into the MDI area and made the session's active form. It also gives the session a three-row
 * recordset and switches every command on. Tests then read three things: the window's calls list,
 * the scripted dialogs' record of what was shown, and the fourteen-entry button pattern. After
 * each test, cleanup checks that every queued dialog answer was used up before the fixture is
 * dropped.
 */
#include "TestWindows.h"
#include "core/mainwindow/CommandButtons.h"
#include "core/mainwindow/CommandDispatcher.h"
#include "core/mainwindow/WindowRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// DoCommand against small child windows inside a real main window.
class tst_CommandDispatcher : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_f;
    // A QPointer turns null once the window is destroyed, which is how the exit and Ctrl+T tests
    // see that the target really closed.
    QPointer<RecordWindow> m_window;

    // Adopting the window puts it in the MDI area, and setting gActiveForm makes it the target of
    // the next DoCommand; a later call replaces the target without removing the earlier window.
    QWidget *addChild(QWidget *window)
    {
        WindowRegistry::adopt(m_f->main->mdiArea(), window);
        m_f->session.gActiveForm = window;
        return window;
    }

    // Enables each command word, so tests start from an all-on pattern; the navigation rows below
    // rely on that start.
    void enableAll()
    {
        for (const QString &word : CommandHost::commandWords())
            m_f->main->setCommandEnabled(word, true);
    }

    // Same order as the "buttons" column of navigation_data: first, previous, next, last.
    QList<bool> navigationButtons() const
    {
        return {m_f->main->commandEnabled(QStringLiteral("first")), m_f->main->commandEnabled(QStringLiteral("previous")),
                m_f->main->commandEnabled(QStringLiteral("next")), m_f->main->commandEnabled(QStringLiteral("last"))};
    }

private slots:
    // QtTest runs this before every test function. The child and recordset come after the main
    // window because adoption needs its MDI area.
    void init()
    {
        m_f = std::make_unique<MainWindowFixture>();
        m_f->makeMain();
        m_window = new RecordWindow;
        addChild(m_window);
        m_f->session.gNavRs = numberedRows(3);
        enableAll();
    }

    // Runs after every test; a queued answer that no box consumed fails the test here.
    void cleanup()
    {
        QVERIFY(m_f->dialogs->allUsed());
        m_f.reset();
    }

    void wordsReachTheirMembers_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("call");
        QTest::newRow("add") << "add" << "AEDproc add";
        QTest::newRow("edit") << "edit" << "AEDproc edit";
        QTest::newRow("delete") << "delete" << "AEDproc delete";
        QTest::newRow("save") << "save" << "CmdSave_Click";
        QTest::newRow("search") << "search" << "cmdsearch_Click";
        QTest::newRow("preview") << "preview" << "VPSproc preview";
        QTest::newRow("print") << "print" << "VPSproc print";
        QTest::newRow("spool") << "spool" << "VPSproc spool";
        // The fresh recordset stands on row 1, so with three rows "first" reports 1, "last" 3,
        // "next" 2, and "previous" stays at 1.
        QTest::newRow("first") << "first" << "display_record first 1";
        QTest::newRow("last") << "last" << "display_record last 3";
        QTest::newRow("next") << "next" << "display_record next 2";
        QTest::newRow("previous") << "previous" << "display_record previous 1";
    }
    // Exactly one member call per word, and no message box, proves the word reached its member and
    // nothing else.
    void wordsReachTheirMembers()
    {
        QFETCH(QString, word);
        QFETCH(QString, call);
        m_f->main->DoCommand(word);
        QCOMPARE(m_window->calls, QStringList{call});
        QVERIFY(m_f->dialogs->shown().isEmpty());
    }

    // "edit" leaves only entries 4 and 5 (save, cancel) on out of the fourteen, the same pattern
    // SetMode("U") gives.
    void addEditDeleteSetEditingPatternFirst()
    {
        m_f->main->DoCommand(QStringLiteral("edit"));
        QCOMPARE(m_f->main->commandButtons().pattern(),
                 (QList<bool>{false, false, false, true, true, false, false, false, false, false, false, false, false,
                              false}));
    }

    // Matching is case sensitive: "ADD" counts as unknown, as do an empty word and a word outside
    // the list.
    void unknownWordsDoNothing_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("empty") << QString();
        QTest::newRow("upper case") << QStringLiteral("ADD");
        QTest::newRow("other") << QStringLiteral("refresh");
    }
    void unknownWordsDoNothing()
    {
        QFETCH(QString, word);
        // The snapshot taken before the call shows that an unknown word also leaves every button
        // as it was.
        const QList<bool> before = m_f->main->commandButtons().pattern();
        m_f->main->DoCommand(word);
        QVERIFY(m_window->calls.isEmpty());
        QVERIFY(m_f->dialogs->shown().isEmpty());
        QCOMPARE(m_f->main->commandButtons().pattern(), before);
    }

    // Starting with every button on, the four navigation buttons end as the protocol sets them.
    void navigation_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<bool>>("buttons"); // first, previous, next, last
        // Moving onto the first row keeps all four buttons on; only pressing "previous" again
        // there turns first and previous off. "next" behaves the same way at row 3, and "first" or
        // "last" switch their own end off at once.
        QTest::newRow("previous to first row") << 2 << "previous" << 1 << QList<bool>{true, true, true, true};
        QTest::newRow("previous on first row") << 1 << "previous" << 1 << QList<bool>{false, false, true, true};
        QTest::newRow("next to last row") << 2 << "next" << 3 << QList<bool>{true, true, true, true};
        QTest::newRow("next on last row") << 3 << "next" << 3 << QList<bool>{true, true, false, false};
        QTest::newRow("first") << 3 << "first" << 1 << QList<bool>{false, false, true, true};
        QTest::newRow("last") << 1 << "last" << 3 << QList<bool>{true, true, false, false};
    }
    void navigation()
    {
        QFETCH(int, start);
        QFETCH(QString, word);
        QFETCH(int, end);
        QFETCH(QList<bool>, buttons);
        m_f->session.gNavRs->setAbsolutePosition(start);
        m_f->main->DoCommand(word);
        QCOMPARE(m_f->session.gNavRs->absolutePosition(), end);
        QCOMPARE(navigationButtons(), buttons);
        // display_record reports the position after the move, so the dispatcher moves the
        // recordset before calling the window.
        QCOMPARE(m_window->calls, QStringList{QStringLiteral("display_record %1 %2").arg(word).arg(end)});
        // Only the four navigation commands change.
        QVERIFY(m_f->main->commandEnabled(QStringLiteral("add")) && m_f->main->commandEnabled(QStringLiteral("spool")));
    }

    // Even with every button off, "first" leaves next and last on, so navigation buttons are set
    // outright rather than only switched off.
    void firstWithEverythingOffStillSetsNavigation()
    {
        for (const QString &word : CommandHost::commandWords())
            m_f->main->setCommandEnabled(word, false);
        m_f->main->DoCommand(QStringLiteral("first"));
        QCOMPARE(navigationButtons(), (QList<bool>{false, false, true, true}));
    }

    // display_record takes the recordset by reference; a recordset the window hands back must
    // become the session's gNavRs.
    void displayRecordHandsBackTheRecordset()
    {
        auto other = numberedRows(5);
        m_window->replacement = other;
        m_f->main->DoCommand(QStringLiteral("last"));
        QCOMPARE(m_f->session.gNavRs, other);
    }

    // One word from each group (add/edit/delete, save, search, print, navigation) covers the
    // separate branches of the dispatcher.
    void missingMemberShowsMessage_data()
    {
        QTest::addColumn<QString>("word");
        for (const char *word : {"add", "save", "search", "print", "first", "next"})
            QTest::newRow(word) << QString::fromLatin1(word);
    }
    // A window without the member gets one exclamation box titled "Message" with the dispatcher's
    // own text, and stays the active form.
    void missingMemberShowsMessage()
    {
        QFETCH(QString, word);
        auto *bare = new BareWindow;
        addChild(bare);
        m_f->main->DoCommand(word);
        QCOMPARE(m_f->dialogs->shown().size(), 1);
        const MsgBoxRequest box = m_f->dialogs->shown().first();
        QCOMPARE(box.text, CommandDispatcher::missingMemberText());
        QCOMPARE(box.title, QStringLiteral("Message"));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(m_f->session.gActiveForm.data(), bare);
    }

    // With no member, "add" still turns save on and add off before the message. "next" still moves
    // row 2 to 3, so button and recordset changes made before the lookup are kept.
    void missingMemberKeepsWhatChangedBefore()
    {
        addChild(new BareWindow);
        m_f->main->DoCommand(QStringLiteral("add"));
        QVERIFY(m_f->main->commandEnabled(QStringLiteral("save")));
        QVERIFY(!m_f->main->commandEnabled(QStringLiteral("add")));
        m_f->dialogs->clearShown();
        m_f->session.gNavRs->setAbsolutePosition(2);
        m_f->main->DoCommand(QStringLiteral("next"));
        QCOMPARE(m_f->session.gNavRs->absolutePosition(), 3);
    }

    // Row 2 is stored in gSavedPos before CmdSave_Click. After the member replaces the recordset
    // with one on row 1, the dispatcher moves the new recordset back to row 2.
    void saveKeepsThePosition()
    {
        m_f->session.gNavRs->setAbsolutePosition(2);
        // The save re-opens the recordset, which stands on its first row.
        m_window->onSave = [this] { m_f->session.gNavRs = numberedRows(3); };
        m_f->main->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_f->session.gSavedPos, 2);
        QCOMPARE(m_f->session.gNavRs->absolutePosition(), 2);
        QCOMPARE(m_window->calls, QStringList{QStringLiteral("CmdSave_Click")});
    }

    // Three cases in turn. A save past the last row leaves the recordset at eof. A save whose
    // member installs a new recordset on its last row ends on row 1, since the kept position is 0.
    // A save with no recordset still calls the member, giving three calls in all.
    void saveAtEndOrWithoutRecordset()
    {
        m_f->session.gSavedPos = 0;
        m_f->session.gNavRs->moveLast();
        m_f->session.gNavRs->moveNext();
        m_f->main->DoCommand(QStringLiteral("save"));
        QVERIFY(m_f->session.gNavRs->eof());
        // A fresh recordset after the save goes to row 1 when the kept position is 0.
        m_window->onSave = [this] {
            m_f->session.gNavRs = numberedRows(3);
            m_f->session.gNavRs->moveLast();
        };
        m_f->main->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_f->session.gNavRs->absolutePosition(), 1);
        m_window->onSave = {};
        m_f->session.gNavRs.reset();
        m_f->main->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_window->calls.count(QStringLiteral("CmdSave_Click")), 3);
    }

    // Focus goes to other and then to field, so field is the focused widget; after the "No" answer
    // focus must be back on it, and no member is called.
    void cancelAsksFirst()
    {
        m_f->dialogs->answer(MsgAnswer::No);
        m_window->other->setFocus();
        m_window->field->setFocus();
        m_f->main->DoCommand(QStringLiteral("cancel"));
        QVERIFY(m_window->calls.isEmpty());
        const MsgBoxRequest box = m_f->dialogs->shown().last();
        QCOMPARE(box.text, QStringLiteral("Confirm cancel"));
        QCOMPARE(box.title, QStringLiteral("Cancel"));
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(m_window->focusWidget(), m_window->field);

        // With "Yes" the same command calls cmdCancel_Click, and only it.
        m_f->dialogs->answer(MsgAnswer::Yes);
        m_f->main->DoCommand(QStringLiteral("cancel"));
        QCOMPARE(m_window->calls, QStringList{QStringLiteral("cmdCancel_Click")});
    }

    // The closed window may only be destroyed after the event loop runs, hence QTRY. Exit also
    // clears the active form, turns all fourteen buttons off and empties status panel 6.
    void exitClosesTheTarget()
    {
        m_f->main->setStatusPanel(6, QStringLiteral("add Mode"));
        m_f->main->DoCommand(QStringLiteral("exit"));
        QTRY_VERIFY(!m_window);
        QVERIFY(!m_f->session.gActiveForm);
        QCOMPARE(m_f->main->commandButtons().pattern(), QList<bool>(14, false));
        QVERIFY(m_f->main->statusPanel(6).isEmpty());
    }

    // A busy window refuses the close. The target, its buttons and its mode text must all stay, so
    // exit changes nothing until the close succeeds. busy is reset at the end so teardown can
    // close the window.
    void exitRefusedKeepsTheTarget()
    {
        m_window->busy = true;
        m_f->main->setStatusPanel(6, QStringLiteral("edit Mode"));
        m_f->main->DoCommand(QStringLiteral("exit"));
        QVERIFY(m_window && !m_window->isHidden());
        QCOMPARE(m_f->session.gActiveForm.data(), m_window.data());
        QCOMPARE(m_f->main->commandButtons().pattern(), QList<bool>(14, true));
        QCOMPARE(m_f->main->statusPanel(6), QStringLiteral("edit Mode"));
        m_window->busy = false;
    }

    // The command menu's shortcut keys, pressed in a field of the child window.
    void keysReachTheDispatcher_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("F4") << int(Qt::Key_F4) << none << "AEDproc add";
        QTest::newRow("F5") << int(Qt::Key_F5) << none << "AEDproc edit";
        QTest::newRow("F7") << int(Qt::Key_F7) << none << "AEDproc delete";
        QTest::newRow("F6") << int(Qt::Key_F6) << none << "CmdSave_Click";
        QTest::newRow("F11") << int(Qt::Key_F11) << none << "cmdCancel_Click";
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl << "cmdsearch_Click";
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl << "VPSproc preview";
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << "VPSproc print";
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << "VPSproc spool";
        QTest::newRow("F8") << int(Qt::Key_F8) << none << "display_record first 1";
        QTest::newRow("F2") << int(Qt::Key_F2) << none << "display_record previous 1";
        QTest::newRow("F3") << int(Qt::Key_F3) << none << "display_record next 2";
        QTest::newRow("F9") << int(Qt::Key_F9) << none << "display_record last 3";
    }
    // Shortcuts only fire in an active window. enableAll runs again after activation because the
    // first activation turns every command off.
    void keysReachTheDispatcher()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        enableAll();
        m_window->field->setFocus();
        // Only F11 asks a question; the queued Yes answers it.
        m_f->dialogs->answer(MsgAnswer::Yes); // the cancel question, when asked
        QTest::keyClick(m_window->field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_window->calls, QStringList{call});
        // Fresh scripted dialogs throw away the Yes that every other key leaves unused, so
        // cleanup's allUsed check passes.
        m_f->dialogs = std::make_unique<ScriptedDialogs>(); // drop the unused answer
    }

    // A disabled command's key must not reach the window. Ctrl+T then closes the window and clears
    // the active form.
    void ctrlTClosesTheWindowAndDisabledKeysDoNothing()
    {
        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        enableAll();
        m_window->field->setFocus();
        m_f->main->setCommandEnabled(QStringLiteral("add"), false);
        QTest::keyClick(m_window->field, Qt::Key_F4);
        QVERIFY(m_window->calls.isEmpty());
        QTest::keyClick(m_window->field, Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(!m_window);
        QVERIFY(!m_f->session.gActiveForm);
    }
};

// Builds the application object and runs each private slot as a test, with init and cleanup around
// it.
QTEST_MAIN(tst_CommandDispatcher)
#include "tst_CommandDispatcher.moc"
