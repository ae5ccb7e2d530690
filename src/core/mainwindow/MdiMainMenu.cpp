/*
 * Builds the main MDI window and acts as the command host for the child windows. The constructor
 * assembles the work area, the command toolbar, the status bar, the menus from MenuTable and the
 * window registry, then reads the appearance from the control row and deletes leftover report
 * files. A one-time set-up runs either at the first activation or before the first menu entry
 * opens: it sets mode D, reads the institution row for the caption and resets the stored toolbar
 * states. Menu entries open windows through the registry, while toolbar buttons and their menu
 * twins go through the command dispatcher. Closing asks once, then unloads each child, and any
 * child can keep the program open.
 */
#include "MdiMainMenu.h"

#include "core/mainwindow/CommandButtons.h"
#include "core/mainwindow/CommandDispatcher.h"
#include "core/mainwindow/ControlRow.h"
#include "core/mainwindow/LeftoverReports.h"
#include "core/mainwindow/MainStatusBar.h"
#include "core/mainwindow/MenuTable.h"
#include "core/mainwindow/ToolbarStateStore.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/NavRecordset.h"
#include "core/startup/ProgramVersion.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/dialogs/Program.h"
#include "platform/files/DataFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>

MdiMainMenu::MdiMainMenu(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_area(new QMdiArea(this))
    , m_buttons(new CommandButtons(this))
    , m_statusBar(new MainStatusBar(this))
{
    setObjectName(QStringLiteral("MdiMainMenu"));
    // Other code reaches the window through the session; the destructor clears the pointer only
    // while it still points here.
    m_session.gMainWindow = this;
    setWindowTitle(QStringLiteral("DQX . . ."));
    m_area->setObjectName(QStringLiteral("MdiArea"));
    m_area->setBackground(QColor(0xC0, 0xC0, 0xC0));
    // Double-clicks on the empty background reach eventFilter, which lets the user pick a
    // background picture.
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);
    setStatusBar(m_statusBar);
    m_registry = new WindowRegistry(m_area, session, this);
    // The dispatcher gets this window as its CommandHost and the registry's static unloadWindow
    // for closing children.
    m_dispatcher = std::make_unique<CommandDispatcher>(session, *this, &WindowRegistry::unloadWindow);

    auto *toolbar = addToolBar(QStringLiteral("Toolbar1"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->addActions(m_buttons->buttons());
    // Items 2 to 10 are off in the design; the first activation turns all fourteen off.
    for (int i = 2; i <= 10; ++i)
        m_buttons->setEnabled(i, false);
    // A toolbar click and its twin menu item both run onCommandClicked, so both update the mode
    // panel.
    connect(m_buttons, &CommandButtons::buttonClicked, this, &MdiMainMenu::onCommandClicked);
    connect(m_buttons, &CommandButtons::menuItemTriggered, this, &MdiMainMenu::onCommandClicked);
    connect(m_statusBar, &MainStatusBar::panelClicked, this, &MdiMainMenu::onPanelClicked);

    buildMenus();
    // Each change of the active child re-checks which menu-bar mnemonics keep their mark.
    connect(m_area, &QMdiArea::subWindowActivated, this, &MdiMainMenu::yieldMenuMnemonics);

    // Without a primary screen the default geometry stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Only the user name shows until showSessionPanels writes the full session text.
    m_statusBar->setPanelText(MainStatusBar::SessionPanel, m_session.gUserName);

    // Without an open connection the appearance values keep their current values.
    if (m_session.gConn.isOpen()) {
        QString error;
        // A failed query shows its error and ends the program with code 1; the return skips the
        // rest of the load.
        if (!ControlRow::readAppearance(m_session.gConn, m_session, &error)) {
            MsgBox(error);
            EndProgram(1);
            return;
        }
    }
    // QDir treats an empty path as the current directory, so the cleanup runs only when a data
    // root is set.
    if (!DataFolder::root().isEmpty())
        LeftoverReports::remove(DataFolder::root());
    m_firstActivate = true;
}

MdiMainMenu::~MdiMainMenu()
{
    // The work area outlives this part of the window and reports its frames going.
    disconnect(m_area, nullptr, this, nullptr);
    // A newer main window that has taken the slot is left alone.
    if (m_session.gMainWindow == this)
        m_session.gMainWindow = nullptr;
}

// Creates the four work menus, each holding the table entries that name it, in table order. Then
// come Window, Help with the command items, and Exit as a bare action on the bar. Every action,
// including top menus and separators, is recorded by object name in m_menuActions.
void MdiMainMenu::buildMenus()
{
    QMenuBar *bar = menuBar();
    for (const MenuTable::TopMenu &top : MenuTable::workMenus()) {
        QMenu *menu = bar->addMenu(top.caption);
        menu->setObjectName(top.name);
        // The menu's own action carries the same name, so menuAction(name) finds top menus too.
        menu->menuAction()->setObjectName(top.name);
        m_menuActions.insert(top.name, menu->menuAction());
        for (const MenuTable::Entry &entry : MenuTable::entries()) {
            if (entry.menu != top.name)
                continue;
            // Separators are recorded by name like entries and take the table's visibility.
            QAction *action = entry.isSeparator() ? menu->addSeparator() : menu->addAction(entry.caption);
            action->setObjectName(entry.name);
            action->setVisible(entry.visible);
            if (!entry.shortcut.isEmpty())
                action->setShortcut(entry.shortcut);
            if (!entry.isSeparator()) {
                const QString name = entry.name;
                // The name is copied into the lambda. A click goes through openEntry, so the
                // first-activation set-up runs before the window opens.
                connect(action, &QAction::triggered, this, [this, name] { openEntry(name); });
            }
            m_menuActions.insert(entry.name, action);
        }
    }

    QMenu *windows = bar->addMenu(QStringLiteral("&Window"));
    windows->setObjectName(QStringLiteral("mnuwindow"));
    windows->menuAction()->setObjectName(QStringLiteral("mnuwindow"));
    m_menuActions.insert(QStringLiteral("mnuwindow"), windows->menuAction());
    // The Window menu is rebuilt each time it is about to show, so it lists the frames open at
    // that moment.
    connect(windows, &QMenu::aboutToShow, this, [this, windows] { buildWindowMenu(windows); });

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuFilemain"));
    help->menuAction()->setObjectName(QStringLiteral("mnuFilemain"));
    m_menuActions.insert(QStringLiteral("mnuFilemain"), help->menuAction());
    QMenu *alternate = help->addMenu(QStringLiteral("Alternate Keys"));
    alternate->setObjectName(QStringLiteral("mnuAlt"));
    alternate->menuAction()->setObjectName(QStringLiteral("mnuAlt"));
    m_menuActions.insert(QStringLiteral("mnuAlt"), alternate->menuAction());
    // This submenu and the window share the same action objects, so each command has one enabled
    // state and one shortcut.
    alternate->addActions(m_buttons->menuItems());
    // The shortcuts must work while the menus are closed: the window itself carries them too.
    addActions(m_buttons->menuItems());
    QAction *separator = help->addSeparator();
    separator->setObjectName(QStringLiteral("MMM1"));
    m_menuActions.insert(QStringLiteral("MMM1"), separator);
    QAction *helpSearch = help->addAction(QStringLiteral("Help Search"));
    helpSearch->setObjectName(QStringLiteral("mnuhlpsearch"));
    m_menuActions.insert(QStringLiteral("mnuhlpsearch"), helpSearch);
    connect(helpSearch, &QAction::triggered, this, &MdiMainMenu::openHelp);

    // Exit is a bare action on the bar, not a menu, and it asks before ending.
    QAction *exit = bar->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("MnuExit"));
    m_menuActions.insert(QStringLiteral("MnuExit"), exit);
    connect(exit, &QAction::triggered, this, &MdiMainMenu::exitProgram);

    // Entry shortcuts (Ctrl+F, Ctrl+F3) work while their menus are closed, too.
    for (const MenuTable::Entry &entry : MenuTable::entries()) {
        // Every table entry names one of N1..N4, so each one has an action by now.
        QAction *action = m_menuActions.value(entry.name);
        if (!entry.shortcut.isEmpty())
            addAction(action);
    }
}

namespace {

// The caption without its mnemonic mark ("&&", a literal ampersand, stays).
QString withoutMnemonic(const QString &caption)
{
    QString plain;
    // Traced: "A&ddress" gives "Address"; "R&&D" stays "R&&D" because the pair is copied whole and
    // skipped over; a lone trailing & is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) {
            plain += caption.at(i);
        } else if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            plain += QStringLiteral("&&");
            ++i;
        }
    }
    return plain;
}

// The Alt+letter keys a window's own controls answer to.
QSet<QKeySequence> mnemonicsOf(const QWidget *window)
{
    // Labels count only when they have a buddy, because a label mnemonic with no buddy moves focus
    // nowhere.
    QSet<QKeySequence> keys;
    const auto add = [&keys](const QString &caption) {
        // An unmarked text such as "Close" gives an empty sequence and adds nothing; "&Save" adds
        // Alt+S.
        if (const QKeySequence key = QKeySequence::mnemonic(caption); !key.isEmpty())
            keys.insert(key);
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        add(button->text());
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            add(label->text());
    for (const QGroupBox *box : window->findChildren<QGroupBox *>())
        add(box->title());
    for (const QTabBar *tabs : window->findChildren<QTabBar *>())
        for (int i = 0; i < tabs->count(); ++i)
            add(tabs->tabText(i));
    return keys;
}

} // namespace

// While a child window is active, its own Alt+letter keys win: a menu of the bar with the same
// letter loses its mark until the child is left (the menus stay reachable by F10 and the mouse).
void MdiMainMenu::yieldMenuMnemonics(QMdiSubWindow *active)
{
    // With no active child, for example after the last one closes, the set is empty and every
    // caption regains its mark.
    const QSet<QKeySequence> taken = active && active->widget() ? mnemonicsOf(active->widget()) : QSet<QKeySequence>();
    for (QAction *action : menuBar()->actions()) {
        // The first time an action is seen, its current text is stored as the built caption. Later
        // calls start from that stored text, so a stripped caption never replaces the original.
        const QString caption = m_menuCaptions.value(action, action->text());
        m_menuCaptions.insert(action, caption);
        const QKeySequence key = QKeySequence::mnemonic(caption);
        // Example: a child with a "&Reports" button takes Alt+R, so the bar shows "Reports"
        // without its mark until that child is no longer active.
        const QString shown = !key.isEmpty() && taken.contains(key) ? withoutMnemonic(caption) : caption;
        // Only captions that differ are set, so unchanged menus are not touched.
        if (action->text() != shown)
            action->setText(shown);
    }
}

void MdiMainMenu::buildWindowMenu(QMenu *menu)
{
    // Clearing first stops repeated openings from piling up entries; clear also deletes the
    // actions that addAction created on this menu.
    menu->clear();
    const QList<QMdiSubWindow *> frames = m_area->subWindowList();
    for (QMdiSubWindow *frame : frames) {
        QAction *action = menu->addAction(frame->windowTitle());
        action->setCheckable(true);
        // Only the active frame shows a check mark.
        action->setChecked(frame == m_area->activeSubWindow());
        // The frame is the connection's context, so the connection ends when the frame is
        // destroyed.
        connect(action, &QAction::triggered, frame, [this, frame] { m_area->setActiveSubWindow(frame); });
    }
}

void MdiMainMenu::openEntry(const QString &name)
{
    // Without a window manager the main window's first activation can come after its first child
    // opened, and would then turn off that child's buttons: it runs before any child instead.
    if (m_firstActivate)
        firstActivate();
    m_registry->open(name);
}

void MdiMainMenu::disableUnregisteredEntries()
{
    for (const MenuTable::Entry &entry : MenuTable::entries()) {
        // Each non-separator entry whose name the registry does not know is disabled. Nothing is
        // re-enabled here.
        if (!entry.isSeparator() && !m_registry->isRegistered(entry.name))
            m_menuActions.value(entry.name)->setEnabled(false);
    }
}

void MdiMainMenu::showSessionPanels()
{
    m_statusBar->setPanelText(MainStatusBar::VersionPanel, QStringLiteral("Version:") + ProgramVersion::text());
    // Example: convocation C1, database D1 and user U1 show as "C1 / D1 / U1".
    m_statusBar->setPanelText(MainStatusBar::SessionPanel, m_session.gConvoCode + QStringLiteral(" / ") +
                                                               m_session.gDatabaseName + QStringLiteral(" / ") +
                                                               m_session.gUserName);
}

void MdiMainMenu::DoCommand(const QString &word)
{
    m_dispatcher->DoCommand(word);
}

void MdiMainMenu::SetMode(const QString &mode)
{
    const auto &nav = m_session.gNavRs;
    // navRows is true only when a navigation recordset exists and is not at both BOF and EOF, that
    // is, when it holds rows; a null or empty recordset passes false.
    const bool navRows = nav && !(nav->bof() && nav->eof());
    m_buttons->applyMode(mode, navRows);
    // Mode N also clears the mode text that add, edit or delete put there.
    if (mode == QLatin1String("N"))
        setStatusPanel(MainStatusBar::ModePanel, QString());
}

void MdiMainMenu::LoadToolbarState(const QString &formName)
{
    // When no pattern is stored for the form, the buttons stay as they are.
    if (const auto pattern = ToolbarStateStore(m_session.gToolbarStates).load(formName))
        m_buttons->setPattern(*pattern);
}

void MdiMainMenu::SaveToolbarState(const QString &formName)
{
    // The pattern is keyed by form name; LoadToolbarState with the same name brings it back.
    ToolbarStateStore(m_session.gToolbarStates).save(formName, m_buttons->pattern());
}

bool MdiMainMenu::commandEnabled(const QString &word) const
{
    const int index = CommandButtons::indexOf(word);
    // Only a positive index counts as a command; any other result reads as disabled here and is
    // ignored by setCommandEnabled.
    return index > 0 && m_buttons->isEnabled(index);
}

void MdiMainMenu::setCommandEnabled(const QString &word, bool enabled)
{
    if (const int index = CommandButtons::indexOf(word); index > 0)
        m_buttons->setEnabled(index, enabled);
}

void MdiMainMenu::setStatusPanel(int panel, const QString &text)
{
    m_statusBar->setPanelText(panel, text);
}

QString MdiMainMenu::statusPanel(int panel) const
{
    return m_statusBar->panelText(panel);
}

void MdiMainMenu::onCommandClicked(const QString &word)
{
    DoCommand(word);
    // After dispatching, add, edit and delete show for example "edit Mode"; other words leave the
    // panel as it is, and SetMode("N") clears it.
    if (word == QLatin1String("add") || word == QLatin1String("edit") || word == QLatin1String("delete"))
        setStatusPanel(MainStatusBar::ModePanel, word + QStringLiteral(" Mode"));
}

void MdiMainMenu::onPanelClicked(int panel)
{
    // Only the session and caption panels react to a click; clicks on the other panels do nothing.
    if (panel == MainStatusBar::SessionPanel)
        MsgBox(QStringLiteral("option to change user"));
    else if (panel == MainStatusBar::CaptionPanel)
        MsgBox(QStringLiteral("About the application"));
}

void MdiMainMenu::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The set-up runs only while m_firstActivate is still set; openEntry may already have run it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstActivate)
        firstActivate();
}

void MdiMainMenu::firstActivate()
{
    // The flag is cleared before the work, so later activations and entry openings skip the
    // set-up.
    m_firstActivate = false;
    SetMode(QStringLiteral("D"));
    if (m_session.gConn.isOpen()) {
        QString caption;
        // A failed read, or a unit code other than "000", leaves the title as it was, and no error
        // is shown.
        if (ControlRow::readInstitution(m_session.gConn, m_session, &caption) && !caption.isEmpty())
            setWindowTitle(caption);
    }
    ToolbarStateStore(m_session.gToolbarStates).reset();
}

void MdiMainMenu::exitProgram()
{
    const MsgAnswer answer = MsgBox(QStringLiteral("Are You Sure About Quiting ?"), MsgButtons::YesNo,
                                    MsgIcon::Question, QString(), 1);
    // Any answer other than Yes returns to the program.
    if (answer == MsgAnswer::Yes) {
        // At once: the closing question and the children's closing rules are skipped.
        m_endingNow = true;
        EndProgram(0);
    }
}

void MdiMainMenu::closeEvent(QCloseEvent *event)
{
    // The program ends on its own (a restore, a settings change): nothing more is asked.
    if (m_endingNow || ProgramEnding()) {
        event->accept();
        return;
    }
    const MsgAnswer answer = MsgBox(QStringLiteral("Are You sure about Quiting ?"), MsgButtons::YesNo,
                                    MsgIcon::Question, QString(), 1);
    // With any answer other than Yes the window stays open and no child is touched.
    if (answer != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    // Children first, each by its own closing rules; one that refuses keeps the program open.
    const QList<QMdiSubWindow *> frames = m_area->subWindowList();
    for (QMdiSubWindow *frame : frames) {
        // A frame without a contained widget is unloaded itself.
        QWidget *window = frame->widget() ? frame->widget() : frame;
        // Children already unloaded stay closed when a later one refuses.
        if (!WindowRegistry::unloadWindow(window)) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void MdiMainMenu::openHelp()
{
    const QString page = DataFolder::path(QStringLiteral("help/index.htm"));
    // A missing page is reported with its full path.
    if (!QFileInfo::exists(page)) {
        MsgBox(QStringLiteral("Help page not found: ") + page, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // Any non-empty DQX_NO_OPEN skips launching the page, but only after the existence check has
    // run.
    if (qEnvironmentVariableIsEmpty("DQX_NO_OPEN"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void MdiMainMenu::chooseBackground()
{
    const QString file = PickerService::current()->openFile(QString(), DataFolder::root(), QStringLiteral("*.*"));
    // An empty file name leaves the background as it is.
    if (file.isEmpty())
        return;
    QPixmap picture;
    // The filter *.* lets any file through, and one that QPixmap cannot read is rejected with a
    // message.
    if (!picture.load(file)) {
        MsgBox(QStringLiteral("Invalid picture"), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // The picture replaces the grey colour set by the constructor.
    m_area->setBackground(picture);
}

bool MdiMainMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The double-click is consumed by returning true; every other event passes on to the base
    // class.
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        chooseBackground();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
