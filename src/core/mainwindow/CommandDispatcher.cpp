/*
 * Turns a command word into a call on the session's active form, reaching the form's slots by name
 * through Qt's meta-object system. call() reports a missing slot or a thrown exception in a
 * message box and returns false. Save keeps the navigation recordset's row across the form's save.
 * Cancel asks for confirmation first. Exit clears the target before the unload callback, and
 * restores it if the window stays. The four navigation words move gNavRs, have the form display
 * the row, and switch the first/previous and next/last commands on or off through the host.
 */
#include "CommandDispatcher.h"

#include "core/session/CommandHost.h"
#include "core/session/CommandTarget.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <exception>

namespace {

void showFailure(const QString &description)
{
    MsgBox(description, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
}

} // namespace

CommandDispatcher::CommandDispatcher(Session &session, CommandHost &host, UnloadWindow unload)
    : m_session(session)
    , m_host(host)
    , m_unload(std::move(unload))
{
}

QString CommandDispatcher::missingMemberText()
{
    return QStringLiteral("Object doesn't support this property or method");
}

// True only when the slot exists, the invocation succeeds and nothing is thrown; every other path
// has already shown its message.
bool CommandDispatcher::call(QObject *target, const char *member, const char *signature, QGenericArgument a0,
                             QGenericArgument a1)
{
    // Normalising lets a written signature match the meta-object's stored form, so a slot that is
    // missing gets the same message as a failed invocation.
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    if (target->metaObject()->indexOfMethod(normalized.constData()) < 0) {
        showFailure(missingMemberText());
        return false;
    }
    try {
        // A direct connection runs the slot within this call, so its outcome is known before
        // returning.
        if (!QMetaObject::invokeMethod(target, member, Qt::DirectConnection, a0, a1)) {
            showFailure(missingMemberText());
            return false;
        }
        return true;
    } catch (const std::exception &failure) {
        showFailure(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        showFailure(QStringLiteral("Unexpected failure in ") + QString::fromLatin1(member));
    }
    return false;
}

void CommandDispatcher::DoCommand(const QString &word)
{
    QObject *target = m_session.gActiveForm.data();
    // An unknown word gives −1 + 1 = 0 and is ignored.
    const int index = CommandHost::commandWords().indexOf(word) + 1;
    // Without a target no enabled button leads here; nothing happens.
    if (index == 0 || !target)
        return;

    using namespace CommandTarget;
    if (word == QLatin1String("add") || word == QLatin1String("edit") || word == QLatin1String("delete")) {
        // The mode switches to U before the form's handler runs, whatever that call returns.
        m_host.SetMode(QStringLiteral("U"));
        call(target, AEDproc, "AEDproc(QString)", Q_ARG(QString, word));
    } else if (word == QLatin1String("save")) {
        save(target);
    } else if (word == QLatin1String("cancel")) {
        cancel(target);
    } else if (word == QLatin1String("exit")) {
        exitTarget(target);
    } else if (word == QLatin1String("search")) {
        call(target, cmdsearch_Click, "cmdsearch_Click()");
    } else if (word == QLatin1String("preview") || word == QLatin1String("print") || word == QLatin1String("spool")) {
        call(target, VPSproc, "VPSproc(QString)", Q_ARG(QString, word));
    } else {
        // The remaining known words reach navigate(); any it does not match do nothing.
        navigate(target, word);
    }
}

void CommandDispatcher::save(QObject *target)
{
    // A row position is kept only while the recordset stands on a real row.
    if (const auto &nav = m_session.gNavRs; nav && !nav->eof() && !nav->bof())
        m_session.gSavedPos = nav->absolutePosition();
    // If the save fails, or has no slot, the recordset is left where the form put it.
    if (!call(target, CommandTarget::CmdSave_Click, "CmdSave_Click()"))
        return;
    // The save may have re-opened the recordset; put it back on the kept row.
    if (const auto &nav = m_session.gNavRs; nav && !nav->eof() && !nav->bof()) {
        // Example: a kept position of 0 becomes 1; a kept 12 with only 10 rows now becomes 10.
        const int pos = m_session.gSavedPos > 0 ? m_session.gSavedPos : 1;
        nav->setAbsolutePosition(qMin(pos, nav->count()));
    }
}

void CommandDispatcher::cancel(QObject *target)
{
    const MsgAnswer answer =
        MsgBox(QStringLiteral("Confirm cancel"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Cancel"));
    if (answer == MsgAnswer::Yes) {
        call(target, CommandTarget::cmdCancel_Click, "cmdCancel_Click()");
        return;
    }
    // On No, the form's own focus control gets focus again after the message box.
    if (auto *window = qobject_cast<QWidget *>(target)) {
        if (QWidget *control = window->focusWidget())
            control->setFocus();
    }
}

void CommandDispatcher::exitTarget(QObject *target)
{
    // Cleared before the close, so the window that becomes active next makes itself the target.
    const QList<bool> before = [this] {
        QList<bool> flags;
        for (const QString &w : CommandHost::commandWords())
            flags << m_host.commandEnabled(w);
        return flags;
    }();
    const QString modeText = m_host.statusPanel(6);
    // The guard tells whether the unload destroyed the target, and then nothing is restored.
    QPointer<QObject> guard(target);
    m_session.gActiveForm = nullptr;
    m_host.SetMode(QStringLiteral("D"));
    m_host.setStatusPanel(6, QString());
    if (m_unload(target) || !guard)
        return;
    // The window refused (a run in progress): it stays the target with its buttons.
    m_session.gActiveForm = target;
    // Flags are restored by position, in the same word order they were read.
    for (int i = 0; i < before.size(); ++i)
        m_host.setCommandEnabled(CommandHost::commandWords().at(i), before.at(i));
    m_host.setStatusPanel(6, modeText);
}

void CommandDispatcher::setNavigation(bool firstPrevious, bool nextLast)
{
    const QStringList &words = CommandHost::commandWords();
    // Positions 10..13 of the word list are first, previous, next and last.
    m_host.setCommandEnabled(words.at(10), firstPrevious);
    m_host.setCommandEnabled(words.at(11), firstPrevious);
    m_host.setCommandEnabled(words.at(12), nextLast);
    m_host.setCommandEnabled(words.at(13), nextLast);
}

void CommandDispatcher::navigate(QObject *target, const QString &word)
{
    std::shared_ptr<NavRecordset> nav = m_session.gNavRs;
    if (!nav)
        return;
    const QStringList &words = CommandHost::commandWords();
    auto display = [&] {
        // The form gets a copy it may replace; only when the call succeeds does the copy become
        // gNavRs.
        std::shared_ptr<NavRecordset> rs = nav;
        const bool done = call(target, CommandTarget::display_record,
                               "display_record(std::shared_ptr<NavRecordset>&,QString)",
                               Q_ARG(std::shared_ptr<NavRecordset> &, rs), Q_ARG(QString, word));
        if (done)
            m_session.gNavRs = rs;
        return done;
    };

    if (word == QLatin1String("first")) {
        nav->moveFirst();
        if (display())
            setNavigation(false, true);
    } else if (word == QLatin1String("last")) {
        nav->moveLast();
        if (display())
            setNavigation(true, false);
    } else if (word == QLatin1String("previous")) {
        // Example: on row 1, previous moves to BOF, so the recordset goes back to the first row,
        // and first and previous are switched off; next and last are switched on in every case.
        if (!nav->bof())
            nav->movePrevious();
        m_host.setCommandEnabled(words.at(12), true);
        m_host.setCommandEnabled(words.at(13), true);
        if (nav->bof()) {
            nav->moveFirst();
            setNavigation(false, true);
        }
        // The row is displayed even when the move ended on a boundary.
        display();
    } else if (word == QLatin1String("next")) {
        // Mirror of previous: past the last row, it goes back to the last row, and next and last
        // are switched off.
        if (!nav->eof())
            nav->moveNext();
        m_host.setCommandEnabled(words.at(10), true);
        m_host.setCommandEnabled(words.at(11), true);
        if (nav->eof()) {
            nav->moveLast();
            setNavigation(true, false);
        }
        display();
    }
}
