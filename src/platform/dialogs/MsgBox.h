#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through this service, so tests can script the
// answers and read the texts shown.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MsgBoxRequest
{
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0; // which button Enter presses, counted from 0 in the order above
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const MsgBoxRequest &request) = 0;

    // The service in force; the desktop one unless a test installed another.
    static MessageService *current();
    // Installs a service (nullptr restores the desktop one); the caller keeps ownership.
    static void install(MessageService *service);
};

// The program's title, used by messages that name no title of their own.
inline QString programTitle()
{
    return QStringLiteral("DQX");
}

// Shows a message box; an empty title means the program's title.
MsgAnswer MsgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString &title = QString());
// The same with another default button (1 makes No the default of Yes/No).
MsgAnswer MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title, int defaultButton);
// The one box of a program ending after a fault (see EndProgramAfterFault), shown although no
// other box shows any more.
void MsgBoxAfterFault(const QString &text);
// A message whose title bar shows nothing at all (the service is given an empty title).
MsgAnswer MsgBoxWithoutTitle(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
