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
        QMessageBox box(QApplication::activeWindow());
        box.setText(request.text);
        box.setWindowTitle(request.title);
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

MessageService *&installed()
{
    static MessageService *service = nullptr;
    return service;
}

} // namespace

MessageService *MessageService::current()
{
    static DesktopMessageService desktop;
    return installed() ? installed() : &desktop;
}

void MessageService::install(MessageService *service)
{
    installed() = service;
}

MsgAnswer MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    return MsgBox(text, buttons, icon, title, 0);
}

namespace {

// The answer of a box closed without a choice.
MsgAnswer closedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Cancel;
    }
}

} // namespace

MsgAnswer MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title, int defaultButton)
{
    // The program is ending after a fault: its one message is the last box.
    if (ProgramEndingAfterFault())
        return closedAnswer(buttons);
    return MessageService::current()->show(
        {text, title.isEmpty() ? programTitle() : title, icon, buttons, defaultButton});
}
