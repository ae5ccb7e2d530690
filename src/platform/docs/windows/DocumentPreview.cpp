/*
 * Shows a laid-out document one page at a time in a dialog. The constructor builds a button bar
 * and a scroll area that holds a label. Every navigation button and every zoom change ends in
 * showPage, which clamps the page number, updates the page label and buttons, and paints the page
 * into the label's pixmap through renderPage. renderPage scales the page from 72 units per inch to
 * the zoom's resolution and leaves the drawing to paintPage. Print and Save as PDF hand the whole
 * layout on and show any failure in a message box. In ContinueOrStop mode, the dialog's result and
 * m_choice tell the caller whether to go on.
 */
#include "DocumentPreview.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/docs/PagePainter.h"
#include "platform/docs/PdfExport.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

DocumentPreview::DocumentPreview(DocumentLayout layout, PreviewMode mode, QWidget *parent)
    : QDialog(parent)
    , m_layout(std::move(layout))
    , m_mode(mode)
{
    setWindowTitle(QStringLiteral("Preview"));
    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button becomes the default just by having the focus, so Enter reaches the one button
        // made default (Continue), or none at all in read-only mode.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    m_first = button(QStringLiteral("|<"), QStringLiteral("firstPage"));
    m_previous = button(QStringLiteral("<"), QStringLiteral("previousPage"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(m_pageLabel);
    m_next = button(QStringLiteral(">"), QStringLiteral("nextPage"));
    m_last = button(QStringLiteral(">|"), QStringLiteral("lastPage"));
    auto *zoom = new QComboBox(this);
    zoom->setObjectName(QStringLiteral("zoom"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Index 2 is 100%, which matches m_dpi's starting 96. It is set before the signal is
    // connected, so it renders nothing extra.
    zoom->setCurrentIndex(2);
    bar->addWidget(zoom);
    bar->addStretch();
    QPushButton *print = button(QStringLiteral("&Print"), QStringLiteral("print"));
    QPushButton *save = button(QStringLiteral("&Save as PDF"), QStringLiteral("saveAsPdf"));
    // Continue accepts and Stop rejects. The window's close box and Escape also reject without
    // touching m_choice, which then keeps its starting Stop.
    if (m_mode == PreviewMode::ContinueOrStop) {
        QPushButton *go = button(QStringLiteral("&Continue"), QStringLiteral("continueRun"));
        QPushButton *stop = button(QStringLiteral("S&top"), QStringLiteral("stopRun"));
        go->setDefault(true);
        connect(go, &QPushButton::clicked, this, [this] {
            m_choice = PreviewChoice::Continue;
            accept();
        });
        connect(stop, &QPushButton::clicked, this, [this] {
            m_choice = PreviewChoice::Stop;
            reject();
        });
    } else {
        QPushButton *close = button(QStringLiteral("C&lose"), QStringLiteral("closePreview"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    }

    // The label is centred in a resizable scroll area, so a page smaller than the viewport sits in
    // the middle and a larger one scrolls.
    m_view = new QLabel(this);
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(bar);
    layoutBox->addWidget(m_scroll);
    resize(900, 1000);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    // The target may be out of range here; showPage clamps it, and the buttons are disabled at the
    // ends anyway.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(m_layout.pageCount() - 1); });
    connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom] {
        // The percentage scales the 96-dpi screen base: 150% gives 144 dpi and 50% gives 48 dpi.
        // The current page is then drawn again at that resolution.
        m_dpi = 96.0 * zoom->currentData().toInt() / 100.0;
        showPage(m_page);
    });
    connect(print, &QPushButton::clicked, this, &DocumentPreview::printDocument);
    connect(save, &QPushButton::clicked, this, &DocumentPreview::saveAsPdf);
    showPage(0);
}

QImage DocumentPreview::renderPage(const LaidOutPage &page, double dpi)
{
    // The page size is treated as 72 units per inch. At 96 dpi the scale is 1.333, so a 595 x 842
    // page becomes a 794 x 1123 image; qCeil rounds up so the last partial pixel is kept.
    const double scale = dpi / 72.0;
    QImage image(qCeil(page.size.width() * scale), qCeil(page.size.height() * scale), QImage::Format_RGB32);
    // A new RGB32 image holds arbitrary pixels, so it is filled white before the page is painted
    // over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}

void DocumentPreview::showPage(int page)
{
    const int count = m_layout.pageCount();
    // Clamps to the valid range: asking for page 7 of a 5-page layout shows page 5 (index 4). An
    // empty layout gives index 0, "Page 0 of 0", and every navigation button disabled.
    m_page = qBound(0, page, qMax(0, count - 1));
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(count ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < count - 1);
    m_last->setEnabled(m_page < count - 1);
    // With no pages, nothing is rendered and the label keeps whatever pixmap it already had.
    if (count)
        m_view->setPixmap(QPixmap::fromImage(renderPage(m_layout.pages[m_page], m_dpi)));
}

void DocumentPreview::printDocument()
{
    QString error;
    // The error text is filled by PrintDocument only on failure and is shown as it stands.
    if (!PrintDocument(m_layout, &error))
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation);
}

void DocumentPreview::saveAsPdf()
{
    const QString path = PickerService::current()->saveFile(QStringLiteral("Save as PDF"), QDir::homePath(),
                                                            QStringLiteral("PDF files (*.pdf)"));
    // An empty path means the operator cancelled the picker, so nothing is written and no message
    // appears.
    if (path.isEmpty())
        return;
    QString error;
    if (!PdfExport::write(m_layout, path, &error))
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Save as PDF"));
}
