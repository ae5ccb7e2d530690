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
constexpr int DotsPerMeterAt96Dpi = 3780;
// Without a GUI application no font can be measured: an average letter is about half its size.
constexpr double EstimatedEm = 0.55;

// A device at 96 dots per inch, so points convert to pixels as the spreadsheet program counts them.
const QImage &device96()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(DotsPerMeterAt96Dpi);
        i.setDotsPerMeterY(DotsPerMeterAt96Dpi);
        return i;
    }();
    return image;
}
} // namespace

double ColumnFit::textPixels(const QString &line, const CellFormat &format)
{
    const QString name = format.fontName.value_or(defaultFontName());
    const double size = format.fontSize.value_or(DefaultFontSize);
    const bool bold = format.bold.value_or(false);
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return line.size() * size * EstimatedEm * 96.0 / 72.0 * (bold ? 1.1 : 1.0);

    const QString key = name + QLatin1Char('|') + QString::number(size) + (bold ? QStringLiteral("|b") : QString());
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        QFont font(name);
        font.setPointSizeF(size);
        font.setBold(bold);
        it = m_metrics.insert(key, QFontMetricsF(font, &device96()));
    }
    return it->horizontalAdvance(line);
}

double ColumnFit::width(const QString &text, const CellFormat &format)
{
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, textPixels(line, format));
    const double characters = (widest + PaddingPixels) / DigitPixels;
    return std::min(MaxWidth, std::ceil(characters * 100.0) / 100.0);
}
