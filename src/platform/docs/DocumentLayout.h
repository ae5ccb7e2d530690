#pragma once

#include "platform/docs/DocumentModel.h"

#include <QGlyphRun>
#include <QLineF>

// One layout of a document, in points, that every output paints: the PDF writer, the printer
// and the preview all walk the same pages and items, so they agree page for page.

struct PageGlyphs
{
    QGlyphRun glyphs; // positions on the page, baseline-based
    QColor color;
    QString text; // the characters the glyphs show
    bool bold = false;   // as asked for: a face without a bold or italic cut is slanted or
    bool italic = false; // thickened by the outputs
};

struct PagePicture
{
    QRectF rect;
    PictureRef picture;
    PictureLook look;
};

struct PageLine
{
    QLineF line;
    double width = 0.5;
    QColor color = Qt::black;
};

using PageItem = std::variant<PageGlyphs, PagePicture, PageLine>;

struct LaidOutPage
{
    QSizeF size;
    QList<PageItem> items; // in painting order: header layer, header and footer, text, shapes in front
};

// Where a main-text paragraph or table row landed (for checks and for the callers' tests).
struct PlacedBlock
{
    int block = 0;
    int row = -1; // table row, -1 for a paragraph
    int page = 0;
    QRectF rect; // its lines (a paragraph without its space before and after), on that page
};

struct DocumentLayout
{
    QList<LaidOutPage> pages;
    QList<PlacedBlock> placed;

    int pageCount() const { return int(pages.size()); }
    // Every text item of a page joined in painting order (lines separated by '\n').
    QString pageText(int page) const;
};

DocumentLayout layoutDocument(const Document &document);
