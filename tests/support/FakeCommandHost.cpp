/*
 * A QMainWindow that hosts test forms in an MDI area and answers the command protocol they call,
 * registering itself as the session's gMainWindow while it lives. DoCommand logs each word and
 * calls the active form's slots by name. SetMode, LoadToolbarState and SaveToolbarState keep the
 * enabled state of command words in m_enabled. Saved states are shared through the session's
 * gToolbarStates, keyed by the trimmed form name. unload marks a form and its frame before closing
 * them, and closeEvent unloads every child that way.
 */
#include "FakeCommandHost.h"

#include "core/session/CommandTarget.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

FakeCommandHost::FakeCommandHost() : m_area(new QMdiArea(this))
{
    setCentralWidget(m_area);
    resize(1000, 700);
    Session::current().gMainWindow = this;
}

FakeCommandHost::~FakeCommandHost()
{
    // The pointer is cleared only while it still names this window, so a host installed later is
    // left in place.
    if (Session::current().gMainWindow == this)
        Session::current().gMainWindow = nullptr;
}

QMdiSubWindow *FakeCommandHost::addForm(QWidget *form)
{
    QMdiSubWindow *sub = m_area->addSubWindow(form);
    sub->show();
    return sub;
}

bool FakeCommandHost::unload(QWidget *window)
{
    // Both the form and its MDI frame are marked before the close, so code that sees either one
    // during the close can tell an unload. Closing the frame also removes the sub-window. If the
    // close is refused, both marks are reset so a later ordinary close is not taken for an unload.
    window->setProperty(CommandTarget::unloadingProperty, true);
    QWidget *closing = window;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        frame->setProperty(CommandTarget::unloadingProperty, true);
        closing = frame;
    }
    const bool closed = closing->close();
    if (!closed) {
        window->setProperty(CommandTarget::unloadingProperty, false);
        closing->setProperty(CommandTarget::unloadingProperty, false);
    }
    return closed;
}

void FakeCommandHost::closeEvent(QCloseEvent *event)
{
    // The list is copied before any child closes, because closing changes the area's list. The
    // first refusal ignores the event and stops, and windows already closed stay closed. A frame
    // without a widget is unloaded itself.
    const QList<QMdiSubWindow *> frames = m_area->subWindowList();
    for (QMdiSubWindow *frame : frames) {
        if (!unload(frame->widget() ? frame->widget() : frame)) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

QHash<QString, QList<bool>> FakeCommandHost::savedStates() const
{
    return Session::current().gToolbarStates;
}

void FakeCommandHost::DoCommand(const QString &word)
{
    commands << word;
    // The word is logged even when no form is active and nothing else happens.
    QObject *target = Session::current().gActiveForm;
    if (!target)
        return;
    if (word == QLatin1String("cancel")) {
        // cmdCancel_Click runs only when the box is answered Yes. invokeMethod with
        // DirectConnection calls it at once, and does nothing if the target has no such member.
        if (MsgBox(QStringLiteral("Confirm cancel"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Cancel"))
            == MsgAnswer::Yes)
            QMetaObject::invokeMethod(target, "cmdCancel_Click", Qt::DirectConnection);
    } else if (word == QLatin1String("exit")) {
        // The active form is cleared and the mode set to "D" before the unload; SetMode enables no
        // words for "D". If the form refuses to close, it becomes the active form again, but the
        // toolbar stays in mode "D".
        Session::current().gActiveForm = nullptr;
        SetMode(QStringLiteral("D"));
        if (auto *widget = qobject_cast<QWidget *>(target); widget && !unload(widget))
            Session::current().gActiveForm = target;
    } else if (word == QLatin1String("save")) {
        QMetaObject::invokeMethod(target, "CmdSave_Click", Qt::DirectConnection);
    } else if (word == QLatin1String("search")) {
        QMetaObject::invokeMethod(target, "cmdsearch_Click", Qt::DirectConnection);
    }
}

void FakeCommandHost::SetMode(const QString &mode)
{
    // Every word is disabled first. "N" enables the eight editing and navigation words, "U"
    // enables save and cancel, and any other mode leaves all of them off.
    lastMode = mode;
    m_enabled.clear();
    QStringList on;
    if (mode == QLatin1String("N"))
        on = {QStringLiteral("add"), QStringLiteral("edit"), QStringLiteral("delete"), QStringLiteral("exit"),
              QStringLiteral("first"), QStringLiteral("previous"), QStringLiteral("next"), QStringLiteral("last")};
    else if (mode == QLatin1String("U"))
        on = {QStringLiteral("save"), QStringLiteral("cancel")};
    for (const QString &word : on)
        m_enabled.insert(word, true);
}

void FakeCommandHost::LoadToolbarState(const QString &formName)
{
    const auto &states = Session::current().gToolbarStates;
    const auto it = states.constFind(formName.trimmed());
    if (it == states.cend())
        return;
    const QStringList &words = commandWords();
    // Saved flags are matched to commandWords by position, up to the shorter list. Words past that
    // keep their current state, and an unknown form name changes nothing.
    for (int i = 0; i < words.size() && i < it->size(); ++i)
        m_enabled.insert(words.at(i), it->at(i));
}

void FakeCommandHost::SaveToolbarState(const QString &formName)
{
    QList<bool> state;
    // One flag is stored per command word in commandWords order, which is the order
    // LoadToolbarState reads them back in.
    for (const QString &word : commandWords())
        state << commandEnabled(word);
    Session::current().gToolbarStates.insert(formName.trimmed(), state);
}

bool FakeCommandHost::commandEnabled(const QString &word) const
{
    // A word that was never set counts as disabled.
    return m_enabled.value(word, false);
}

void FakeCommandHost::setCommandEnabled(const QString &word, bool enabled)
{
    m_enabled.insert(word, enabled);
}

void FakeCommandHost::setStatusPanel(int panel, const QString &text)
{
    m_panels.insert(panel, text);
}

QString FakeCommandHost::statusPanel(int panel) const
{
    return m_panels.value(panel);
}

QStringList FakeCommandHost::enabledCommands() const
{
    QStringList on;
    for (const QString &word : commandWords()) {
        if (commandEnabled(word))
            on << word;
    }
    return on;
}
