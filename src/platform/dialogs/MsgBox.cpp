/*
 * Sends every message box of the program through one replaceable service. The MsgBox functions
 * build a request; showBox drops it while the program ends after a fault, and otherwise shows it
 * with the normal pointer through the service in force. The desktop service builds a QMessageBox
 * from the request, picks the default button by its place in the request's button order, and maps
 * the pressed button back to an answer. A test installs its own service, and nullptr brings back
 * the desktop one.
 */
#include "MsgBox.h"

#include "Program.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The buttons in the order the request names them, for choosing the default one.
QList<QAbstractButton *> orderedButtons(QMessageBox &box, MsgButtons buttons)
{
    using SB = QMessageBox::StandardButton;
    // The defaultButton index counts in this order; for YesNoCancel, index 1 is No.
    QList<SB> kinds;
    switch (buttons) {
    case MsgButtons::Ok: kinds = {SB::Ok}; break;
    case MsgButtons::OkCancel: kinds = {SB::Ok, SB::Cancel}; break;
    case MsgButtons::YesNo: kinds = {SB::Yes, SB::No}; break;
    case MsgButtons::YesNoCancel: kinds = {SB::Yes, SB::No, SB::Cancel}; break;
    case MsgButtons::RetryCancel: kinds = {SB::Retry, SB::Cancel}; break;
    case MsgButtons::AbortRetryIgnore: kinds = {SB::Abort, SB::Retry, SB::Ignore}; break;
    }
    QList<QAbstractButton *> result;
    for (SB kind : kinds)
        result << box.button(kind);
    return result;
}

class DesktopMessageService final : public MessageService
{
public:
    MsgAnswer show(const MsgBoxRequest &request) override
    {
        // The box sits over the active window, and has no parent when no window is active.
        QMessageBox box(QApplication::activeWindow());
        box.setText(request.text);
        // The window system puts the program's name into an empty title bar; a blank keeps it empty.
        box.setWindowTitle(request.title.isEmpty() ? QStringLiteral(" ") : request.title);
        switch (request.icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        }
        using SB = QMessageBox::StandardButton;
        switch (request.buttons) {
        case MsgButtons::Ok: box.setStandardButtons(SB::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(SB::Ok | SB::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(SB::Yes | SB::No); break;
        case MsgButtons::YesNoCancel: box.setStandardButtons(SB::Yes | SB::No | SB::Cancel); break;
        case MsgButtons::RetryCancel: box.setStandardButtons(SB::Retry | SB::Cancel); break;
        case MsgButtons::AbortRetryIgnore: box.setStandardButtons(SB::Abort | SB::Retry | SB::Ignore); break;
        }
        const QList<QAbstractButton *> order = orderedButtons(box, request.buttons);
        // An index outside the buttons leaves Qt's own default button in place.
        if (request.defaultButton >= 0 && request.defaultButton < order.size())
            box.setDefaultButton(qobject_cast<QPushButton *>(order.at(request.defaultButton)));
        switch (box.exec()) {
        case SB::Cancel: return MsgAnswer::Cancel;
        case SB::Yes: return MsgAnswer::Yes;
        case SB::No: return MsgAnswer::No;
        case SB::Retry: return MsgAnswer::Retry;
        case SB::Abort: return MsgAnswer::Abort;
        case SB::Ignore: return MsgAnswer::Ignore;
        default: break;
        }
        // Closing a box without a Cancel button counts as its first button.
        if (request.buttons == MsgButtons::YesNo)
            return MsgAnswer::No;
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
};

// A function-local static, so the slot exists before any file's static set-up first uses it. It
// points to a service it does not own.
MessageService *&installed()
{
    static MessageService *service = nullptr;
    return service;
}

} // namespace

MessageService *MessageService::current()
{
    static DesktopMessageService desktop;
    // The desktop service is built on the first call and lives until the program ends.
    return installed() ? installed() : &desktop;
}

void MessageService::install(MessageService *service)
{
    installed() = service;
}

// The four-argument form makes the first button the default.
MsgAnswer MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    return MsgBox(text, buttons, icon, title, 0);
}

namespace {

// A box is answered with the normal pointer, not the hourglass of the run that shows it.
class NormalPointer
{
public:
    // Only a GUI application has cursor overrides, so the instance is checked first. The arrow is
    // pushed only on top of an existing override, and the destructor pops only what was pushed.
    NormalPointer() : m_waiting(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                                QGuiApplication::overrideCursor())
    {
        if (m_waiting)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (m_waiting)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool m_waiting;
};

// The answer of a box closed without a choice.
MsgAnswer closedAnswer(MsgButtons buttons)
{
    // Used for boxes suppressed after a fault. Every button set not named here has a Cancel button
    // and answers Cancel.
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Cancel;
    }
}

// Every box of the program passes here.
MsgAnswer showBox(const MsgBoxRequest &request, bool faultBox = false)
{
    // The program is ending after a fault: its one message is the last box.
    if (ProgramEndingAfterFault() && !faultBox)
        return closedAnswer(request.buttons);
    // Alive for the whole of show, so the pointer stays an arrow while the box is open.
    const NormalPointer pointer;
    return MessageService::current()->show(request);
}

} // namespace

MsgAnswer MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title, int defaultButton)
{
    // An empty title becomes the program's title here, so only MsgBoxWithoutTitle gives the
    // service an empty one.
    return showBox({text, title.isEmpty() ? programTitle() : title, icon, buttons, defaultButton});
}

void MsgBoxAfterFault(const QString &text)
{
    // faultBox lets this box through showBox even though the fault flag is already set.
    showBox({text, programTitle(), MsgIcon::Critical, MsgButtons::Ok, 0}, true);
}

MsgAnswer MsgBoxWithoutTitle(const QString &text, MsgButtons buttons, MsgIcon icon)
{
    return showBox({text, QString(), icon, buttons, 0});
}
