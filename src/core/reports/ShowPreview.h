#pragma once

#include <QString>

class QWidget;
class Session;

// Shows a finished report file in the modal preview and returns when the preview has closed;
// gPreviewFile names the file while it is open.
void ShowPreview(Session &session, const QString &path, QWidget *parent = nullptr);
void ShowPreview(const QString &path);
