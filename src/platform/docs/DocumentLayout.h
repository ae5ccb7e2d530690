#pragma once

#include "platform/docs/DocumentModel.h"

#include <QGlyphRun>
#include <QLineF>

#include <optional>

// One layout of a document, in points, that every output paints: the PDF writer, the printer
// and the preview all walk the same pages and items, so they agree page for page.

struct PageGlyphs
{
    QGlyphRun glyphs; // positions on the page, baseline-based
    QColor color;
    QString text; // the characters the glyphs show
    bool bold = false;   // as asked for: a face without a bold or italic cut is slanted or
    bool italic = false; // thickened by the outputs
    QString fontName;    // the font as the document names it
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
    qsizetype bodyStart = 0; // the first item of the main text and its shapes
};

// Where a main-text paragraph or table row landed (for checks and for the callers' tests).
struct PlacedBlock
{
    int block = 0;
    int row = -1; // table row, -1 for a paragraph
    int page = 0;
    QRectF rect; // its lines (a paragraph without its space before and after), on that page
};

// The first thing of a layout that leaves its first sheet, as a message may name it.
struct SheetOverflow
{
    bool offPaper = false; // off the first page's paper; else carried onto the second page
    QString text;          // a text's characters as typed; empty for a picture or empty lines
    QString fontName;      // the text's font as the document names it
    QString picture;       // a picture's file
};

struct DocumentLayout
{
    QList<LaidOutPage> pages;
    QList<PlacedBlock> placed;

    int pageCount() const { return int(pages.size()); }
    // Every text item of a page joined in painting order (lines separated by '\n').
    QString pageText(int page) const;
    // Nothing when the whole layout lies on the first page's paper; else the first text carried
    // onto the second page (its first picture when it has no text), or the first item off the paper.
    std::optional<SheetOverflow> firstOverflow() const;
};

DocumentLayout layoutDocument(const Document &document);
