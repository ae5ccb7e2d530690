#pragma once

#include "platform/docs/DocumentLayout.h"

class QPrinter;
class QWidget;

// What the operator chose in a preview that a run shows certificate by certificate.
enum class PreviewChoice { Continue, Stop };

// How a preview is shown: read-only with Print and Save as PDF, or with a Continue / Stop
// choice for runs that preview one document after another.
enum class PreviewMode { ReadOnly, ContinueOrStop };

// Printing and previewing documents behind one service, so tests can record what would be
// printed or shown instead of reaching a printer or waiting for the operator.
class DocumentOutputService
{
public:
    virtual ~DocumentOutputService() = default;
    // Prints every page as one job on the default printer; false with *error when it cannot.
    virtual bool print(const DocumentLayout &layout, QString *error) = 0;
    // Shows the preview window modally. A read-only preview returns Stop when closed.
    virtual PreviewChoice preview(const DocumentLayout &layout, PreviewMode mode, const QString &title) = 0;
    // Leaves a read-only preview open for the operator (a document "left open") and returns at once.
    virtual void open(const DocumentLayout &layout, const QString &title) = 0;

    static DocumentOutputService *current();
    static void install(DocumentOutputService *service); // nullptr restores the desktop one
};

// Paints every page onto a printer that is already set up, as one job.
bool printLayout(QPrinter &printer, const DocumentLayout &layout, QString *error = nullptr);

// Short forms for callers.
bool PrintDocument(const DocumentLayout &layout, QString *error = nullptr);
PreviewChoice PreviewDocument(const DocumentLayout &layout, PreviewMode mode = PreviewMode::ReadOnly,
                              const QString &title = QString());
void OpenDocument(const DocumentLayout &layout, const QString &title = QString());
