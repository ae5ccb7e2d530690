#pragma once

#include "core/mainwindow/MenuTable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class Session;

// Opens the windows of the menu entries. The subsystems' window libraries are built on top of
// core, so the program registers each entry's window by menu name at start; an entry with
// nothing registered stays disabled. Each window exists once (by its name) and is brought
// forward when chosen again; the menu table decides modal or modeless and the "ADMN" gates.
class WindowRegistry : public QObject
{
    Q_OBJECT

public:
    // Creates the window (its load). For a modal entry the result is best a QDialog; parent is
    // the main window then, and nullptr for a child window (the registry puts it in the area).
    using WindowFactory = std::function<QWidget *(QWidget *parent)>;

    WindowRegistry(QMdiArea *area, Session &session, QWidget *mainWindow);

    void registerWindow(const QString &menuName, WindowFactory factory);
    // For an entry that runs a routine instead of opening a window (the user backup).
    void registerAction(const QString &menuName, std::function<void()> action);
    bool isRegistered(const QString &menuName) const;

    // The entry's click: gates, then load or bring forward, modal or modeless.
    void open(const QString &menuName);

    // The open child window of that name, if any.
    QWidget *loadedWindow(const QString &windowName) const;

    // Closes a child window as the program does (marked as unloading, so it does not refuse
    // as it refuses its close box); false when it still refused (a run in progress).
    static bool unloadWindow(QObject *window);

    // Puts a window into the area as an active child window that is deleted when closed.
    static QMdiSubWindow *adopt(QMdiArea *area, QWidget *window);

signals:
    // A child window was created and shown in the area.
    void windowLoaded(QWidget *window);

private:
    struct Registration
    {
        WindowFactory factory;
        std::function<void()> action;
    };

    bool gateAllows(const MenuTable::Entry &entry) const;
    QWidget *create(const MenuTable::Entry &entry, QWidget *parent);
    void showChild(QWidget *window);
    void showModal(QWidget *window);

    QMdiArea *m_area;
    Session &m_session;
    QWidget *m_mainWindow;
    QHash<QString, Registration> m_registrations;
    QHash<QString, QPointer<QWidget>> m_loaded;
};
