/*
 * Turns report text into printed pages. split normalises line ends and divides at form feeds, fit
 * cuts each page into chunks of the computed line count, and columns finds the widest line. print
 * sets an A4 layout and sizes the monospace font from a 100-point measurement so that width fills
 * the printable area. It then paints each chunk from the top down. The font size is taken from the
 * form pages before fitting, so it does not depend on how they are cut.
 */
#include "TextPages.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

QList<QStringList> TextPages::split(const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Dropping one trailing newline keeps the report's final CR LF from producing an empty last
    // line.
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);

    // Starting with one empty page means empty text still gives one page, and lines before any
    // form feed land on it.
    QList<QStringList> pages{QStringList()};
    bool pageBroken = false;
    const QStringList lines = normal.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Example: "a\fb" puts a on this page and b at the top of the next. "rule\f" keeps the
        // rule here and skips the empty tail, and the break takes effect only when a further line
        // arrives, so a final form feed adds no blank page.
        const QStringList parts = line.split(QChar(12));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                pageBroken = true;
            // A form feed at a line's end breaks the page without leaving an empty line behind.
            if (i > 0 && parts.at(i).isEmpty() && i == parts.size() - 1)
                continue;
            if (pageBroken) {
                pages.append(QStringList());
                pageBroken = false;
            }
            pages.last().append(parts.at(i));
        }
    }
    return pages;
}

QList<QStringList> TextPages::fit(const QList<QStringList> &pages, int linesPerPage)
{
    QList<QStringList> result;
    // A zero or negative count would stop the loop below from advancing.
    const int step = std::max(1, linesPerPage);
    for (const QStringList &page : pages) {
        // An empty form page is kept as a blank printed page; the loop adds nothing for it.
        if (page.isEmpty())
            result.append(page);
        for (qsizetype from = 0; from < page.size(); from += step)
            result.append(page.mid(from, step));
    }
    return result;
}

int TextPages::columns(const QList<QStringList> &pages)
{
    // The floor of 80 keeps short reports at 80-column size instead of enlarging the font.
    qsizetype widest = 80;
    for (const QStringList &page : pages)
        for (const QString &line : page)
            widest = std::max(widest, line.size());
    return int(widest);
}

QFont TextPages::baseFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}

bool TextPages::print(QPagedPaintDevice &device, const QString &text, QString *error)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5),
                             QPageLayout::Inch);
    if (!device.setPageLayout(layout)) {
        if (error)
            *error = QStringLiteral("The printer does not accept A4 paper with half-inch margins");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("The printer could not be opened");
        return false;
    }

    const QList<QStringList> formPages = split(text);
    const QRectF area = layout.paintRectPixels(device.logicalDpiX()).toRectF();
    const QRectF paintArea(0, 0, area.width(), area.height());

    // Size the font so that the widest line fills the printable width.
    QFont font = baseFont();
    font.setPointSizeF(100);
    // The width of one character at 100 points, averaged over 100 "M"s; in a fixed-pitch font
    // every character shares it.
    const qreal advanceAt100 = QFontMetricsF(font, &device).horizontalAdvance(QString(100, QLatin1Char('M'))) / 100.0;
    const int widest = columns(formPages);
    // Advance scales with point size. Example: 60 units a character at 100 points, a printable
    // width of 4800 and 80 columns give 100 * 4800 / (60 * 80) = 100 points.
    font.setPointSizeF(100.0 * paintArea.width() / (advanceAt100 * widest));
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = metrics.lineSpacing();
    // At least one line a page, even if a line is taller than the area, so fit always advances.
    const int linesPerPage = std::max(1, int(std::floor(paintArea.height() / lineHeight)));

    const QList<QStringList> pages = fit(formPages, linesPerPage);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The painter begins on the first page, so newPage is only asked for between pages.
        if (p > 0 && !device.newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("The printer refused a new page");
            return false;
        }
        // The first baseline sits one ascent down, so the top line's glyphs start at the area's
        // top edge.
        qreal baseline = metrics.ascent();
        for (const QString &line : pages.at(p)) {
            painter.drawText(QPointF(0, baseline), line);
            baseline += lineHeight;
        }
    }
    return painter.end();
}
