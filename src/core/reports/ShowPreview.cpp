#include "ShowPreview.h"

#include "PREVIEWFRM.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QApplication>
#include <QGuiApplication>

void ShowPreview(Session &session, const QString &path, QWidget *parent)
{
    session.gPreviewFile = path;
    {
        PREVIEWFRM preview(session, parent ? parent : QApplication::activeWindow());
        preview.exec();
    }
    session.gPreviewFile.clear();
}

void ShowPreview(const QString &path)
{
    ShowPreview(Session::current(), path);
}

void showReportMessage(const QString &text)
{
    // The run's hourglass gives way while the message is read.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    MsgBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Message"));
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
}
