#pragma once

#include <QColor>
#include <QString>
#include <optional>

// Colours of the appearance settings are stored as text: "&H" and hexadecimal digits, or plain
// decimal digits. Read as a 32-bit value, one below 0x80000000 is laid out 0x00BBGGRR (red in the
// lowest byte); 0x80000000 + n is the desktop's system colour n.
namespace ColourText {

// The 32-bit value of a colour text; nothing when the text is not a number.
std::optional<quint32> value(const QString &text);
// The colour a text names; nothing when it is not a number or names no known system colour.
std::optional<QColor> colour(const QString &text);
// A colour as the picker stores it: decimal digits, red in the lowest byte.
QString decimalText(const QColor &colour);

} // namespace ColourText
