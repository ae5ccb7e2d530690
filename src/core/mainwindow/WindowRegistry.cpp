/*
 * Maps menu entry names to window factories or action routines and opens them as the menu table
 * says. open() checks the entry, its registration and the ADMN gate. It then does one of four
 * things: runs an action, shows a modal window and deletes it, brings an open child window
 * forward, or creates a new child window. A new child window is recorded in m_loaded by its window
 * name and adopted into the MDI area. m_loaded holds QPointers, so a deleted window reads as
 * absent, and loadedWindow also treats a hidden window or frame as closed.
 */
#include "WindowRegistry.h"

#include "core/session/CommandTarget.h"
#include "core/session/Session.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

using MenuTable::Convocation;
using MenuTable::ShowKind;

// Parented to the main window, so the registry is deleted with it.
WindowRegistry::WindowRegistry(QMdiArea *area, Session &session, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_area(area)
    , m_session(session)
    , m_mainWindow(mainWindow)
{
}

void WindowRegistry::registerWindow(const QString &menuName, WindowFactory factory)
{
    // A later registration under the same name replaces the earlier one, whether it was a window
    // or an action; each kind leaves the other's function empty.
    m_registrations[menuName] = Registration{std::move(factory), {}};
}

void WindowRegistry::registerAction(const QString &menuName, std::function<void()> action)
{
    m_registrations[menuName] = Registration{{}, std::move(action)};
}

bool WindowRegistry::isRegistered(const QString &menuName) const
{
    return m_registrations.contains(menuName);
}

QWidget *WindowRegistry::loadedWindow(const QString &windowName) const
{
    // value() of an unknown name gives a null QPointer, and a QPointer reads null once its window
    // is deleted, so both cases give nullptr.
    QWidget *window = m_loaded.value(windowName).data();
    // A window being closed is gone already, though deleted only later.
    if (!window || window->isHidden())
        return nullptr;
    // Closing the frame hides the frame, not the window inside it, so a window whose frame is
    // hidden also counts as gone.
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    return frame && frame->isHidden() ? nullptr : window;
}

bool WindowRegistry::unloadWindow(QObject *window)
{
    auto *widget = qobject_cast<QWidget *>(window);
    if (!widget)
        return false;
    // Both the window and its frame are marked before close, so close handlers that read
    // unloadingProperty see a program close rather than a click on the close box.
    widget->setProperty(CommandTarget::unloadingProperty, true);
    QWidget *closing = widget;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(widget->parentWidget())) {
        frame->setProperty(CommandTarget::unloadingProperty, true);
        closing = frame;
    }
    // Closing the frame closes the window in it; with WA_DeleteOnClose from adopt, both are
    // deleted later.
    const bool closed = closing->close();
    if (!closed) {
        // A refused close clears both marks again, so a later click on the close box is judged as
        // the user's.
        widget->setProperty(CommandTarget::unloadingProperty, false);
        closing->setProperty(CommandTarget::unloadingProperty, false);
    }
    return closed;
}

bool WindowRegistry::gateAllows(const MenuTable::Entry &entry) const
{
    // Only the exact text ADMN counts as the administration convocation.
    const bool admn = m_session.gConvoCode == MenuTable::administration();
    switch (entry.convocation) {
    case Convocation::Any: return true;
    case Convocation::AdmnOnly: return admn;
    case Convocation::NotAdmn: return !admn;
    }
    return false;
}

QWidget *WindowRegistry::create(const MenuTable::Entry &entry, QWidget *parent)
{
    // A window the factory leaves unnamed takes the entry's window name, so its objectName matches
    // the key m_loaded files it under.
    QWidget *window = m_registrations.value(entry.name).factory(parent);
    if (window && window->objectName().isEmpty())
        window->setObjectName(entry.window);
    return window;
}

QMdiSubWindow *WindowRegistry::adopt(QMdiArea *area, QWidget *window)
{
    // When frameFlagsProperty is unset, toInt gives 0 and the area's default frame flags apply;
    // only a set property also sizes and centres the frame below.
    const QVariant frameFlags = window->property(CommandTarget::frameFlagsProperty);
    // Flags set while the frame is made: set later, they would hide and re-show it.
    QMdiSubWindow *frame = area->addSubWindow(window, Qt::WindowFlags::fromInt(frameFlags.toInt()));
    if (frameFlags.isValid()) {
        // The window's own size (or the size its layout asks for) plus the frame's border and title.
        const QSize body = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
        // For example, a frame hint of 420x330 around a window hint of 400x300 gives 20x30 for
        // border and title.
        const QSize border = frame->sizeHint() - window->sizeHint();
        // Never smaller than the window's minimum size hint, so a window resized too small still
        // fits its layout.
        frame->resize(body.expandedTo(window->minimumSizeHint()) + border);
        const QWidget *viewport = area->viewport();
        // Centred in the viewport and clamped to 0: a viewport 800 wide and a frame 900 wide give
        // max(0, -50) = 0, so the frame starts at the left edge.
        frame->move(std::max(0, (viewport->width() - frame->width()) / 2),
                    std::max(0, (viewport->height() - frame->height()) / 2));
    }
    // Closing the frame deletes it and the window, which the QPointers in m_loaded then read as
    // null.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The frame's Close would take Ctrl+W, which is the command "preview"; Ctrl+F4 stays.
    if (QMenu *menu = frame->systemMenu()) {
        for (QAction *action : menu->actions()) {
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }
    }
    window->show();
    frame->show();
    // Made active last, so the new child window is the current one in the area.
    area->setActiveSubWindow(frame);
    return frame;
}

void WindowRegistry::showChild(QWidget *window)
{
    adopt(m_area, window);
    // Emitted only after the window is in the area and active.
    emit windowLoaded(window);
}

void WindowRegistry::showModal(QWidget *window)
{
    // A QDialog runs its own loop in exec and is deleted as soon as exec returns, whatever its
    // result.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        delete dialog;
        return;
    }
    // A plain widget: a window of its own that blocks the rest until it is closed.
    QPointer<QWidget> guard(window);
    // Qt::Window makes it a top-level window over the main window instead of a child drawn inside
    // it.
    window->setParent(m_mainWindow, Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The local loop keeps showModal from returning until the window is destroyed;
    // WA_DeleteOnClose makes closing it destroy it, which quits the loop.
    QEventLoop loop;
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // If the window was deleted while being shown, its destroyed signal has already passed, and
    // exec would never return.
    if (guard)
        loop.exec();
}

void WindowRegistry::open(const QString &menuName)
{
    const MenuTable::Entry *entry = MenuTable::findEntry(menuName);
    // Unknown entries, unregistered names and entries refused by the convocation gate do nothing.
    if (!entry || !isRegistered(menuName) || !gateAllows(*entry))
        return;

    if (entry->show == ShowKind::Action) {
        m_registrations.value(menuName).action();
        return;
    }

    // Modal windows are never recorded in m_loaded, so each choice creates a new one with the main
    // window as parent.
    if (entry->show == ShowKind::Modal) {
        if (QWidget *window = create(*entry, m_mainWindow))
            showModal(window);
        return;
    }

    // Other entries exist once: an open window of that name is reused instead of created again.
    if (QWidget *open = loadedWindow(entry->window)) {
        // The certificate window is neither brought forward nor switched to the other mode.
        if (entry->setsTag)
            return;
        if (auto *frame = qobject_cast<QMdiSubWindow *>(open->parentWidget())) {
            m_area->setActiveSubWindow(frame);
            frame->raise();
        }
        return;
    }

    // Made without a parent; addSubWindow in adopt puts the window into its frame.
    QWidget *window = create(*entry, nullptr);
    if (!window)
        return;
    // Set before showing, so the window already has its tag when it is shown.
    if (entry->setsTag)
        window->setProperty(CommandTarget::tagProperty, entry->tag);
    // Recorded before showChild, so windowLoaded handlers already find the window through
    // loadedWindow.
    m_loaded.insert(entry->window, window);
    showChild(window);

    if (entry->show == ShowKind::ShowThenClose) {
        // The window did its work while loading; it does not stay.
        unloadWindow(window);
        // restoreOverrideCursor removes one level at a time, so the loop runs until no override
        // cursor is left, however many the load set.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}
