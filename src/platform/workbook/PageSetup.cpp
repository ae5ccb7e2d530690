/*
 * Builds the header or footer text for the file, trims it to the file's length limit and escapes
 * ampersands in plain text.
 */
#include "PageSetup.h"

QString HeaderFooter::code() const
{
    QString text;
    if (!left.isEmpty())
        text += QStringLiteral("&L") + left;
    if (!centre.isEmpty())
        text += QStringLiteral("&C") + centre;
    if (!right.isEmpty())
        text += QStringLiteral("&R") + right;
    return text;
}

void HeaderFooter::cutToLimit()
{
    // The overrun is worked out again on each pass, because clearing a section also drops its
    // two-letter tag.
    for (QString *section : {&right, &centre, &left}) {
        const qsizetype over = code().size() - MaxLength;
        if (over <= 0)
            return;
        if (section->size() <= over) {
            section->clear(); // its "&C" (or "&L", "&R") goes with it
            continue;
        }
        section->chop(over);
        qsizetype ampersands = 0;
        // An odd count of trailing '&' means the cut split a code, so one more is dropped.
        // Example: "x&&&" keeps its last '&' alone and loses it.
        while (ampersands < section->size() && section->at(section->size() - 1 - ampersands) == QLatin1Char('&'))
            ++ampersands;
        if (ampersands % 2 == 1)
            section->chop(1);
        return;
    }
}

QString HeaderFooter::literal(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
