#pragma once

#include "platform/docs/DocumentModel.h"

#include <QFont>

// Font names as the layouts give them (Windows names) resolve through fontconfig, which the
// project's configuration maps to metric-compatible fonts; the Kannada fonts are loaded from the
// data folder at start (KannadaFonts). A document whose font resolves to nothing close is refused
// before any output.
namespace DocumentFonts {

// True when the name is an installed family or one the font configuration maps to a font.
bool resolves(const QString &fontName);

// The first font of the document that does not resolve, or an empty text.
QString firstMissingFont(const Document &document);

// The message a run shows when it refuses a document for a missing font.
QString missingFontMessage(const QString &fontName);

// True when every font of the document resolves; else false with *error naming the font.
bool checkFonts(const Document &document, QString *error = nullptr);

// The font the layout uses for a character format, sized in points.
QFont font(const CharFormat &format);

} // namespace DocumentFonts
