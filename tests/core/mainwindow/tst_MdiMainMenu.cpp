/*
 * Checks how the main window is built and how it behaves. This covers the order, captions,
 * shortcuts and visibility of the menu bar, and the toolbar and command menu holding the same
 * fourteen command words. It also covers SetMode patterns, toolbar states kept per window name,
 * and the status panels. The rest are first activation reading the control table, deletion of
 * leftover report files, panel clicks, the background picture, quit confirmation and child
 * mnemonics. init only creates the fixture, and each test calls makeMain itself, so a control
 * table or files can be prepared before the window is built. cleanup checks that all dialog
 * answers were used, drops the fixture and removes the "control" connection.
 */
#include "TestWindows.h"
#include "core/mainwindow/CommandButtons.h"
#include "core/mainwindow/MainStatusBar.h"
#include "core/mainwindow/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>

namespace {

// Collects object names in menu order. Separators are actions too, so they appear in the list.
QStringList childNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        names << action->objectName();
    return names;
}

} // namespace

class tst_MdiMainMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> m_f;

    void makeMain() { m_f->makeMain(); }

    // A control table in a private in-memory database, as the main window reads it.
    void openControl(const QString &values)
    {
        // A named SQLite connection on ":memory:" gives each test its own empty database, and
        // cleanup can remove it by that name.
        m_f->session.gConn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("control"));
        m_f->session.gConn.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_f->session.gConn.open());
        QSqlQuery query(m_f->session.gConn);
        QVERIFY(query.exec(QStringLiteral("create table control (FUNITCODE varchar(10), FADD1 varchar(50), "
                                          "FADD2 varchar(50), FADD3 varchar(50), FADD4 varchar(50), "
                                          "FFONTSIZE varchar(5), FTDCOL varchar(20), FTOCOL varchar(20))")));
        // An empty string leaves the table without rows; emptyControlChangesNothing uses that.
        // Otherwise the values are pasted into the insert statement as SQL text.
        if (!values.isEmpty())
            QVERIFY(query.exec(QStringLiteral("insert into control values (") + values + QLatin1Char(')')));
    }

private slots:
    void init()
    {
        m_f = std::make_unique<MainWindowFixture>();
    }

    void cleanup()
    {
        QVERIFY(m_f->dialogs->allUsed());
        m_f.reset();
        // Removed only after the fixture, so the session's gConn handle no longer holds the
        // connection when Qt drops it.
        QSqlDatabase::removeDatabase(QStringLiteral("control"));
    }

    // Exit is a plain action with no menu. The Help menu holds mnuAlt (the command menu), MMM1 and
    // mnuhlpsearch.
    void menuBarInOrder()
    {
        makeMain();
        QStringList captions, names;
        for (const QAction *action : m_f->main->menuBar()->actions()) {
            captions << action->text();
            names << action->objectName();
        }
        QCOMPARE(captions, (QStringList{"&Masters", "&Transactions", "&Reports", "&Utilities", "&Window", "&Help",
                                        "E&xit"}));
        QCOMPARE(names, (QStringList{"N1", "N2", "N3", "N4", "mnuwindow", "mnuFilemain", "MnuExit"}));
        QCOMPARE(m_f->main->menuAction(QStringLiteral("MnuExit"))->menu(), nullptr);
        QCOMPARE(childNames(m_f->main->menuAction(QStringLiteral("mnuFilemain"))->menu()),
                 (QStringList{"mnuAlt", "MMM1", "mnuhlpsearch"}));
        QCOMPARE(m_f->main->menuAction(QStringLiteral("mnuhlpsearch"))->text(), QStringLiteral("Help Search"));
    }

    void workMenus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("names");
        // Each row gives the menu's child object names in order, joined by single spaces,
        // separators included.
        QTest::newRow("N1") << "N1" << "N14 N14sep N11 N11sep N12 N12sep N13 N13sep N15";
        QTest::newRow("N2") << "N2"
                            << "N21 N21sep N28 N28sep N2C N2Csep N2D N2Dsep N22 N22sep N2E N2Esep N23 N23sep N24 N2F "
                               "N24sep N25 N25sep N29 N29sep N26 N26sep N27 N27SEP1 N2A N2Asep N2B";
        QTest::newRow("N3") << "N3"
                            << "N31 N31sep N32 N32sep N33 N33sep N34 N34sep N35 N35sep N36 N36sep N37 N37sep N38 "
                               "N38sep N39 N39sep N3A";
        QTest::newRow("N4") << "N4" << "N41 hh1 N42 hh4 N43 ytytr N44 hh6 N47 N49sep N45 N45sep N49";
    }
    void workMenus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, names);
        makeMain();
        QCOMPARE(childNames(m_f->main->menuAction(menu)->menu()).join(QLatin1Char(' ')), names);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("visible");
        QTest::newRow("N14") << "N14" << "&Convocation" << QKeySequence() << true;
        QTest::newRow("N15") << "N15" << "&University / Autonomous" << QKeySequence() << true;
        QTest::newRow("N21sep") << "N21sep" << "" << QKeySequence() << false;
        QTest::newRow("N28") << "N28" << "&Import Data (Filewise)" << QKeySequence() << false;
        QTest::newRow("N2D") << "N2D" << "Import App Data (&Online)" << QKeySequence() << true;
        QTest::newRow("N2F") << "N2F" << "&Degree Certificate Pdf Generation (NAD)" << QKeySequence() << true;
        QTest::newRow("N27") << "N27" << "&Student Search" << QKeySequence(Qt::CTRL | Qt::Key_F) << true;
        QTest::newRow("N34") << "N34" << "A&ddress Label Printing" << QKeySequence() << true;
        QTest::newRow("N35") << "N35" << "Certificate Ca&ncelled List" << QKeySequence() << true;
        QTest::newRow("N44") << "N44" << "&Auto Correct" << QKeySequence(Qt::CTRL | Qt::Key_F3) << true;
        QTest::newRow("N47") << "N47" << "&User Backup" << QKeySequence() << true;
        QTest::newRow("N49") << "N49" << "&Project Settings" << QKeySequence() << true;
    }
    // Separators such as N21sep have no caption, so text is compared only for real items; shortcut
    // and visibility are checked for both.
    void entries()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, visible);
        makeMain();
        QAction *action = m_f->main->menuAction(name);
        QVERIFY(action);
        if (!action->isSeparator())
            QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isVisible(), visible);
    }

    // The toolbar's actions must be exactly the command buttons, and mnuAlt's actions exactly the
    // menu items. Button and item i (1-based) share command word i-1 in data(). Button 7 shows "."
    // where its menu item reads "Sea&rch".
    void commandButtonsAndItems()
    {
        makeMain();
        const QStringList buttonCaptions{"Add",     "Edit",  "Delete", "Save",  "Cancel", "Exit", ".",
                                         "Preview", "Print", "Spool",  "First", "Prev",   "Next", "Last"};
        const QStringList itemCaptions{"&Add",     "&Edit",  "&Delete", "&Save",  "&Cancel",  "E&xit",  "Sea&rch",
                                       "Pre&view", "&Print", "Sp&ool",  "&First", "Prev&ious", "&Next", "&Last"};
        const QStringList keys{"F4",     "F5",     "F7",     "F6", "F11", "Ctrl+T", "Ctrl+H",
                               "Ctrl+W", "Ctrl+P", "Ctrl+O", "F8", "F2",  "F3",     "F9"};
        const auto *toolbar = m_f->main->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        QCOMPARE(toolbar->actions(), m_f->main->commandButtons().buttons());
        QCOMPARE(m_f->main->menuAction(QStringLiteral("mnuAlt"))->menu()->actions(),
                 m_f->main->commandButtons().menuItems());
        for (int i = 1; i <= CommandButtons::Count; ++i) {
            QCOMPARE(m_f->main->commandButtons().button(i)->text(), buttonCaptions.at(i - 1));
            QCOMPARE(m_f->main->commandButtons().menuItem(i)->text(), itemCaptions.at(i - 1));
            QCOMPARE(m_f->main->commandButtons().menuItem(i)->shortcut(), QKeySequence(keys.at(i - 1)));
            QCOMPARE(m_f->main->commandButtons().menuItem(i)->data().toString(), CommandHost::commandWords().at(i - 1));
            QCOMPARE(m_f->main->commandButtons().button(i)->data().toString(), CommandHost::commandWords().at(i - 1));
        }
    }

    void setMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rows"); // -1: no recordset
        // One digit per command, in commandWords order. "11100100001111" means add, edit, delete,
        // exit and the four navigation commands are on; with zero rows or no recordset the
        // navigation digits are 0.
        QTest::addColumn<QString>("pattern");
        QTest::newRow("browse with rows") << "N" << 2 << "11100100001111";
        QTest::newRow("browse, empty") << "N" << 0 << "11100100000000";
        QTest::newRow("browse, no recordset") << "N" << -1 << "11100100000000";
        QTest::newRow("editing") << "U" << 2 << "00011000000000";
        QTest::newRow("no target") << "D" << 2 << "00000000000000";
        QTest::newRow("report") << "X" << 2 << "00000000000000";
    }
    // Everything is switched on, the search button made visible and the mode panel filled first,
    // so the checks show what SetMode itself overrides.
    void setMode()
    {
        QFETCH(QString, mode);
        QFETCH(int, rows);
        QFETCH(QString, pattern);
        makeMain();
        if (rows >= 0)
            m_f->session.gNavRs = numberedRows(rows);
        for (const QString &word : CommandHost::commandWords())
            m_f->main->setCommandEnabled(word, true);
        m_f->main->commandButtons().button(CommandButtons::SearchIndex)->setVisible(true);
        m_f->main->setStatusPanel(MainStatusBar::ModePanel, QStringLiteral("add Mode"));
        m_f->main->SetMode(mode);
        QString actual;
        for (bool on : m_f->main->commandButtons().pattern())
            actual += on ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(actual, pattern);
        // Each button and its menu item must agree on enabled state; the search pair is excused
        // because its button is hidden.
        for (int i = 1; i <= CommandButtons::Count; ++i)
            QCOMPARE(m_f->main->commandButtons().button(i)->isEnabled() || i == CommandButtons::SearchIndex,
                     m_f->main->commandButtons().menuItem(i)->isEnabled() || i == CommandButtons::SearchIndex);
        QVERIFY(!m_f->main->commandButtons().button(CommandButtons::SearchIndex)->isVisible());
        // Only browse mode "N" empties the mode panel; every other mode leaves the earlier "add
        // Mode" text.
        QCOMPARE(m_f->main->statusPanel(MainStatusBar::ModePanel).isEmpty(), mode == QLatin1String("N"));
    }

    // A one-row recordset makes browse mode enable the add button. Clicking it dispatches to the
    // window and writes "add Mode"; the save item (4) keeps that text, and the delete item (3)
    // writes "delete Mode" after "N" clears the panel.
    void modePanelFollowsClicks()
    {
        makeMain();
        auto *window = new RecordWindow;
        WindowRegistry::adopt(m_f->main->mdiArea(), window);
        m_f->session.gActiveForm = window;
        m_f->session.gNavRs = numberedRows(1);
        m_f->main->SetMode(QStringLiteral("N"));
        m_f->main->commandButtons().button(1)->trigger();
        QCOMPARE(window->calls, QStringList{"AEDproc add"});
        QCOMPARE(m_f->main->statusPanel(MainStatusBar::ModePanel), QStringLiteral("add Mode"));
        m_f->main->commandButtons().menuItem(4)->trigger();
        QCOMPARE(m_f->main->statusPanel(MainStatusBar::ModePanel), QStringLiteral("add Mode"));
        m_f->main->SetMode(QStringLiteral("N"));
        QVERIFY(m_f->main->statusPanel(MainStatusBar::ModePanel).isEmpty());
        m_f->main->commandButtons().menuItem(3)->trigger();
        QCOMPARE(m_f->main->statusPanel(MainStatusBar::ModePanel), QStringLiteral("delete Mode"));
    }

    // " DEGREE " and "DEGREE" count as one name, so three saves leave two entries, and the later
    // "N" state overwrites the "U" one. STUDLIST comes back as mode X plus preview, entry 8 only.
    // An unknown name such as COLLEGE leaves the pattern as it was.
    void toolbarStatePerWindow()
    {
        makeMain();
        m_f->main->SetMode(QStringLiteral("U"));
        m_f->main->SaveToolbarState(QStringLiteral(" DEGREE "));
        QCOMPARE(m_f->session.gToolbarStates.size(), 1);
        m_f->main->SetMode(QStringLiteral("X"));
        m_f->main->setCommandEnabled(QStringLiteral("preview"), true);
        m_f->main->SaveToolbarState(QStringLiteral("STUDLIST"));
        m_f->main->SetMode(QStringLiteral("N"));
        m_f->main->SaveToolbarState(QStringLiteral("DEGREE"));
        QCOMPARE(m_f->session.gToolbarStates.size(), 2);

        m_f->main->LoadToolbarState(QStringLiteral("STUDLIST"));
        QCOMPARE(m_f->main->commandButtons().pattern(), (QList<bool>{false, false, false, false, false, false, false,
                                                                  true, false, false, false, false, false, false}));
        m_f->main->LoadToolbarState(QStringLiteral("DEGREE "));
        QVERIFY(m_f->main->commandEnabled(QStringLiteral("add")) && !m_f->main->commandEnabled(QStringLiteral("save")));
        const QList<bool> before = m_f->main->commandButtons().pattern();
        m_f->main->LoadToolbarState(QStringLiteral("COLLEGE"));
        QCOMPARE(m_f->main->commandButtons().pattern(), before);
    }

    // At 1200 px wide the panels share the width: the first gets over 150 px and every other one
    // is within 2 px of it.
    void statusPanelsShareTheWidth()
    {
        makeMain();
        m_f->main->resize(1200, 600);
        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_f->main.get()));
        const int first = m_f->main->mainStatusBar()->panel(1)->width();
        QVERIFY(first > 150);
        for (int i = 2; i <= MainStatusBar::PanelCount; ++i)
            QVERIFY(qAbs(m_f->main->mainStatusBar()->panel(i)->width() - first) <= 2);
    }

    // Control row: unit '000', FADD2 NULL, font '10', FTDCOL NULL, FTOCOL '&H00FF00'. Building the
    // window already sets the font size and colours (a NULL FTDCOL gives &HFFFFFF) and puts the
    // user name in the session panel. First activation has not run yet at that point.
    void firstActivationRunsOnce()
    {
        openControl(QStringLiteral("'000', 'A1', NULL, 'A3', 'A4', '10', NULL, '&H00FF00'"));
        m_f->session.gUserName = QStringLiteral("ADMIN");
        makeMain();
        QCOMPARE(m_f->session.gFontSize, QStringLiteral("10"));
        QCOMPARE(m_f->session.gColFieldDefault, QStringLiteral("&HFFFFFF"));
        QCOMPARE(m_f->session.gColFieldEntry, QStringLiteral("&H00FF00"));
        QCOMPARE(m_f->main->statusPanel(MainStatusBar::SessionPanel), QStringLiteral("ADMIN"));
        QVERIFY(!m_f->main->firstActivationDone());
        // A stale "OLD" entry and all-on buttons before show let the checks see first activation
        // empty the store and switch every command off.
        m_f->session.gToolbarStates.insert(QStringLiteral("OLD"), QList<bool>(14, true));
        for (const QString &word : CommandHost::commandWords())
            m_f->main->setCommandEnabled(word, true);

        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        QVERIFY(m_f->main->firstActivationDone());
        QCOMPARE(m_f->main->commandButtons().pattern(), QList<bool>(14, false));
        QVERIFY(m_f->session.gToolbarStates.isEmpty());
        QCOMPARE(m_f->session.gUnitCode, QStringLiteral("000"));
        QCOMPARE(m_f->session.gCompany, QStringLiteral("CONVO"));
        // The title is the company name padded on the left with 78 spaces; NULL FADD2 becomes an
        // empty string.
        QCOMPARE(m_f->main->windowTitle(), QString(78, QLatin1Char(' ')) + QStringLiteral("CONVO"));
        QCOMPARE(m_f->session.gAdd1, QStringLiteral("A1"));
        QCOMPARE(m_f->session.gAdd2, QString());

        // Activated again (after a dialog): CONTROL is not read again, the store stays.
        QSqlQuery(m_f->session.gConn).exec(QStringLiteral("update control set funitcode = '001'"));
        // After the unit code changes in the table and a "DEGREE" entry is stored, leaving for
        // another window and coming back must neither reread CONTROL nor clear the store.
        m_f->session.gToolbarStates.insert(QStringLiteral("DEGREE"), QList<bool>(14, true));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        m_f->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        QCOMPARE(m_f->session.gUnitCode, QStringLiteral("000"));
        QCOMPARE(m_f->session.gToolbarStates.size(), 1);
    }

    // With no row, the preset unit code and entry colour survive and the font size stays at "8".
    void emptyControlChangesNothing()
    {
        openControl(QString());
        m_f->session.gUnitCode = QStringLiteral("005");
        m_f->session.gColFieldEntry = QStringLiteral("&H1");
        makeMain();
        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        QCOMPARE(m_f->session.gUnitCode, QStringLiteral("005"));
        QCOMPARE(m_f->session.gColFieldEntry, QStringLiteral("&H1"));
        QCOMPARE(m_f->session.gFontSize, QStringLiteral("8"));
    }

    void leftoverReportsAreDeleted()
    {
        // Deleted during construction: REP followed by three digits with .prn, .txt or .doc, in
        // any letter case. Names with two or four digits, other prefixes and other extensions
        // stay.
        const QStringList reports{"REP001.Prn", "rep002.prn", "Rep003.TXT", "REP004.doc"};
        const QStringList others{"report.txt", "REP01.Prn", "REP0001.Prn", "notes.doc", "Quillora.INI"};
        for (const QString &name : reports + others)
            m_f->folder.write(name, "x");
        makeMain();
        QStringList left = QDir(m_f->folder.path()).entryList(QDir::Files);
        left.sort();
        QStringList expected = others;
        expected.sort();
        QCOMPARE(left, expected);
    }

    // The session panel and the caption panel each show one box; the mode panel shows none. Only
    // two texts are recorded for three clicks.
    void panelClicksAndBackgroundPicture()
    {
        makeMain();
        m_f->main->show();
        QTest::mouseClick(m_f->main->mainStatusBar()->panel(MainStatusBar::SessionPanel), Qt::LeftButton);
        QTest::mouseClick(m_f->main->mainStatusBar()->panel(MainStatusBar::CaptionPanel), Qt::LeftButton);
        QTest::mouseClick(m_f->main->mainStatusBar()->panel(MainStatusBar::ModePanel), Qt::LeftButton);
        QCOMPARE(m_f->dialogs->texts(), (QStringList{"option to change user", "About the application"}));

        m_f->dialogs->clearShown();
        m_f->folder.write(QStringLiteral("notes.txt"), "not a picture");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(m_f->folder.file(QStringLiteral("back.png"))));
        // The two chosen files are used in order by the next two background double-clicks. The
        // text file gives one critical box; the PNG becomes the MDI background without another
        // box.
        m_f->dialogs->chooseFile(m_f->folder.file(QStringLiteral("notes.txt")));
        m_f->dialogs->chooseFile(m_f->folder.file(QStringLiteral("back.png")));
        QWidget *background = m_f->main->mdiArea()->viewport();
        QTest::mouseDClick(background, Qt::LeftButton);
        QCOMPARE(m_f->dialogs->shown().size(), 1);
        QCOMPARE(m_f->dialogs->shown().first().icon, MsgIcon::Critical);
        QTest::mouseDClick(background, Qt::LeftButton);
        QCOMPARE(m_f->dialogs->shown().size(), 1);
        QCOMPARE(m_f->main->mdiArea()->background().textureImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // "No" keeps the program running. The box is a YesNo question with default button 1, and "Yes"
    // ends the program.
    void exitFromTheMenuAsksFirst()
    {
        makeMain();
        m_f->dialogs->answer(MsgAnswer::No);
        m_f->main->menuAction(QStringLiteral("MnuExit"))->trigger();
        QVERIFY(!m_f->dialogs->programEnded());
        const MsgBoxRequest box = m_f->dialogs->shown().last();
        QCOMPARE(box.text, QStringLiteral("Are You Sure About Quiting ?"));
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.icon, MsgIcon::Question);
        QCOMPARE(box.defaultButton, 1);
        m_f->dialogs->answer(MsgAnswer::Yes);
        m_f->main->menuAction(QStringLiteral("MnuExit"))->trigger();
        QVERIFY(m_f->dialogs->programEnded());
        // Ending at once asks nothing more, though the windows close on the way out.
        QVERIFY(m_f->main->close());
        QCOMPARE(m_f->dialogs->shown().size(), 2);
    }

    // The program ending on its own (after a restore) closes the main window unasked.
    void endingTheProgramAsksNothing()
    {
        // Once EndProgram has run, closing the main window shows no box at all.
        makeMain();
        EndProgram(0);
        QVERIFY(m_f->main->close());
        QCOMPARE(m_f->dialogs->shown().size(), 0);
    }

    // Closing asks a question with its own wording, not the Exit menu's. "No" keeps both the main
    // window and the child.
    void closingAsksAndClosesChildrenFirst()
    {
        makeMain();
        m_f->main->show();
        QPointer<RecordWindow> child = new RecordWindow;
        WindowRegistry::adopt(m_f->main->mdiArea(), child);

        m_f->dialogs->answer(MsgAnswer::No);
        QVERIFY(!m_f->main->close());
        QCOMPARE(m_f->dialogs->lastText(), QStringLiteral("Are You sure about Quiting ?"));
        QCOMPARE(m_f->dialogs->shown().last().defaultButton, 1);
        QVERIFY(child && !child->isHidden() && m_f->main->isVisible());

        // A child that refuses (a run in progress) keeps the program open.
        child->busy = true;
        m_f->dialogs->answer(MsgAnswer::Yes);
        QVERIFY(!m_f->main->close());
        QVERIFY(child && m_f->main->isVisible());

        child->busy = false;
        m_f->dialogs->answer(MsgAnswer::Yes);
        QVERIFY(m_f->main->close());
        QTRY_VERIFY(!child);
    }

    // Alt+U of an active child presses its own control, not the menu "&Utilities"; the menu
    // takes the key again once no child is active.
    void childMnemonicsWinWhileActive()
    {
        // Adopting a child with its own "&Upload" strips the "&" from the Utilities caption while
        // Masters keeps its own. Alt+U therefore clicks the button and opens no menu popup, and
        // closing the child brings the "&" back.
        makeMain();
        m_f->main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_f->main.get()));
        auto *child = new BareWindow;
        auto *upload = new QPushButton(QStringLiteral("&Upload"), child);
        int pressed = 0;
        connect(upload, &QPushButton::clicked, child, [&pressed] { ++pressed; });
        QMdiSubWindow *frame = WindowRegistry::adopt(m_f->main->mdiArea(), child);
        QAction *utilities = m_f->main->menuAction(QStringLiteral("N4"));
        QTRY_COMPARE(utilities->text(), QStringLiteral("Utilities"));
        QCOMPARE(m_f->main->menuAction(QStringLiteral("N1"))->text(), QStringLiteral("&Masters"));

        // The key goes to whichever widget has focus, or to the child when none does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : child, Qt::Key_U, Qt::AltModifier);
        QVERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(pressed, 1); // a mnemonic clicks after a short animation

        frame->close();
        QTRY_COMPARE(utilities->text(), QStringLiteral("&Utilities"));
    }
};

// Builds the application object and runs each private slot as a test, with init and cleanup around
// it.
QTEST_MAIN(tst_MdiMainMenu)
#include "tst_MdiMainMenu.moc"
