#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// Prints a text report on a page device (printer or PDF): A4 portrait, half-inch margins, one
// monospace font sized so the report's widest line fills the printable width, a new page at
// each form feed and wherever a page is full.
class TextPages
{
public:
    // The report's lines page by page as the form feeds divide them (line ends CR LF or LF).
    static QList<QStringList> split(const QString &text);
    // The pages again, each cut where more than linesPerPage lines would not fit.
    static QList<QStringList> fit(const QList<QStringList> &pages, int linesPerPage);
    // Characters the font must fit across the page: the widest line, at least 80.
    static int columns(const QList<QStringList> &pages);

    // Sets up the device's page and paints the pages; false with the reason when it fails.
    static bool print(QPagedPaintDevice &device, const QString &text, QString *error = nullptr);
    // The monospace family the pages use.
    static QFont baseFont();
};
