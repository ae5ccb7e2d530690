/*
 * Turns a cell's text into a column width in the spreadsheet's characters. width() splits the text
 * into lines and takes the widest one measured by textPixels(), adds padding and divides by the
 * digit width. textPixels() gets its metrics from font(), which keeps one measured font per name,
 * size and boldness and also remembers the last font used. Without a GUI application, widths are
 * estimated from the font size alone.
 */
#include "ColumnFit.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {
constexpr double DigitPixels = 7.0;
// Room for the cell's inner margins and for fonts that render a little wider elsewhere.
constexpr double PaddingPixels = 6.0;
// 96 dots per inch divided by 0.0254 metres per inch is about 3779.5, rounded to whole dots.
constexpr int DotsPerMeterAt96Dpi = 3780;
// Without a GUI application no font can be measured: an average letter is about half its size.
constexpr double EstimatedEm = 0.55;

// A device at 96 dots per inch, so points convert to pixels as the spreadsheet program counts them.
const QImage &device96()
{
    // Built once on first use and shared as the paint device of every metrics object, so each
    // measures at 96 dots per inch.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(DotsPerMeterAt96Dpi);
        i.setDotsPerMeterY(DotsPerMeterAt96Dpi);
        return i;
    }();
    return image;
}
} // namespace

// Fonts are owned by shared pointers in m_fonts, so m_last stays valid when the hash grows; a
// missing key yields a null pointer, so each font is built once.
ColumnFit::Font &ColumnFit::font(const CellFormat &format)
{
    const double size = format.fontSize.value_or(DefaultFontSize);
    const bool bold = format.bold.value_or(false);
    const QString resolved = format.fontName ? *format.fontName : defaultFontName();
    if (m_last && resolved == m_lastName && size == m_lastSize && bold == m_lastBold)
        return *m_last;
    const QString key = resolved + QLatin1Char('|') + QString::number(size) + (bold ? QStringLiteral("|b") : QString());
    std::shared_ptr<Font> &known = m_fonts[key];
    if (!known) {
        QFont qfont(resolved);
        qfont.setPointSizeF(size);
        qfont.setBold(bold);
        known = std::make_shared<Font>(QFontMetricsF(qfont, &device96()));
    }
    m_lastName = resolved;
    m_lastSize = size;
    m_lastBold = bold;
    m_last = known.get();
    return *m_last;
}

double ColumnFit::textPixels(const QString &line, const CellFormat &format)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const double size = format.fontSize.value_or(DefaultFontSize);
        const bool bold = format.bold.value_or(false);
        // Example: ten letters at 11 points give 10 * 11 * 0.55 * 96 / 72 = 80.67 pixels, and
        // 88.73 in bold.
        return line.size() * size * EstimatedEm * 96.0 / 72.0 * (bold ? 1.1 : 1.0);
    }
    Font &measure = font(format);
    double pixels = 0;
    for (const QChar letter : line) {
        const char16_t code = letter.unicode();
        // One letter at or above the limit means the whole line is measured with shaping, and
        // nothing is cached.
        if (code >= SimpleLetters)
            return measure.metrics.horizontalAdvance(line);
        // -1 marks a letter not yet measured; once measured, its advance is reused by every later
        // line in this font.
        double &advance = measure.advances[code];
        if (advance < 0)
            advance = measure.metrics.horizontalAdvance(letter);
        pixels += advance;
    }
    return pixels;
}

double ColumnFit::width(const QString &text, const CellFormat &format)
{
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, textPixels(line, format));
    // Example: a widest line of 80 pixels gives (80 + 6) / 7 = 12.2857, rounded up to 12.29
    // characters, and never more than 255.
    const double characters = (widest + PaddingPixels) / DigitPixels;
    return std::min(MaxWidth, std::ceil(characters * 100.0) / 100.0);
}
