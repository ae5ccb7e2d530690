#pragma once

#include "DocumentOutput.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

// The read-only preview of a laid-out document: one page at a time, page navigation, Print and
// Save as PDF; in a run that previews certificates one by one also Continue and Stop.
class DocumentPreview : public QDialog
{
    Q_OBJECT

public:
    explicit DocumentPreview(DocumentLayout layout, PreviewMode mode = PreviewMode::ReadOnly,
                             QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    void showPage(int page);
    // Stop unless the operator chose Continue.
    PreviewChoice choice() const { return m_choice; }
    // The image of a page as the preview shows it, at the given resolution.
    static QImage renderPage(const LaidOutPage &page, double dpi);

private:
    void printDocument();
    void saveAsPdf();

    DocumentLayout m_layout;
    PreviewMode m_mode;
    PreviewChoice m_choice = PreviewChoice::Stop;
    int m_page = 0;
    double m_dpi = 96;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
};
