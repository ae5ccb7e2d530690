/*
 * Checks how ChildFormShell windows behave in the main window's work area, driven through
 * WindowBench and TestForm. Opening a window and activating it makes it the session's active form
 * and sets the host's command pattern for its family. Browsing families also open navigation. The
 * tests then compare enabled commands, sent commands, shown dialogs and window lifetime after key
 * presses, activation switches and close requests. init resets the shared session state, and
 * cleanup fails a test that left scripted dialog answers unused.
 */
#include "TestForms.h"
#include "core/session/Session.h"
#include "platform/grid/SpreadGrid.h"
#include "support/TestDataFolder.h"
#include "support/WindowBench.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

class tst_ChildFormShell : public QObject
{
    Q_OBJECT

private:
    // One session and one bench serve every test; init makes the session current and clears its
    // toolbar states and active form so each test starts empty.
    Session m_session;
    WindowBench m_bench;

    // Opens a window in the work area and waits for its activation.
    template<typename Form = TestForm>
    QPointer<Form> open(ChildFormShell::Family family = ChildFormShell::Family::Record,
                        const QString &name = QStringLiteral("TESTFORM"))
    {
        // The returned QPointer turns null once the form is deleted, which the close tests wait
        // for.
        return m_bench.open(new Form(family, name));
    }

private slots:
    void init()
    {
        Session::setCurrent(&m_session);
        m_session.gToolbarStates.clear();
        m_session.gActiveForm = nullptr;
        QVERIFY(m_bench.start());
    }

    void cleanup()
    {
        QVERIFY2(m_bench.finish(), "unused scripted answers");
    }

    void activationMakesTheWindowTheTarget()
    {
        QPointer<TestForm> form = open();
        QVERIFY(form);
        QCOMPARE(m_session.gActiveForm.data(), form.data());
        // Status panel 5 of the host shows the window title that TestForm builds from its name.
        QCOMPARE(m_bench.host->statusPanel(5), QStringLiteral("TESTFORM window"));
        QCOMPARE(form->navigationOpens, 1);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(form->mandList, QStringLiteral("T0,T1,M0"));
        QCOMPARE(form->navCount, 5);
        // Centred in the work area.
        const QWidget *area = m_bench.host->mdiArea()->viewport();
        // The expected position is half the viewport size minus half the sub-window size; for
        // example, an 800-wide area and a 420-wide window give x = 400 - 210 = 190.
        QCOMPARE(form->subWindow()->x(), area->width() / 2 - form->subWindow()->width() / 2);
        QCOMPARE(form->subWindow()->y(), area->height() / 2 - form->subWindow()->height() / 2);
    }

    // Each row lists the commands the host should have enabled right after opening, in the order
    // enabledCommands returns them.
    void firstPatternPerFamily_data()
    {
        QTest::addColumn<ChildFormShell::Family>("family");
        QTest::addColumn<QStringList>("enabled");
        using F = ChildFormShell::Family;
        const QStringList navigation{"first", "previous", "next", "last"};
        QTest::newRow("record") << F::Record << QStringList{"add", "edit", "delete", "exit"} + navigation;
        QTest::newRow("grid master") << F::GridMaster << QStringList{"add", "edit", "exit", "preview"};
        QTest::newRow("grid entry") << F::GridEntry
                                    << QStringList{"add", "edit", "delete", "exit", "preview"} + navigation;
        QTest::newRow("report") << F::Report << QStringList{"exit", "preview", "spool"};
        QTest::newRow("run") << F::Run << QStringList{"exit"};
    }
    void firstPatternPerFamily()
    {
        QFETCH(ChildFormShell::Family, family);
        QFETCH(QStringList, enabled);
        QPointer<TestForm> form = open(family);
        QCOMPARE(m_bench.host->enabledCommands(), enabled);
        // Report and Run windows do not browse: they open no navigation and leave the form mode
        // empty.
        const bool browses = family != ChildFormShell::Family::Report && family != ChildFormShell::Family::Run;
        QCOMPARE(form->navigationOpens, browses ? 1 : 0);
        QCOMPARE(form->FormMode(), browses ? QStringLiteral("Z") : QString());
    }

    void switchingBackRestoresThePattern()
    {
        QPointer<TestForm> a = open(ChildFormShell::Family::Record, QStringLiteral("A"));
        // Disabling edit and last changes A's pattern, so the test can tell that A's own pattern
        // comes back rather than the family default.
        m_bench.host->setCommandEnabled(QStringLiteral("edit"), false);
        m_bench.host->setCommandEnabled(QStringLiteral("last"), false);
        const QStringList patternOfA = m_bench.host->enabledCommands();

        // The move to A's last row should not survive: the check below expects position 1 in the
        // recordset that is reopened when A is activated again.
        m_session.gNavRs->moveLast();
        QPointer<TestForm> b = open(ChildFormShell::Family::Report, QStringLiteral("B"));
        QCOMPARE(m_bench.host->enabledCommands(), (QStringList{"exit", "preview", "spool"}));
        // Disabling spool on B checks that B's changed pattern is restored too when B is activated
        // again.
        m_bench.host->setCommandEnabled(QStringLiteral("spool"), false);

        m_bench.host->mdiArea()->setActiveSubWindow(a->subWindow());
        // Activation arrives through events, so the check waits until the active form has
        // switched.
        QTRY_COMPARE(m_session.gActiveForm.data(), a.data());
        QCOMPARE(m_bench.host->enabledCommands(), patternOfA);
        // Activating A again opens its navigation once more, making two opens in all.
        QCOMPARE(a->navigationOpens, 2);
        QCOMPARE(m_session.gNavRs, a->navigation);
        QCOMPARE(m_session.gNavRs->absolutePosition(), 1);
        QCOMPARE(m_bench.host->statusPanel(5), QStringLiteral("A window"));

        m_bench.host->mdiArea()->setActiveSubWindow(b->subWindow());
        QTRY_COMPARE(m_session.gActiveForm.data(), b.data());
        QCOMPARE(m_bench.host->enabledCommands(), (QStringList{"exit", "preview"}));
    }

    void failedNavigationShowsTheErrorAndBrowses()
    {
        auto *form = new TestForm;
        form->navigationError = {QStringLiteral("3021"), QStringLiteral("No current record")};
        // The navigation error is set before the window is added, so the very first activation
        // fails.
        m_bench.host->mdiArea()->setActiveSubWindow(m_bench.host->addForm(form));
        // The message joins the error number and text as "Error Occurred : <number> . <text>".
        QTRY_COMPARE(m_bench.dialogs->texts(), QStringList{"Error Occurred : 3021 . No current record"});
        // Despite the failure, the host receives mode "N" and the window remains the active form.
        QCOMPARE(m_bench.host->lastMode, QStringLiteral("N"));
        QCOMPARE(m_session.gActiveForm.data(), form);
    }

    // Arrow keys in browse mode "Z" send first, previous, next or last, but only while that
    // command is enabled; in edit mode "E", and for Escape in browse mode, nothing is sent.
    void arrowKeysInBrowseMode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("up") << int(Qt::Key_Up) << "Z" << true << QStringList{"first"};
        QTest::newRow("left") << int(Qt::Key_Left) << "Z" << true << QStringList{"previous"};
        QTest::newRow("right") << int(Qt::Key_Right) << "Z" << true << QStringList{"next"};
        QTest::newRow("down") << int(Qt::Key_Down) << "Z" << true << QStringList{"last"};
        QTest::newRow("down, last disabled") << int(Qt::Key_Down) << "Z" << false << QStringList{};
        QTest::newRow("down while editing") << int(Qt::Key_Down) << "E" << true << QStringList{};
        QTest::newRow("escape in browse mode") << int(Qt::Key_Escape) << "Z" << true << QStringList{};
    }
    void arrowKeysInBrowseMode()
    {
        QFETCH(int, key);
        QFETCH(QString, mode);
        QFETCH(bool, buttonEnabled);
        QFETCH(QStringList, sent);
        QPointer<TestForm> form = open();
        form->setFormMode(mode);
        for (const char *word : {"first", "previous", "next", "last"})
            m_bench.host->setCommandEnabled(QLatin1String(word), buttonEnabled);
        // In edit mode text(1) is filled, so the mandatory check cannot be the reason no command
        // is sent.
        if (mode != QLatin1String("Z"))
            form->text(1)->setText(QStringLiteral("X")); // a mandatory field left alone
        form->text(1)->setFocus();
        QTest::keyClick(form->text(1), Qt::Key(key));
        // host->commands collects each command word the shell sent to the host.
        QCOMPARE(m_bench.host->commands, sent);
    }

    void escapeWhileEditingAsksToCancel()
    {
        QPointer<TestForm> form = open();
        // In edit mode Escape asks for confirmation; the scripted Yes answers the "Confirm cancel"
        // question.
        form->setFormMode(QStringLiteral("E"));
        form->text(0)->setFocus();
        m_bench.dialogs->answer(MsgAnswer::Yes);
        QTest::keyClick(form->text(0), Qt::Key_Escape);
        QCOMPARE(m_bench.host->commands, QStringList{"cancel"});
        QCOMPARE(m_bench.dialogs->texts(), QStringList{"Confirm cancel"});
        // The cancel command is sent before the question is asked; only a Yes reaches
        // cmdCancel_Click, as the No answer in the grid test shows.
        QCOMPARE(form->cancels, 1);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
    }

    void escapeInAGridIsTheGrids()
    {
        QPointer<TestForm> form = open();
        // The grid sits in the window's first frame so that it takes keys while the window is in
        // edit mode.
        auto *grid = new SpreadGrid(form->frame(0));
        grid->setMaxCols(2);
        grid->setMaxRows(3);
        grid->show();
        form->setFormMode(QStringLiteral("E"));
        grid->setFocus();
        // By default Escape inside a grid is left to the grid, so no command is sent.
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(m_bench.host->commands, QStringList{});

        // A window whose Esc does not look at grids.
        form->setEscLeftToGrid(false);
        // With grids no longer consulted, Escape sends cancel and asks; the No answer keeps
        // cmdCancel_Click from running, so cancels stays 0.
        m_bench.dialogs->answer(MsgAnswer::No);
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(m_bench.host->commands, QStringList{"cancel"});
        QCOMPARE(form->cancels, 0);
    }

    void closeBoxIsRefusedExitCloses()
    {
        QPointer<TestForm> form = open();
        QPointer<QMdiSubWindow> sub = form->subWindow();
        sub->close(); // what the close box, the window menu and Ctrl+F4 do
        // Processing events lets the close request be handled; both the form and its sub-window
        // must still be shown afterwards.
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        QVERIFY(sub && sub->isVisible());

        // Unlike the close box, exit deletes both the form and its sub-window and clears the
        // session's active form.
        m_bench.host->DoCommand(QStringLiteral("exit"));
        QTRY_VERIFY(!form);
        QTRY_VERIFY(!sub);
        QVERIFY(!m_session.gActiveForm);
    }

    void aBlockedWindowStaysOpen()
    {
        QPointer<TestForm> form = open();
        // A blocked window ignores exit and stays active; once unblocked, closeForm returns true
        // and the form is deleted.
        form->setCloseBlocked(true);
        m_bench.host->DoCommand(QStringLiteral("exit"));
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        QCOMPARE(m_session.gActiveForm.data(), form.data());
        form->setCloseBlocked(false);
        QVERIFY(form->closeForm());
        QTRY_VERIFY(!form);
    }

    void mainWindowClosesItsWindows()
    {
        QPointer<TestForm> form = open();
        QPointer<QMdiSubWindow> sub = form->subWindow();
        // Closing the main window deletes its child windows without showing any dialog.
        QVERIFY(m_bench.host->close());
        QTRY_VERIFY(!form);
        QVERIFY(!sub);
        QCOMPARE(m_bench.dialogs->texts(), QStringList{});
    }

    // For a Report window the close box does close it, unlike a Record window, and either route
    // deletes the report file set on it.
    void reportWindowRemovesItsReportOnClose_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("close box") << true;
        QTest::newRow("exit") << false;
    }
    void reportWindowRemovesItsReportOnClose()
    {
        QFETCH(bool, byCloseBox);
        TestDataFolder home;
        const QString report = home.file(QStringLiteral("REP001.Prn"));
        home.write(QStringLiteral("REP001.Prn"), "report\r\n");
        QPointer<TestForm> form = open(ChildFormShell::Family::Report);
        form->setReportFile(report);
        if (byCloseBox)
            form->subWindow()->close();
        else
            m_bench.host->DoCommand(QStringLiteral("exit"));
        QTRY_VERIFY(!form);
        QVERIFY(!QFile::exists(report));
    }

    void reportWindowClosesWhenItsReportIsGone()
    {
        QPointer<TestForm> form = open(ChildFormShell::Family::Report);
        // A report path that does not exist still lets the window close, and no message is shown.
        form->setReportFile(QStringLiteral("/nonexistent/REP002.Prn"));
        form->subWindow()->close();
        QTRY_VERIFY(!form);
        QCOMPARE(m_bench.dialogs->texts(), QStringList{});
    }
};

QTEST_MAIN(tst_ChildFormShell)
#include "tst_ChildFormShell.moc"
