#pragma once

#include "platform/workbook/CellFormat.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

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
    QHash<QString, QFontMetricsF> m_metrics;
};
