/*
 * Builds a Document by typing at the end of whichever story is in use: the main text, the header,
 * the footer, a text box, or the current cell of a table made by insertTable. The character format
 * m_format goes onto each new run and onto the mark of the paragraph in use, while the paragraph
 * setters change only that paragraph. The main blocks end with a paragraph at all times, because
 * current falls back to that last block; the constructor sets this up, and insertTable,
 * pasteBlocks and typeBackspace keep it.
 */
#include "DocumentCursor.h"

#include "PictureStore.h"

// An empty document, or one ending in a table, gets a fresh paragraph in the cursor's format, so
// current always has one to return.
DocumentCursor::DocumentCursor(Document &document)
    : m_doc(document)
{
    if (m_doc.blocks.isEmpty() || !std::holds_alternative<Paragraph>(m_doc.blocks.last())) {
        Paragraph p;
        p.markFormat = m_format;
        m_doc.blocks.append(p);
    }
}

QList<Paragraph> *DocumentCursor::storyParagraphs()
{
    // The header, footer and text box targets come before any table. In the main text, a table
    // cell's paragraphs are the story, and nullptr means the top-level blocks.
    switch (m_target) {
    case Target::Header: return &m_doc.header.paragraphs;
    case Target::Footer: return &m_doc.footer.paragraphs;
    case Target::TextBox: return &m_doc.shapes[m_textBox].text;
    case Target::Main: break;
    }
    return inTable() ? &cell().paragraphs : nullptr;
}

Paragraph &DocumentCursor::current()
{
    // A story that is still empty, such as a new header, gets a paragraph on first use.
    if (QList<Paragraph> *story = storyParagraphs()) {
        if (story->isEmpty()) {
            Paragraph p;
            p.markFormat = m_format;
            story->append(p);
        }
        return story->last();
    }
    return std::get<Paragraph>(m_doc.blocks.last());
}

Table *DocumentCursor::table()
{
    return inTable() ? &std::get<Table>(m_doc.blocks[m_table]) : nullptr;
}

TableCell &DocumentCursor::cell()
{
    // Precondition: inTable(), since table() is null otherwise.
    return table()->rows[m_row].cells[m_column];
}

void DocumentCursor::syncMark()
{
    Paragraph &p = current();
    // An empty paragraph's mark follows the format set in it; a typed mark keeps its own.
    p.markFormat = m_format;
}

void DocumentCursor::setCharFormat(const CharFormat &format)
{
    m_format = format;
    syncMark();
}
void DocumentCursor::setFontName(const QString &name)
{
    m_format.fontName = name;
    syncMark();
}
void DocumentCursor::setFontSize(double points)
{
    m_format.size = points;
    syncMark();
}
void DocumentCursor::setColor(quint32 colorNumber)
{
    m_format.color = colorNumber;
    syncMark();
}
void DocumentCursor::setBold(bool on)
{
    m_format.bold = on;
    syncMark();
}
void DocumentCursor::setItalic(bool on)
{
    m_format.italic = on;
    syncMark();
}
void DocumentCursor::setUnderline(bool on)
{
    m_format.underline = on;
    syncMark();
}

const ParagraphFormat &DocumentCursor::paragraphFormat() const
{
    // current may add a paragraph to an empty story, hence the cast away from const.
    return const_cast<DocumentCursor *>(this)->current().format;
}
void DocumentCursor::setParagraphFormat(const ParagraphFormat &format)
{
    current().format = format;
}
void DocumentCursor::setAlignment(Alignment alignment)
{
    current().format.alignment = alignment;
}
void DocumentCursor::setLineSpacing(LineSpacing spacing)
{
    current().format.lineSpacing = spacing;
}
void DocumentCursor::setSpaceBefore(double points)
{
    current().format.spaceBefore = points;
}
void DocumentCursor::setSpaceAfter(double points)
{
    current().format.spaceAfter = points;
}
void DocumentCursor::setFirstLineIndent(double points)
{
    current().format.firstLineIndent = points;
}
void DocumentCursor::setTabStops(const QList<TabStop> &tabs)
{
    current().format.tabs = tabs;
}

// Consecutive text in one format joins a single run: typing "ab" and then "c" gives one run "abc".
// Fields, or a change of format, start a new run.
void DocumentCursor::appendRun(RunKind kind, const QString &text)
{
    Paragraph &p = current();
    if (kind == RunKind::Text && !p.runs.isEmpty() && p.runs.last().kind == RunKind::Text
        && p.runs.last().format == m_format) {
        p.runs.last().text += text;
    } else {
        Run r;
        r.kind = kind;
        r.text = text;
        r.format = m_format;
        p.runs.append(r);
    }
    p.markFormat = m_format;
}

void DocumentCursor::typeText(const QString &text)
{
    // A carriage return (alone or before a line feed) ends the paragraph, as typed text does
    // in a word processor; a line feed alone is a line break.
    qsizetype from = 0;
    // The loop runs one step past the end so the text after the last CR is added. For "a\r\nb\nc",
    // "a" goes in, the paragraph ends, the LF after the CR is skipped, and "b\nc" goes in as one
    // run holding a line break.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\r'))
            continue;
        if (i > from)
            appendRun(RunKind::Text, text.mid(from, i - from));
        if (i == text.size())
            break;
        typeParagraph();
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
}

void DocumentCursor::typeLineBreak()
{
    // A line break is a "\n" inside a text run, so it joins the run before it when the format
    // matches.
    appendRun(RunKind::Text, QStringLiteral("\n"));
}

void DocumentCursor::typeParagraph()
{
    // The ended paragraph's mark takes the format now in force, and the new paragraph inherits its
    // paragraph format.
    Paragraph &p = current();
    p.markFormat = m_format;
    Paragraph next;
    next.format = p.format;
    next.markFormat = m_format;
    if (QList<Paragraph> *story = storyParagraphs())
        story->append(next);
    else
        m_doc.blocks.append(next);
}

void DocumentCursor::typeBackspace()
{
    Paragraph &p = current();
    if (!p.runs.isEmpty()) {
        Run &last = p.runs.last();
        // A text run loses its last character; a one-character run, a field or a picture is
        // removed whole.
        if (last.kind == RunKind::Text && last.text.size() > 1)
            last.text.chop(1);
        else
            p.runs.removeLast();
        return;
    }
    // Joins the empty paragraph to the one before it, which keeps its own format.
    if (QList<Paragraph> *story = storyParagraphs()) {
        if (story->size() > 1)
            story->removeLast();
    } else if (m_doc.blocks.size() > 1 && std::holds_alternative<Paragraph>(m_doc.blocks[m_doc.blocks.size() - 2])) {
        m_doc.blocks.removeLast();
    }
}

void DocumentCursor::insertPageBreak()
{
    // In a table the break is set on the current row.
    if (m_target == Target::Main && inTable()) {
        table()->rows[m_row].pageBreakBefore = true;
        return;
    }
    if (m_target != Target::Main)
        return; // no page breaks in headers, footers or text boxes
    // A new paragraph carries the break, so text already typed stays on the page before it.
    typeParagraph();
    current().pageBreakBefore = true;
}

void DocumentCursor::insertPageNumber()
{
    appendRun(RunKind::PageNumber, QString());
}

void DocumentCursor::insertPageCount()
{
    appendRun(RunKind::PageCount, QString());
}

bool DocumentCursor::insertInlinePicture(const QString &path, QSizeF size)
{
    const PictureRef pic = PictureStore::load(path, &m_error);
    if (!pic)
        return false;
    Run r;
    r.kind = RunKind::Picture;
    r.format = m_format;
    r.picture = pic;
    // An empty size means the picture's natural size.
    r.pictureSize = size.isEmpty() ? pic->natural : size;
    current().runs.append(r);
    return true;
}

bool DocumentCursor::addFloatingPicture(const QString &path, QPointF topLeft, QSizeF size)
{
    const PictureRef pic = PictureStore::load(path, &m_error);
    if (!pic)
        return false;
    FloatingShape shape;
    shape.picture = pic;
    shape.rect = QRectF(topLeft, size.isEmpty() ? pic->natural : size);
    switch (m_target) {
    case Target::Header:
    case Target::Footer:
        // Header and footer pictures are drawn behind the text and have no anchor block.
        shape.behindText = true;
        (m_target == Target::Header ? m_doc.header : m_doc.footer).shapes.append(shape);
        break;
    case Target::Main:
    case Target::TextBox:
        // Anchored to the table in use, or else to the last block, which is the paragraph in use.
        shape.anchorBlock = inTable() ? m_table : int(m_doc.blocks.size()) - 1;
        m_doc.shapes.append(shape);
        break;
    }
    return true;
}

FloatingShape *DocumentCursor::lastShape()
{
    // Text boxes live in the main shape list, so in a text box the last shape may be the box
    // itself.
    QList<FloatingShape> &list = m_target == Target::Header   ? m_doc.header.shapes
                                 : m_target == Target::Footer ? m_doc.footer.shapes
                                                              : m_doc.shapes;
    return list.isEmpty() ? nullptr : &list.last();
}

void DocumentCursor::enterHeader()
{
    m_target = Target::Header;
}

void DocumentCursor::enterFooter()
{
    m_target = Target::Footer;
}

void DocumentCursor::enterTextBox(const QRectF &rect, bool innerMargins)
{
    FloatingShape box;
    box.rect = rect;
    box.innerMargins = innerMargins;
    // The table position is kept, so after enterMainText typing goes back into the same cell.
    box.anchorBlock = inTable() ? m_table : int(m_doc.blocks.size()) - 1;
    m_doc.shapes.append(box);
    m_textBox = int(m_doc.shapes.size()) - 1;
    m_target = Target::TextBox;
}

void DocumentCursor::enterMainText()
{
    m_target = Target::Main;
}

void DocumentCursor::insertTable(int rows, int columns, const QList<double> &columnWidths)
{
    // A new table always goes into the main text and is never nested: any table in use is left
    // first.
    m_target = Target::Main;
    leaveTable();
    Table t;
    const PageSetup &ps = m_doc.page;
    // Columns without a given width share the text width evenly; with a text width of 468, each of
    // three such columns gets 156.
    const double text = ps.pageSize().width() - ps.leftMargin - ps.rightMargin;
    for (int c = 0; c < columns; ++c)
        t.columnWidths.append(c < columnWidths.size() ? columnWidths[c] : text / qMax(1, columns));
    Paragraph cellParagraph;
    cellParagraph.format = current().format;
    cellParagraph.markFormat = m_format;
    TableCell cell;
    cell.paragraphs.append(cellParagraph);
    TableRow row;
    row.cells = QList<TableCell>(columns, cell);
    // At least one row is made, and every cell starts with one paragraph in the paragraph format
    // in use.
    t.rows = QList<TableRow>(qMax(1, rows), row);
    // The table goes before the paragraph holding the cursor, which stays after it.
    Paragraph &here = std::get<Paragraph>(m_doc.blocks.last());
    // An empty paragraph passes its page break to the table's first row. A paragraph with text is
    // ended first, so its text stays before the table.
    if (here.isEmpty()) {
        const bool pageBreak = here.pageBreakBefore;
        here.pageBreakBefore = false;
        t.rows.first().pageBreakBefore = pageBreak;
        m_doc.blocks.insert(m_doc.blocks.size() - 1, t);
    } else {
        typeParagraph();
        m_doc.blocks.insert(m_doc.blocks.size() - 1, t);
    }
    // The table sits second to last, just before the paragraph that follows it.
    m_table = int(m_doc.blocks.size()) - 2;
    m_row = 0;
    m_column = 0;
}

void DocumentCursor::moveToCell(int row, int column)
{
    Table *t = table();
    if (!t)
        return;
    // Positions out of range are clamped to the table's edges, so row 9 of a three-row table is
    // row 2.
    m_row = qBound(0, row, int(t->rows.size()) - 1);
    m_column = qBound(0, column, int(t->columnWidths.size()) - 1);
}

void DocumentCursor::nextCell()
{
    Table *t = table();
    if (!t)
        return;
    // Moves across and then down. From the last cell it adds a copy of the last row, keeping
    // borders and formats but dropping the text and the page break.
    if (++m_column < t->rows[m_row].cells.size())
        return;
    m_column = 0;
    if (++m_row < t->rows.size())
        return;
    TableRow added = t->rows.last();
    added.pageBreakBefore = false;
    for (TableCell &c : added.cells) {
        Paragraph p;
        p.format = c.paragraphs.first().format;
        p.markFormat = c.paragraphs.first().markFormat;
        c.paragraphs = {p};
    }
    t->rows.append(added);
}

void DocumentCursor::leaveTable()
{
    m_table = -1;
    m_row = m_column = 0;
}

void DocumentCursor::setRowHeight(double atLeast)
{
    if (Table *t = table())
        t->rows[m_row].minHeight = atLeast;
}

void DocumentCursor::setCellBorders(const CellBorders &borders)
{
    if (inTable())
        cell().borders = borders;
}

void DocumentCursor::setRowBorders(bool top, bool bottom, bool outerLeftRight, bool innerVertical, bool on)
{
    Table *t = table();
    if (!t)
        return;
    QList<TableCell> &cells = t->rows[m_row].cells;
    for (int c = 0; c < cells.size(); ++c) {
        CellBorders &b = cells[c].borders;
        if (top)
            b.top = on;
        if (bottom)
            b.bottom = on;
        // A left edge is outer for the first cell and inner for the others, and a right edge is
        // outer for the last cell. With three cells and only innerVertical, cell 0 gets a right
        // border, cell 1 both, and cell 2 a left one.
        if ((c == 0 && outerLeftRight) || (c > 0 && innerVertical))
            b.left = on;
        if ((c == cells.size() - 1 && outerLeftRight) || (c < cells.size() - 1 && innerVertical))
            b.right = on;
    }
}

void DocumentCursor::setCellVerticalAlignment(VerticalAlignment alignment)
{
    if (inTable())
        cell().verticalAlignment = alignment;
}

void DocumentCursor::setColumnWidths(const QList<double> &widths)
{
    // Extra widths are ignored, and columns without a new width keep their old one.
    if (Table *t = table())
        for (int c = 0; c < t->columnWidths.size() && c < widths.size(); ++c)
            t->columnWidths[c] = widths[c];
}

void DocumentCursor::pasteBlocks(const QList<Block> &blocks)
{
    m_target = Target::Main;
    leaveTable();
    if (blocks.isEmpty())
        return;
    // Pasted blocks go in before an empty paragraph, which stays last; a paragraph that holds text
    // is ended first.
    if (!std::get<Paragraph>(m_doc.blocks.last()).isEmpty())
        typeParagraph();
    const int at = int(m_doc.blocks.size()) - 1;
    Paragraph &here = std::get<Paragraph>(m_doc.blocks.last());
    // The empty paragraph's page break moves to the first pasted block, and any breaks the copies
    // carried are cleared.
    const bool pageBreak = here.pageBreakBefore;
    here.pageBreakBefore = false;
    for (int i = 0; i < blocks.size(); ++i) {
        Block copy = blocks[i];
        // Only a break in front of the place pasted into carries, onto the first copy.
        if (auto *p = std::get_if<Paragraph>(&copy))
            p->pageBreakBefore = pageBreak && i == 0;
        else
            for (int r = 0; r < std::get<Table>(copy).rows.size(); ++r)
                std::get<Table>(copy).rows[r].pageBreakBefore = pageBreak && i == 0 && r == 0;
        m_doc.blocks.insert(at + i, copy);
    }
    // Shapes anchored at or after the insert point shift by the number of pasted blocks, so
    // pasting two blocks at 4 moves an anchor of 4 to 6.
    for (FloatingShape &shape : m_doc.shapes)
        if (shape.anchorBlock >= at)
            shape.anchorBlock += int(blocks.size());
}

void DocumentCursor::setMainTextLineSpacing(LineSpacing spacing)
{
    // Reaches paragraphs inside table cells, but not headers, footers or text boxes.
    for (Block &block : m_doc.blocks) {
        if (auto *p = std::get_if<Paragraph>(&block)) {
            p->format.lineSpacing = spacing;
            continue;
        }
        for (TableRow &row : std::get<Table>(block).rows)
            for (TableCell &cell : row.cells)
                for (Paragraph &p : cell.paragraphs)
                    p.format.lineSpacing = spacing;
    }
}
