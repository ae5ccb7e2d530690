/*
 * Implements the document model's helpers: reading a hexadecimal colour text as a colour number,
 * giving the paper size in points, flattening a paragraph to plain text, collecting every font
 * name used across blocks, table cells, header, footer and shapes, and cutting a document's tail
 * into a document of its own. The functions share no state, and each reads only the object it is
 * called on.
 */
#include "DocumentModel.h"

quint32 colorNumberFromHexText(const QString &text)
{
    QString digits = text.trimmed();
    // A leading "&H" and a trailing "&" are stripped, so "&H00675825&" is read as the hexadecimal
    // number 0x675825.
    if (digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.endsWith(QLatin1Char('&')))
        digits.chop(1);
    // Text that isn't valid hexadecimal parses to 0, which colorFromNumber shows as black.
    return digits.toUInt(nullptr, 16);
}

QSizeF PageSetup::pageSize() const
{
    // Portrait width and height of A4 and A3 in points; landscape swaps the two.
    const QSizeF portrait = paper == PaperSize::A4 ? QSizeF(595.28, 841.89) : QSizeF(841.89, 1190.55);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

QString Paragraph::text() const
{
    QString out;
    for (const Run &r : runs) {
        switch (r.kind) {
        case RunKind::Text: out += r.text; break;
        case RunKind::PageNumber:
        case RunKind::PageCount: out += QLatin1Char('#'); break;
        case RunKind::Picture: out += QChar(0xFFFC); break;
        }
    }
    return out;
}

bool Story::isEmpty() const
{
    for (const Paragraph &p : paragraphs)
        if (!p.isEmpty())
            return false;
    // A story whose paragraphs are all empty still counts as non-empty while it holds shapes.
    return shapes.isEmpty();
}

namespace {
void addNames(QStringList &names, const QList<Paragraph> &paragraphs)
{
    for (const Paragraph &p : paragraphs) {
        for (const Run &r : p.runs)
            if (!names.contains(r.format.fontName))
                names.append(r.format.fontName);
        // The mark's font is collected too, because an empty paragraph takes its height from its
        // mark.
        if (!names.contains(p.markFormat.fontName))
            names.append(p.markFormat.fontName);
    }
}
} // namespace

QStringList Document::fontNames() const
{
    QStringList names;
    for (const Block &b : blocks) {
        if (const auto *p = std::get_if<Paragraph>(&b))
            addNames(names, {*p});
        else
            for (const TableRow &row : std::get<Table>(b).rows)
                for (const TableCell &c : row.cells)
                    addNames(names, c.paragraphs);
    }
    addNames(names, header.paragraphs);
    addNames(names, footer.paragraphs);
    for (const FloatingShape &s : shapes)
        addNames(names, s.text);
    return names;
}

Document Document::partFrom(int first) const
{
    Document part;
    part.page = page;
    part.header = header;
    part.footer = footer;
    part.blocks = blocks.mid(first);
    if (!part.blocks.isEmpty()) {
        // Only the part's first paragraph, or the first row of its first table, loses its page
        // break; later breaks stay.
        if (auto *p = std::get_if<Paragraph>(&part.blocks.first()))
            p->pageBreakBefore = false;
        else if (Table &t = std::get<Table>(part.blocks.first()); !t.rows.isEmpty())
            t.rows.first().pageBreakBefore = false;
    }
    // Each shape is taken by value, so its copy can be re-anchored and moved into the part.
    for (FloatingShape shape : shapes)
        if (shape.anchorBlock >= first) {
            shape.anchorBlock -= first;
            part.shapes.append(std::move(shape));
        }
    return part;
}
