#pragma once

#include "platform/workbook/CellFormat.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <memory>

// Column widths from cell texts, since the file library has no fit to contents. A width is in the
// spreadsheet's characters: widths of the digit "0" in the workbook's default font (Calibri 11,
// 7 pixels at 96 dots per inch). Texts are measured with the cell's font as this machine resolves it.
class ColumnFit
{
public:
    static constexpr double DefaultFontSize = 11.0;
    static QString defaultFontName() { return QStringLiteral("Calibri"); }
    static constexpr double MaxWidth = 255.0;

    // The width that shows text in full (its widest line) in a cell of this format.
    double width(const QString &text, const CellFormat &format);
    // Pixels at 96 dots per inch of one line of text.
    double textPixels(const QString &line, const CellFormat &format);

private:
    // Letters below this code need no shaping: a line of them is as wide as its letters together
    // (kerning, which only narrows, left out), which spares shaping every cell of a long sheet.
    static constexpr int SimpleLetters = 0x250;

    struct Font
    {
        explicit Font(const QFontMetricsF &m) : metrics(m) { advances.fill(-1); }
        QFontMetricsF metrics;
        std::array<double, SimpleLetters> advances;
    };
    Font &font(const CellFormat &format);

    QHash<QString, std::shared_ptr<Font>> m_fonts;
    // The font of the cell before: most cells of a column share it.
    QString m_lastName;
    double m_lastSize = 0;
    bool m_lastBold = false;
    Font *m_last = nullptr;
};
