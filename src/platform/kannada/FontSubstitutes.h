#pragma once

#include <QByteArray>

// The Windows font names the layouts and windows ask for ("Times New Roman", "Book Antiqua",
// "Calibri", ...) resolve through a fontconfig file shipped with the program to metric-compatible
// Debian fonts. The program adds that file to fontconfig's configuration at start.
namespace FontSubstitutes {

// The shipped configuration text.
QByteArray configText();

// Adds the shipped rules to fontconfig's current configuration (the system's own stays in force).
// Call before the QApplication is created, so that every font Qt resolves sees them. Returns false
// when fontconfig refused the rules.
bool install();

} // namespace FontSubstitutes
