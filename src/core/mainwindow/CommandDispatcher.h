#pragma once

#include <QGenericArgument>
#include <QString>
#include <functional>

class CommandHost;
class QObject;
class Session;

// DoCommand: turns a command word into a call by name on the command target (gActiveForm) or
// into a move of its navigation recordset (gNavRs). The members it calls are listed in
// core/session/CommandTarget.h. A failure (a member the target lacks, or one that throws)
// is shown titled "Message"; what changed before it stays.
class CommandDispatcher
{
public:
    // Closes a child window as the program does; false when the window refused to close.
    using UnloadWindow = std::function<bool(QObject *window)>;

    CommandDispatcher(Session &session, CommandHost &host, UnloadWindow unload);

    void DoCommand(const QString &word);

    // The text shown when a target lacks a member.
    static QString missingMemberText();

private:
    bool call(QObject *target, const char *member, const char *signature,
              QGenericArgument a0 = QGenericArgument(), QGenericArgument a1 = QGenericArgument());
    void save(QObject *target);
    void cancel(QObject *target);
    void exitTarget(QObject *target);
    void navigate(QObject *target, const QString &word);
    void setNavigation(bool firstPrevious, bool nextLast);

    Session &m_session;
    CommandHost &m_host;
    UnloadWindow m_unload;
};
