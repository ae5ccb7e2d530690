/*
 * Lays a Document out into pages of positioned glyph runs, pictures and lines, all in points. Each
 * paragraph is shaped by QTextLayout on a 72-dpi device and turned into a ParagraphBox of
 * LineBoxes whose items sit relative to their line. Flow then stacks the main text's paragraphs
 * and table rows between the body's top and bottom, opening a page when a line or row runs past
 * the bottom. layoutDocument sizes header and footer first to fix those limits, runs Flow, then
 * builds each page in drawing order: header and footer shapes and text, shapes behind the text,
 * the body, shapes in front.
 */
#include "DocumentLayout.h"

#include "DocumentFonts.h"
#include "platform/kannada/KannadaFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRawFont>
#include <QTextLayout>

namespace {

// A device of 72 dots per inch, so that pixel lengths of the text layout are points.
class PointDevice final : public QPaintDevice
{
public:
    // The device is only handed to QTextLayout and QFontMetricsF for measuring; nothing here
    // paints on it.
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    // Only the resolution matters to the layout; every other metric gets a fixed value so any
    // query Qt makes has an answer.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        default: return 10000;
        }
    }
};

const PointDevice &pointDevice()
{
    // One shared device serves every layout and metrics call in this file.
    static const PointDevice device;
    return device;
}

// The text layout scales tab positions by the screen's resolution; this undoes it.
double tabScale()
{
    // Measured once: with a tab stop distance of 100, the x where 'x' begins shows how far the
    // layout scaled it; if x comes out at 133.3, the scale is 100 / 133.3 = 0.75. A probe at or
    // below 1 gives 1, leaving tabs unscaled.
    static const double scale = [] {
        QTextLayout probe(QStringLiteral("\tx"), QFont(), &pointDevice());
        QTextOption option;
        option.setTabStopDistance(100);
        option.setUseDesignMetrics(true);
        probe.setTextOption(option);
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLineWidth(1000);
        probe.endLayout();
        const double x = line.cursorToX(1);
        return x > 1 ? 100.0 / x : 1.0;
    }();
    return scale;
}

// The values the page-number and page-count fields show; the defaults give 1 of 1, used wherever a
// layout needs only heights or positions.
struct Fields
{
    int page = 1;
    int pages = 1;
};

struct LineBox
{
    // The line's height after line spacing; items are already placed on its baseline within it.
    double height = 0;
    QList<PageItem> items; // relative to the line's top-left corner
};

struct ParagraphBox
{
    double spaceBefore = 0;
    double spaceAfter = 0;
    QList<LineBox> lines;
    double height() const
    {
        double h = spaceBefore + spaceAfter;
        for (const LineBox &l : lines)
            h += l.height;
        return h;
    }
};

// Moves an item by an offset whatever its kind; a glyph run moves each of its glyph positions one
// by one.
void translate(PageItem &item, QPointF by)
{
    if (auto *g = std::get_if<PageGlyphs>(&item)) {
        QList<QPointF> pos = g->glyphs.positions();
        for (QPointF &p : pos)
            p += by;
        g->glyphs.setPositions(pos);
    } else if (auto *p = std::get_if<PagePicture>(&item)) {
        p->rect.translate(by);
    } else {
        std::get<PageLine>(item).line.translate(by);
    }
}

struct Metrics
{
    double ascent = 0;
    double descent = 0;
};

// Ascent and descent in points, measured with the same font the layout draws with.
Metrics fontMetrics(const CharFormat &format)
{
    const QFontMetricsF fm(DocumentFonts::font(format), &pointDevice());
    return {fm.ascent(), fm.descent()};
}

// Heights for a natural 14: Multiple 1.5 gives 21, Exact 12 gives 12 even though the text is
// taller, AtLeast 12 gives 14.
double lineHeight(const LineSpacing &spacing, double natural)
{
    switch (spacing.rule) {
    case LineSpacing::Rule::Multiple: return natural * spacing.value;
    case LineSpacing::Rule::Exact: return spacing.value;
    case LineSpacing::Rule::AtLeast: return qMax(spacing.value, natural);
    }
    return natural;
}

// Returns the paragraph's lines for a column width in points, with field runs drawn as the numbers
// in fields.
ParagraphBox layoutParagraph(const Paragraph &para, double width, const Fields &fields)
{
    const ParagraphFormat &pf = para.format;
    ParagraphBox box;
    box.spaceBefore = pf.spaceBefore;
    box.spaceAfter = pf.spaceAfter;
    const Metrics mark = fontMetrics(para.markFormat);

    // An empty paragraph still takes one line, sized by its mark's font, so blank paragraphs keep
    // their space.
    if (para.runs.isEmpty()) {
        LineBox line;
        line.height = lineHeight(pf.lineSpacing, mark.ascent + mark.descent);
        box.lines.append(line);
        return box;
    }

    // The paragraph's text, each run one format range; fields show their value, an inline
    // picture is a no-break space widened to the picture.
    // shown holds the characters as typed, for the page text; text what the fonts draw (glyph
    // bytes of a Kannada font moved where the font draws them, character for character).
    QString text;
    QString shown;
    QList<QTextLayout::FormatRange> ranges;
    // runStart[r] is where run r begins in text, with one extra entry at the end, so run r spans
    // runStart[r] to runStart[r + 1]; shown is kept the same length so the same offsets index it.
    QList<int> runStart;
    for (const Run &r : para.runs) {
        runStart.append(int(text.size()));
        QString piece;
        QString typed;
        switch (r.kind) {
        case RunKind::Text:
            piece = r.text;
            // U+2028 makes QTextLayout break the line without ending the paragraph.
            piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
            typed = piece;
            // Any character from U+007F to U+00FF sends the whole run through
            // KannadaFonts::drawableText.
            if (std::any_of(piece.cbegin(), piece.cend(), [](QChar ch) { return ch.unicode() >= 0x7F && ch.unicode() <= 0xFF; }))
                piece = KannadaFonts::drawableText(piece, DocumentFonts::font(r.format));
            break;
        case RunKind::PageNumber: piece = QString::number(fields.page); break;
        case RunKind::PageCount: piece = QString::number(fields.pages); break;
        case RunKind::Picture: piece = QChar(0x00A0); break;
        }
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = int(piece.size());
        QFont f = DocumentFonts::font(r.format);
        // Private-use characters are drawn by the shaping path only; the plain one drops them.
        if (r.kind == RunKind::Text && piece != typed)
            f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() & ~QFont::PreferNoShaping));
        if (r.kind == RunKind::Picture) {
            // The letter spacing adds the gap between the no-break space's own advance and the
            // picture's width: a 100-pt picture with a 2.5-pt space gets 97.5, so the next
            // character starts after the picture. The picture covers that spot, so the run is not
            // underlined.
            const double nbsp = QFontMetricsF(f, &pointDevice()).horizontalAdvance(QChar(0x00A0));
            f.setLetterSpacing(QFont::AbsoluteSpacing, r.pictureSize.width() - nbsp);
            f.setUnderline(false);
        }
        range.format.setFont(f, QTextCharFormat::FontPropertiesAll);
        ranges.append(range);
        text += piece;
        // When drawableText changed the length, the drawn text stands in for the typed one so
        // offsets stay aligned.
        shown += typed.size() == piece.size() ? typed : piece;
    }
    runStart.append(int(text.size()));

    // The base font comes from the first run; each run's range then sets its own font.
    QTextLayout layout(text, DocumentFonts::font(para.runs.first().format), &pointDevice());
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when the word alone is longer than the
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    // Default stops every 36 pt (half an inch), scaled like the explicit stops; any kind other
    // than Left or Right becomes a centre tab.
    option.setTabStopDistance(36 * tabScale());
    QList<QTextOption::Tab> tabs;
    for (const TabStop &t : pf.tabs)
        tabs.append(QTextOption::Tab(t.position * tabScale(), t.kind == TabStop::Kind::Left    ? QTextOption::LeftTab
                                                 : t.kind == TabStop::Kind::Right ? QTextOption::RightTab
                                                                                  : QTextOption::CenterTab));
    option.setTabs(tabs);
    switch (pf.alignment) {
    case Alignment::Left: option.setAlignment(Qt::AlignLeft); break;
    case Alignment::Center: option.setAlignment(Qt::AlignHCenter); break;
    case Alignment::Right: option.setAlignment(Qt::AlignRight); break;
    case Alignment::Justify: option.setAlignment(Qt::AlignJustify); break;
    }
    layout.setTextOption(option);
    layout.setFormats(ranges);
    layout.setCacheEnabled(true);

    const double available = width - pf.leftIndent - pf.rightIndent;
    layout.beginLayout();
    // Lines are created until the text runs out; only the first adds firstLineIndent to its start
    // and takes it from its width, and every width is at least 1 so a negative room still lays
    // out. Every line sits at y 0; vertical placement is done per line below.
    for (bool first = true;; first = false) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const double indent = pf.leftIndent + (first ? pf.firstLineIndent : 0);
        line.setLineWidth(qMax(1.0, available - (first ? pf.firstLineIndent : 0)));
        line.setPosition(QPointF(indent, 0));
    }
    layout.endLayout();

    const int lineCount = layout.lineCount();
    for (int li = 0; li < lineCount; ++li) {
        QTextLine line = layout.lineAt(li);
        const int from = line.textStart();
        const int to = from + line.textLength();
        // The line is as high as the tallest run on it (and the mark on the last line).
        Metrics m;
        if (li == lineCount - 1)
            m = mark;
        for (int r = 0; r < para.runs.size(); ++r) {
            // Skips runs that do not overlap the line's characters and runs that are empty.
            if (runStart[r + 1] <= from || runStart[r] >= to || runStart[r] == runStart[r + 1])
                continue;
            const Run &run = para.runs[r];
            Metrics rm = fontMetrics(run.format);
            // A picture stands on the baseline, so its whole height counts as ascent.
            if (run.kind == RunKind::Picture)
                rm.ascent = qMax(rm.ascent, run.pictureSize.height());
            m.ascent = qMax(m.ascent, rm.ascent);
            m.descent = qMax(m.descent, rm.descent);
        }
        LineBox box2;
        box2.height = lineHeight(pf.lineSpacing, m.ascent + m.descent);
        // The baseline sits one descent above the line's bottom, so extra spacing goes above the
        // text: height 21 with descent 3 puts it at 18. shiftY moves QTextLayout's glyph positions
        // from its own baseline onto this one.
        const double baseline = box2.height - m.descent;
        const double shiftY = baseline - line.ascent() - line.y();

        for (int r = 0; r < para.runs.size(); ++r) {
            const int start = qMax(from, runStart[r]);
            const int end = qMin(to, runStart[r + 1]);
            if (start >= end)
                continue;
            const Run &run = para.runs[r];
            if (run.kind == RunKind::Picture) {
                // The picture's rect starts at the placeholder's x and rests its bottom on the
                // baseline.
                const double x = line.cursorToX(start);
                box2.items.append(PagePicture{QRectF(x, baseline - run.pictureSize.height(), run.pictureSize.width(),
                                                     run.pictureSize.height()),
                                              run.picture, {}});
                continue;
            }
            const QColor color = colorFromNumber(run.format.color);
            const QString piece = shown.mid(start, end - start);
            const QList<QGlyphRun> glyphRuns = line.glyphRuns(start, end - start);
            // Only the first glyph run of a piece carries its text, so pageText does not repeat
            // text when the font splits a piece into several runs.
            bool firstRun = true;
            for (QGlyphRun gr : glyphRuns) {
                if (gr.glyphIndexes().isEmpty())
                    continue;
                // The underline is a line of its own below; a painter would draw the run's own too.
                gr.setUnderline(false);
                PageItem item = PageGlyphs{
                    gr, color, firstRun ? piece : QString(), run.format.bold, run.format.italic, run.format.fontName};
                translate(item, QPointF(0, shiftY));
                box2.items.append(item);
                firstRun = false;
            }
            // Pieces of only whitespace get no underline; the line lies at least a tenth of the
            // font size below the baseline (1.2 pt for 12 pt) and is at least 0.25 pt thick.
            if (run.format.underline && !piece.trimmed().isEmpty()) {
                const QRawFont raw = QRawFont::fromFont(DocumentFonts::font(run.format));
                const double x1 = line.cursorToX(start), x2 = line.cursorToX(end);
                const double y = baseline + qMax(raw.underlinePosition(), run.format.size * 0.1);
                box2.items.append(PageLine{QLineF(x1, y, x2, y), qMax(0.25, raw.lineThickness()), color});
            }
        }
        box.lines.append(box2);
    }
    return box;
}

// Returns the paragraphs' total height; when boxes is given it also receives each laid-out
// paragraph for placing.
double paragraphsHeight(const QList<Paragraph> &paragraphs, double width, const Fields &fields,
                        QList<ParagraphBox> *boxes = nullptr)
{
    double h = 0;
    for (const Paragraph &p : paragraphs) {
        ParagraphBox b = layoutParagraph(p, width, fields);
        h += b.height();
        if (boxes)
            boxes->append(std::move(b));
    }
    return h;
}

// Paints laid-out paragraphs from a top-left corner, ignoring page ends (headers, cells, boxes).
void placeParagraphs(const QList<ParagraphBox> &boxes, QPointF at, QList<PageItem> &out)
{
    double y = at.y();
    for (const ParagraphBox &b : boxes) {
        y += b.spaceBefore;
        for (const LineBox &line : b.lines) {
            for (PageItem item : line.items) {
                translate(item, QPointF(at.x(), y));
                out.append(std::move(item));
            }
            y += line.height;
        }
        y += b.spaceAfter;
    }
}

// Places the main text's blocks on pages from top to bottom. m_y is the next free y on the page
// being filled, m_items holds one item list per page and page() is the last index; the constructor
// opens the first page, so m_items is never empty while laying out.
class Flow
{
public:
    Flow(const Document &doc, double bodyTop, double bodyBottom)
        : m_doc(doc)
        , m_top(bodyTop)
        , m_bottom(bodyBottom)
    {
        newPage();
    }

    // blockPage gets, for each block in order, the page it starts on; out.placed gets one rect per
    // paragraph and one per table row.
    void run(DocumentLayout &out, QList<int> &blockPage)
    {
        const PageSetup &ps = m_doc.page;
        const double left = ps.leftMargin;
        const double width = ps.pageSize().width() - ps.leftMargin - ps.rightMargin;
        for (int i = 0; i < m_doc.blocks.size(); ++i) {
            if (const auto *p = std::get_if<Paragraph>(&m_doc.blocks[i])) {
                if (p->pageBreakBefore)
                    newPage();
                const ParagraphBox box = layoutParagraph(*p, width, {});
                m_y += box.spaceBefore;
                PlacedBlock placed{i, -1, -1, {}};
                for (const LineBox &line : box.lines) {
                    // A line that does not fit opens a new page unless nothing is on the page yet,
                    // so a line taller than the body is placed on the empty page instead of
                    // leaving an empty page behind; 0.01 absorbs rounding.
                    if (m_y + line.height > m_bottom + 0.01 && m_y > m_top + 0.01)
                        newPage();
                    // The paragraph's rect starts at its first placed line and grows only on that
                    // page, so a paragraph split across pages records just its part on the first.
                    if (placed.page < 0) {
                        placed.page = page();
                        placed.rect = QRectF(left, m_y, width, 0);
                    }
                    for (PageItem item : line.items) {
                        translate(item, QPointF(left, m_y));
                        m_items.last().append(std::move(item));
                    }
                    m_y += line.height;
                    if (placed.page == page())
                        placed.rect.setBottom(m_y);
                }
                blockPage.append(placed.page);
                out.placed.append(placed);
                m_y += box.spaceAfter;
            } else {
                blockPage.append(layoutTable(std::get<Table>(m_doc.blocks[i]), i, left, width, out));
            }
        }
    }

    int page() const { return int(m_items.size()) - 1; }
    QList<QList<PageItem>> takePages() { return std::move(m_items); }

private:
    void newPage()
    {
        m_items.append(QList<PageItem>());
        m_y = m_top;
    }

    // Returns the page the table starts on. Each row is as tall as its tallest cell, at least
    // minHeight, and is never split: a row that does not fit on the page, or that has
    // pageBreakBefore, starts a new page.
    int layoutTable(const Table &t, int block, double left, double width, DocumentLayout &out)
    {
        double tableWidth = 0;
        for (double w : t.columnWidths)
            tableWidth += w;
        double x0 = left;
        // For example, a 468-pt column with a centred 400-pt table starts the rows 34 pt in.
        if (t.rowAlignment == Alignment::Center)
            x0 = left + (width - tableWidth) / 2;
        else if (t.rowAlignment == Alignment::Right)
            x0 = left + width - tableWidth;
        int firstPage = -1;
        for (int r = 0; r < t.rows.size(); ++r) {
            const TableRow &row = t.rows[r];
            QList<QList<ParagraphBox>> cells;
            double height = row.minHeight;
            // Only cells with a column width are laid out; their text wraps in that width less the
            // padding on both sides.
            for (int c = 0; c < row.cells.size() && c < t.columnWidths.size(); ++c) {
                QList<ParagraphBox> boxes;
                const double inner = qMax(1.0, t.columnWidths[c] - 2 * t.cellPadding);
                height = qMax(height, paragraphsHeight(row.cells[c].paragraphs, inner, {}, &boxes));
                cells.append(std::move(boxes));
            }
            if (row.pageBreakBefore || (m_y + height > m_bottom + 0.01 && m_y > m_top + 0.01))
                newPage();
            if (firstPage < 0)
                firstPage = page();
            double x = x0;
            for (int c = 0; c < cells.size(); ++c) {
                const TableCell &cell = row.cells[c];
                const double w = t.columnWidths[c];
                double content = 0;
                for (const ParagraphBox &b : cells[c])
                    content += b.height();
                double y = m_y;
                // With a 30-pt row and 20 pt of content, Center moves the text down 5 and Bottom
                // down 10.
                if (cell.verticalAlignment == VerticalAlignment::Center)
                    y += (height - content) / 2;
                else if (cell.verticalAlignment == VerticalAlignment::Bottom)
                    y += height - content;
                placeParagraphs(cells[c], QPointF(x + t.cellPadding, y), m_items.last());
                const QRectF rect(x, m_y, w, height);
                // Each cell draws its own sides, so an edge shared by two cells is drawn by
                // whichever has that side on, or by both.
                auto edge = [&](bool on, QLineF line) {
                    if (on)
                        m_items.last().append(PageLine{line, t.borderWidth, Qt::black});
                };
                edge(cell.borders.top, QLineF(rect.topLeft(), rect.topRight()));
                edge(cell.borders.bottom, QLineF(rect.bottomLeft(), rect.bottomRight()));
                edge(cell.borders.left, QLineF(rect.topLeft(), rect.bottomLeft()));
                edge(cell.borders.right, QLineF(rect.topRight(), rect.bottomRight()));
                x += w;
            }
            out.placed.append(PlacedBlock{block, r, page(), QRectF(x0, m_y, tableWidth, height)});
            m_y += height;
        }
        // A table with no rows reports the current page.
        return firstPage < 0 ? page() : firstPage;
    }

    const Document &m_doc;
    double m_top;
    double m_bottom;
    double m_y = 0;
    QList<QList<PageItem>> m_items;
};

// A picture goes at its rect, moved to the page's centre when centerOnPage is set; a text box lays
// out its paragraphs in the box width less the side insets, from the inset corner, with no limit
// from the box's height.
void placeShape(const FloatingShape &shape, QSizeF pageSize, QList<PageItem> &out)
{
    QRectF rect = shape.rect;
    if (shape.centerOnPage)
        rect.moveCenter(QPointF(pageSize.width() / 2, pageSize.height() / 2));
    if (shape.picture) {
        out.append(PagePicture{rect, shape.picture, shape.look});
        return;
    }
    // A text box: the word processor's inner margins of 0.1 in at the sides and 0.05 in above.
    const QPointF inset = shape.innerMargins ? QPointF(7.2, 3.6) : QPointF();
    QList<ParagraphBox> boxes;
    paragraphsHeight(shape.text, qMax(1.0, rect.width() - 2 * inset.x()), {}, &boxes);
    placeParagraphs(boxes, rect.topLeft() + inset, out);
}

} // namespace

// Joins the page's glyph-run texts in drawing order, starting a new line whenever a run's first
// glyph is more than half a point above or below the previous run's.
QString DocumentLayout::pageText(int page) const
{
    QString out;
    if (page < 0 || page >= pages.size())
        return out;
    double lastY = -1;
    for (const PageItem &item : pages[page].items) {
        if (const auto *g = std::get_if<PageGlyphs>(&item)) {
            const double y = g->glyphs.positions().first().y();
            if (lastY >= 0 && qAbs(y - lastY) > 0.5)
                out += QLatin1Char('\n');
            out += g->text;
            lastY = y;
        }
    }
    return out;
}

// With more than one page, the report is the start of the second page's items after its header and
// footer: the first glyph run with visible text, or else the first picture's path, or else an
// empty report. With one page, the first item whose ink, rect or line end lies beyond the paper is
// reported.
std::optional<SheetOverflow> DocumentLayout::firstOverflow() const
{
    if (pages.size() > 1) {
        const LaidOutPage &second = pages[1];
        QString picture;
        for (qsizetype i = second.bodyStart; i < second.items.size(); ++i) {
            const PageItem &item = second.items[i];
            if (const auto *g = std::get_if<PageGlyphs>(&item); g && !g->text.trimmed().isEmpty())
                return SheetOverflow{false, g->text.trimmed(), g->fontName, {}};
            if (const auto *p = std::get_if<PagePicture>(&item); p && picture.isEmpty())
                picture = p->picture->path;
        }
        return SheetOverflow{false, {}, {}, picture};
    }
    if (pages.isEmpty())
        return std::nullopt;
    // Half a point of tolerance on every side, so items touching the edge are not reported.
    const QRectF paper = QRectF(QPointF(), pages[0].size).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const PageItem &item : pages[0].items) {
        if (const auto *g = std::get_if<PageGlyphs>(&item)) {
            // Ink only: a blank off the paper draws nothing.
            const QRawFont font = g->glyphs.rawFont();
            const QList<quint32> glyphs = g->glyphs.glyphIndexes();
            const QList<QPointF> positions = g->glyphs.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                // Glyph bounds are taken per glyph from the raw font, so only drawn ink counts.
                const QRectF ink = font.boundingRect(glyphs[i]).translated(positions[i]);
                if (!ink.isEmpty() && !paper.contains(ink))
                    return SheetOverflow{true, g->text.trimmed(), g->fontName, {}};
            }
        } else if (const auto *p = std::get_if<PagePicture>(&item)) {
            if (!paper.contains(p->rect))
                return SheetOverflow{true, {}, {}, p->picture->path};
        } else {
            const QLineF line = std::get<PageLine>(item).line;
            if (!paper.contains(line.p1()) || !paper.contains(line.p2()))
                return SheetOverflow{true, {}, {}, {}};
        }
    }
    return std::nullopt;
}

DocumentLayout layoutDocument(const Document &doc)
{
    DocumentLayout out;
    const PageSetup &ps = doc.page;
    const QSizeF size = ps.pageSize();
    const double width = size.width() - ps.leftMargin - ps.rightMargin;

    // Header and footer heights with two-digit fields decide where the body starts and ends.
    const Fields sample{88, 88};
    const double headerHeight = paragraphsHeight(doc.header.paragraphs, width, sample);
    const double footerHeight = paragraphsHeight(doc.footer.paragraphs, width, sample);
    // The body starts at the top margin or below the header, whichever is lower: top margin 72,
    // header distance 36 and a 50-pt header give 86. The bottom is found the same way from the
    // footer.
    const double top = qMax(ps.topMargin, doc.header.paragraphs.isEmpty() ? 0 : ps.headerDistance + headerHeight);
    const double bottom = qMin(size.height() - ps.bottomMargin,
                               doc.footer.paragraphs.isEmpty() ? size.height()
                                                               : size.height() - ps.footerDistance - footerHeight);

    Flow flow(doc, top, bottom);
    QList<int> blockPage;
    flow.run(out, blockPage);
    QList<QList<PageItem>> body = flow.takePages();
    const int count = int(body.size());

    for (int p = 0; p < count; ++p) {
        LaidOutPage page;
        page.size = size;
        const Fields fields{p + 1, count};
        // Header and footer shapes are added first on every page, so everything else draws over
        // them.
        for (const Story *story : {&doc.header, &doc.footer})
            for (const FloatingShape &s : story->shapes)
                placeShape(s, size, page.items);
        if (!doc.header.paragraphs.isEmpty()) {
            QList<ParagraphBox> boxes;
            paragraphsHeight(doc.header.paragraphs, width, fields, &boxes);
            placeParagraphs(boxes, QPointF(ps.leftMargin, ps.headerDistance), page.items);
        }
        if (!doc.footer.paragraphs.isEmpty()) {
            QList<ParagraphBox> boxes;
            const double h = paragraphsHeight(doc.footer.paragraphs, width, fields, &boxes);
            placeParagraphs(boxes, QPointF(ps.leftMargin, size.height() - ps.footerDistance - h), page.items);
        }
        page.bodyStart = page.items.size();
        for (const FloatingShape &s : doc.shapes)
            if (s.behindText && blockPage.value(s.anchorBlock, count - 1) == p)
                placeShape(s, size, page.items);
        // The page takes the body's items over, so a long document is not held twice.
        page.items.append(std::move(body[p]));
        body[p] = QList<PageItem>();
        for (const FloatingShape &s : doc.shapes)
            if (!s.behindText && blockPage.value(s.anchorBlock, count - 1) == p)
                placeShape(s, size, page.items);
        // Drops spare capacity, since each page is kept until the layout is discarded.
        page.items.squeeze();
        out.pages.append(std::move(page));
    }
    return out;
}
