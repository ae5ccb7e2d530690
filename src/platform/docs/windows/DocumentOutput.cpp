/*
 * Backs the document output service with a desktop version that prints on the default printer,
 * shows modal previews and leaves read-only previews open. current() returns an installed service
 * when there is one, otherwise the desktop one, and the short free functions at the end go through
 * it. printLayout sets the printer to the paper of the first page, with no margins, and paints
 * each page scaled from points to printer dots.
 */
#include "DocumentOutput.h"

#include "DocumentPreview.h"
#include "platform/docs/PagePainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPageSize pageSizeOf(const QSizeF &points)
{
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
}

class DesktopOutputService final : public DocumentOutputService
{
public:
    bool print(const DocumentLayout &layout, QString *error) override
    {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            if (error)
                *error = QStringLiteral("No default printer is set up.");
            return false;
        }
        // The default printer is looked up again here after the check above.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return printLayout(printer, layout, error);
    }

    PreviewChoice preview(const DocumentLayout &layout, PreviewMode mode, const QString &title) override
    {
        DocumentPreview window(layout, mode);
        if (!title.isEmpty())
            window.setWindowTitle(title);
        window.exec();
        return window.choice();
    }

    void open(const DocumentLayout &layout, const QString &title) override
    {
        // The window deletes itself when closed, so nothing keeps the pointer and the call returns
        // while the window stays open.
        auto *window = new DocumentPreview(layout, PreviewMode::ReadOnly);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (!title.isEmpty())
            window->setWindowTitle(title);
        window->show();
    }
};

DocumentOutputService *&installed()
{
    static DocumentOutputService *service = nullptr;
    return service;
}

} // namespace

DocumentOutputService *DocumentOutputService::current()
{
    static DesktopOutputService desktop;
    // An installed service takes precedence; the desktop service is a function static, created on
    // the first call.
    return installed() ? installed() : &desktop;
}

void DocumentOutputService::install(DocumentOutputService *service)
{
    installed() = service;
}

bool printLayout(QPrinter &printer, const DocumentLayout &layout, QString *error)
{
    // An empty layout succeeds without opening the printer, so no blank job is sent.
    if (layout.pages.isEmpty())
        return true;
    printer.setFullPage(true);
    // Paper size and orientation come from the first page only; later pages of another size are
    // painted on that same paper.
    printer.setPageSize(pageSizeOf(layout.pages.first().size));
    printer.setPageOrientation(layout.pages.first().size.width() > layout.pages.first().size.height()
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    // Full-page mode with zero margins puts the painter's origin at the paper's corner, as
    // paintPage requires.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer cannot be opened.");
        return false;
    }
    // The factor turns points into printer dots: at 600 dpi, one point becomes about 8.333 dots.
    const double scale = printer.resolution() / 72.0;
    for (int p = 0; p < layout.pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, layout.pages[p]);
        painter.restore();
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The document could not be printed.");
        return false;
    }
    return true;
}

bool PrintDocument(const DocumentLayout &layout, QString *error)
{
    return DocumentOutputService::current()->print(layout, error);
}

PreviewChoice PreviewDocument(const DocumentLayout &layout, PreviewMode mode, const QString &title)
{
    return DocumentOutputService::current()->preview(layout, mode, title);
}

void OpenDocument(const DocumentLayout &layout, const QString &title)
{
    DocumentOutputService::current()->open(layout, title);
}
