#pragma once

#include "core/session/CommandHost.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QMdiArea;
class QMdiSubWindow;

// A stand-in main window for window tests: a work area for child windows and the command
// protocol in its plain form. Installs itself as the session's gMainWindow while it lives.
// Every word given to DoCommand is logged; "cancel" asks "Confirm cancel", "exit" unloads the
// target as the main window does (marked "unloading"), "save" and "search" call the target's
// members by name. Closing it unloads its child windows the same way.
class FakeCommandHost final : public QMainWindow, public CommandHost
{
public:
    FakeCommandHost();
    ~FakeCommandHost() override;

    QMdiArea *mdiArea() const { return m_area; }
    // Puts a child window into the work area and shows it (activation follows).
    QMdiSubWindow *addForm(QWidget *form);

    QStringList commands; // every word DoCommand received, in order
    QHash<QString, QList<bool>> savedStates() const;
    QString lastMode;

    void DoCommand(const QString &word) override;
    void SetMode(const QString &mode) override;
    void LoadToolbarState(const QString &formName) override;
    void SaveToolbarState(const QString &formName) override;
    bool commandEnabled(const QString &word) const override;
    void setCommandEnabled(const QString &word, bool enabled) override;
    void setStatusPanel(int panel, const QString &text) override;
    QString statusPanel(int panel) const override;
    // The enabled words, in toolbar order.
    QStringList enabledCommands() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static bool unload(QWidget *window);

    QMdiArea *m_area;
    QHash<QString, bool> m_enabled;
    QHash<int, QString> m_panels;
};
