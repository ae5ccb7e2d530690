/*
 * Publishes the report path in session.gPreviewFile, runs the modal preview on it and clears the
 * path once the window is gone.
 */
#include "ShowPreview.h"

#include "PREVIEWFRM.h"
#include "core/session/Session.h"

#include <QApplication>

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
