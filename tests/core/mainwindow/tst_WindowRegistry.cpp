/*
 * Drives the main window's menu entries and checks how the window registry loads, reuses, gates,
 * adopts and unloads child windows. Before each test, init builds a fresh MainWindowFixture, shows
 * it, waits for it to become active and sets the convocation code to "C2024"; cleanup destroys it.
 * registerChild installs a factory that counts its calls per menu name in m_loads and returns a
 * RecordWindow. The tests then compare those counts, the MDI sub-window list and the active window
 * to tell a fresh load from a window that was only brought forward.
 */
#include "TestWindows.h"
#include "core/mainwindow/CommandButtons.h"
#include "core/mainwindow/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

// The menu entries open their windows through the registry.
class tst_WindowRegistry : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_f;
    // Incremented by each factory call. It is cleared in init, so each test and each data row
    // starts counting from zero.
    QHash<QString, int> m_loads; // window loads per menu name

    // Only valid between init and cleanup, because m_f holds the fixture that owns the main window
    // and its registry.
    WindowRegistry &registry() { return m_f->main->registry(); }

    void registerChild(const QString &menuName)
    {
        // The lambda captures menuName by value, so each registered entry bumps its own counter.
        // The counter rises before the window is made, so it counts every load the registry asks
        // for.
        registry().registerWindow(menuName, [this, menuName](QWidget *parent) {
            ++m_loads[menuName];
            return new RecordWindow(parent);
        });
    }

    // Returns the content widget rather than its QMdiSubWindow frame, so the result can be
    // compared with the pointer that loadedWindow returns.
    QWidget *activeWindow() const
    {
        QMdiSubWindow *frame = m_f->main->mdiArea()->activeSubWindow();
        // Null when no sub-window is active, for example when nothing is open yet.
        return frame ? frame->widget() : nullptr;
    }

private slots:
    void init()
    {
        m_f = std::make_unique<MainWindowFixture>();
        m_f->makeMain();
        m_f->main->show();
        // The entries are triggered only after the main window is active, so activation events do
        // not arrive in the middle of a test.
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        // Any code other than "ADMN" gives the non-administration case that administrationGates
        // tests against.
        m_f->session.gConvoCode = QStringLiteral("C2024");
        m_loads.clear();
    }

    void cleanup()
    {
        // Destroying the fixture here means the next init builds a new main window with an empty
        // MDI area.
        m_f.reset();
    }

    // A window with a border of its own: its frame has the flags from the start, the window's
    // size and the middle of the work area.
    void framedWindowTakesFlagsSizeAndMiddle()
    {
        // Created without a parent: adopt is what puts it into the MDI area inside a frame.
        auto *window = new RecordWindow;
        // adopt reads these flags from the property. The frame gets a title bar but no close,
        // minimise or maximise buttons.
        window->setProperty(CommandTarget::frameFlagsProperty,
                            int(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint));
        // The size is set before adopt, and the content must still be 420 by 180 afterwards, so
        // the frame is built around the window and does not shrink it.
        window->resize(420, 180);
        QMdiSubWindow *frame = WindowRegistry::adopt(m_f->main->mdiArea(), window);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!frame->windowFlags().testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
        QCOMPARE(window->size(), QSize(420, 180));
        // Centre of the visible work area. The tolerance of 2 pixels absorbs rounding when a size
        // is odd, and the failure message prints the frame's top-left corner.
        const QPoint middle = m_f->main->mdiArea()->viewport()->rect().center();
        QVERIFY2((frame->geometry().center() - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(frame->x()).arg(frame->y())));
    }

    // A child opened before the main window was ever activated keeps its buttons when that
    // activation comes late.
    void lateMainActivationKeepsChildButtons()
    {
        // Replaces the fixture made by init with one that is not yet shown. This way the entry
        // runs before the main window has ever been activated.
        m_f = std::make_unique<MainWindowFixture>();
        m_f->makeMain();
        m_f->session.gConvoCode = QStringLiteral("C2024");
        registerChild(QStringLiteral("N11"));
        m_f->main->menuAction(QStringLiteral("N11"))->trigger();
        // Triggering the entry already counts as the first activation, before any real window
        // activation has happened.
        QVERIFY(m_f->main->firstActivationDone());
        m_f->main->setCommandEnabled(QStringLiteral("add"), true);
        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        // The command enabled before show must still be set in the button pattern once the late
        // activation has arrived.
        QVERIFY(m_f->main->commandButtons().pattern().at(0));
    }

    // Checks that a second trigger brings the loaded window forward instead of loading it again,
    // and that unloading it makes the next trigger load it afresh.
    void eachWindowOnceBroughtForward()
    {
        registerChild(QStringLiteral("N11"));
        registerChild(QStringLiteral("N12"));
        m_f->main->menuAction(QStringLiteral("N11"))->trigger();
        // N11's window is found under the name DEGREE, and N12's below under COLLEGE.
        QWidget *degree = registry().loadedWindow(QStringLiteral("DEGREE"));
        QVERIFY(degree);
        QCOMPARE(degree->objectName(), QStringLiteral("DEGREE"));
        m_f->main->menuAction(QStringLiteral("N12"))->trigger();
        QCOMPARE(activeWindow()->objectName(), QStringLiteral("COLLEGE"));
        // Triggering N11 again must only activate DEGREE: the load count stays 1 and the MDI area
        // still holds exactly two frames.
        m_f->main->menuAction(QStringLiteral("N11"))->trigger();
        QCOMPARE(activeWindow(), degree);
        QCOMPARE(m_loads.value(QStringLiteral("N11")), 1);
        QCOMPARE(m_f->main->mdiArea()->subWindowList().size(), 2);

        // Once unloaded, the entry loads it afresh.
        QVERIFY(WindowRegistry::unloadWindow(degree));
        m_f->main->menuAction(QStringLiteral("N11"))->trigger();
        // The count reaches 2 only because the unloaded window is no longer found by the registry.
        QCOMPARE(m_loads.value(QStringLiteral("N11")), 2);
    }

    // Three groups of rows. N14 opens only under ADMN. The first list opens everywhere except
    // ADMN. The second list is checked only under ADMN, where it opens.
    void administrationGates_data()
    {
        QTest::addColumn<QString>("convocation");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opens");
        QTest::newRow("convocation in ADMN") << "ADMN" << "N14" << true;
        QTest::newRow("convocation elsewhere") << "C2024" << "N14" << false;
        // Each entry in this list yields two rows, for example "N21 in ADMN" expecting false and
        // "N21 elsewhere" expecting true.
        for (const char *entry :
             {"N21", "N2C", "N22", "N23", "N24", "N2F", "N25", "N29", "N26", "N31", "N32", "N33", "N35"}) {
            QTest::addRow("%s in ADMN", entry) << "ADMN" << entry << false;
            QTest::addRow("%s elsewhere", entry) << "C2024" << entry << true;
        }
        // These get no "elsewhere" row.
        for (const char *entry : {"N11", "N15", "N2A", "N2B", "N2D", "N2E", "N34", "N37", "N38", "N39", "N3A",
                                  "N41", "N42", "N43", "N44"})
            QTest::addRow("%s in ADMN", entry) << "ADMN" << entry << true;
    }
    // A gated entry must stop before the factory runs, so both the load count and the sub-window
    // count stay 0.
    void administrationGates()
    {
        QFETCH(QString, convocation);
        QFETCH(QString, entry);
        QFETCH(bool, opens);
        // The code is set before the trigger because the gate is checked when the entry runs.
        m_f->session.gConvoCode = convocation;
        registerChild(entry);
        m_f->main->menuAction(entry)->trigger();
        QCOMPARE(m_loads.value(entry), opens ? 1 : 0);
        QCOMPARE(m_f->main->mdiArea()->subWindowList().size(), opens ? 1 : 0);
    }

    // N24 and N2F both load the CERTPRINT window: N24 leaves its Tag empty and N2F sets it to "P".
    // While it is open, neither entry touches it.
    void certificateWindowTakesItsTagAndOpensOnce()
    {
        registerChild(QStringLiteral("N24"));
        registerChild(QStringLiteral("N2F"));
        registerChild(QStringLiteral("N11"));
        m_f->main->menuAction(QStringLiteral("N24"))->trigger();
        QWidget *printing = registry().loadedWindow(QStringLiteral("CERTPRINT"));
        QVERIFY(printing);
        QCOMPARE(printing->property("Tag"), QVariant(QString()));
        // Makes DEGREE the active window, so that the later check can show that CERTPRINT was not
        // brought forward.
        m_f->main->menuAction(QStringLiteral("N11"))->trigger();

        // Open already: neither brought forward nor switched to the other mode.
        m_f->main->menuAction(QStringLiteral("N2F"))->trigger();
        // Even N24, the entry that opened it, does not bring it forward.
        m_f->main->menuAction(QStringLiteral("N24"))->trigger();
        QCOMPARE(activeWindow()->objectName(), QStringLiteral("DEGREE"));
        QCOMPARE(printing->property("Tag"), QVariant(QString()));
        // N2F's factory never ran, and the Tag is still empty rather than "P".
        QCOMPARE(m_loads.value(QStringLiteral("N2F")), 0);

        // Only after an unload does N2F load a fresh window with its own Tag.
        QVERIFY(WindowRegistry::unloadWindow(printing));
        m_f->main->menuAction(QStringLiteral("N2F"))->trigger();
        QCOMPARE(registry().loadedWindow(QStringLiteral("CERTPRINT"))->property("Tag"), QVariant(QStringLiteral("P")));
    }

    // Entries whose windows are shown as modal dialogs rather than adopted into the MDI area.
    void modalEntriesBlockUntilClosed_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("student search") << "N27";
        QTest::newRow("restore") << "N45";
        QTest::newRow("project settings") << "N49";
    }
    void modalEntriesBlockUntilClosed()
    {
        QFETCH(QString, entry);
        QPointer<QDialog> dialog;
        // QPointer becomes null once the dialog is deleted, which is how the test sees that
        // closing it destroyed it.
        registry().registerWindow(entry, [&dialog](QWidget *parent) {
            dialog = new QDialog(parent);
            return dialog.data();
        });
        bool wasModal = false;
        // A zero-delay timer fires only once an event loop runs. Here that is the modal loop
        // started by the trigger, so the dialog can be checked and rejected from inside it.
        QTimer::singleShot(0, this, [&] {
            wasModal = dialog && QApplication::activeModalWidget() == dialog;
            if (dialog)
                dialog->reject();
        });
        // Returns only after the dialog has closed, so wasModal is already set when it is checked
        // below.
        m_f->main->menuAction(entry)->trigger();
        QVERIFY(wasModal);
        QVERIFY(!dialog);
        // A modal entry leaves nothing behind in the MDI area.
        QVERIFY(m_f->main->mdiArea()->subWindowList().isEmpty());
    }

    // The N36 window loads once, does not remain registered, and the wait cursor pushed beforehand
    // is gone after the entry runs.
    void mismatchReportDoesNotStay()
    {
        registerChild(QStringLiteral("N36"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_f->main->menuAction(QStringLiteral("N36"))->trigger();
        QCOMPARE(m_loads.value(QStringLiteral("N36")), 1);
        QVERIFY(!registry().loadedWindow(QStringLiteral("MISMATCHLIST")));
        QVERIFY(!QApplication::overrideCursor());
        // QTRY_VERIFY keeps processing events until the frame disappears or the timeout passes, so
        // removal after the call returns still passes.
        QTRY_VERIFY(m_f->main->mdiArea()->subWindowList().isEmpty());
    }

    // A shortcut pressed in a child window's field must reach the main window's entry.
    void entryShortcutsWorkFromChildWindows()
    {
        registerChild(QStringLiteral("N11"));
        registerChild(QStringLiteral("N44"));
        m_f->main->menuAction(QStringLiteral("N11"))->trigger();
        auto *degree = static_cast<RecordWindow *>(registry().loadedWindow(QStringLiteral("DEGREE")));
        degree->field->setFocus();
        // Ctrl+F3 opens N44's window, AUTOCORRECT. The empty calls list shows the child did not
        // treat the key as its own command instead.
        QTest::keyClick(degree->field, Qt::Key_F3, Qt::ControlModifier);
        QVERIFY(registry().loadedWindow(QStringLiteral("AUTOCORRECT")));
        QVERIFY(degree->calls.isEmpty()); // not the command "next"
    }

    // Some entries run a routine instead of loading a window. One trigger runs it exactly once.
    void backupEntryRunsItsRoutine()
    {
        int runs = 0;
        registry().registerAction(QStringLiteral("N47"), [&runs] { ++runs; });
        m_f->main->menuAction(QStringLiteral("N47"))->trigger();
        QCOMPARE(runs, 1);
    }

    // An entry stays enabled only if it has a registered window or routine. Exit and help search
    // are expected to stay enabled without one.
    void entriesWithoutWindowAreDisabled()
    {
        registerChild(QStringLiteral("N11"));
        m_f->main->disableUnregisteredEntries();
        QVERIFY(m_f->main->menuAction(QStringLiteral("N11"))->isEnabled());
        QVERIFY(!m_f->main->menuAction(QStringLiteral("N12"))->isEnabled());
        QVERIFY(!m_f->main->menuAction(QStringLiteral("N47"))->isEnabled());
        QVERIFY(m_f->main->menuAction(QStringLiteral("MnuExit"))->isEnabled());
        QVERIFY(m_f->main->menuAction(QStringLiteral("mnuhlpsearch"))->isEnabled());
    }
};

// QTEST_MAIN gives a full QApplication, which the windows, focus and shortcuts here need.
QTEST_MAIN(tst_WindowRegistry)
#include "tst_WindowRegistry.moc"
