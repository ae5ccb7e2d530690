#pragma once

#include "core/session/CommandHost.h"

#include <QHash>
#include <QMainWindow>

class CommandButtons;
class CommandDispatcher;
class MainStatusBar;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class Session;
class WindowRegistry;

// The program's main window: menus built from the menu table, the command toolbar Toolbar1
// with its twin command menu mnuFile ("Alternate Keys"), the status bar StatusBar1 and the
// area holding the child windows. It is the command host the child windows talk to; the
// dispatcher, the window registry and the toolbar state are classes of their own.
class MdiMainMenu : public QMainWindow, public CommandHost
{
    Q_OBJECT

public:
    // The window's load: menus, toolbar, status bar, the control row's appearance, and the
    // deletion of report files left over in the data folder.
    explicit MdiMainMenu(Session &session, QWidget *parent = nullptr);
    ~MdiMainMenu() override;

    // CommandHost
    void DoCommand(const QString &word) override;
    void SetMode(const QString &mode) override;
    void LoadToolbarState(const QString &formName) override;
    void SaveToolbarState(const QString &formName) override;
    bool commandEnabled(const QString &word) const override;
    void setCommandEnabled(const QString &word, bool enabled) override;
    void setStatusPanel(int panel, const QString &text) override;
    QString statusPanel(int panel) const override;

    WindowRegistry &registry() const { return *m_registry; }
    QMdiArea *mdiArea() const { return m_area; }
    CommandButtons &commandButtons() const { return *m_buttons; }
    MainStatusBar *mainStatusBar() const { return m_statusBar; }

    // The menu bar's actions by name: the work menus N1..N4 (their menu actions), entries and
    // separators N11..N49, mnuwindow, mnuFilemain, mnuAlt, MMM1, mnuhlpsearch, MnuExit.
    QAction *menuAction(const QString &name) const { return m_menuActions.value(name); }

    // Work entries (and their top menus) whose window is not registered are disabled.
    void disableUnregisteredEntries();

    // The status bar after the sign-in: version and convocation / database / user.
    void showSessionPanels();

    // True once the first activation's set-up has run.
    bool firstActivationDone() const { return !m_firstActivate; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildWindowMenu(QMenu *menu);
    void onCommandClicked(const QString &word);
    void onPanelClicked(int panel);
    void firstActivate();
    void exitProgram();
    void openHelp();
    void chooseBackground();
    void openEntry(const QString &name);
    void yieldMenuMnemonics(QMdiSubWindow *active);

    Session &m_session;
    QMdiArea *m_area;
    CommandButtons *m_buttons;
    MainStatusBar *m_statusBar;
    WindowRegistry *m_registry;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
    QHash<QString, QAction *> m_menuActions;
    QHash<QAction *, QString> m_menuCaptions; // the menu bar's captions as built
    bool m_firstActivate = true;
    bool m_endingNow = false;
};
