#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QSet>

#include <memory>

// A font face as embedded in PDF files: a subset holding every glyph the run has needed so far,
// with glyph numbers kept, so one encoded subset serves many files until a new glyph turns up.
struct EmbeddedFace
{
    QByteArray baseFont;     // subset tag + PostScript-like name
    bool cff = false;        // outlines in CFF (OpenType) rather than TrueType
    QByteArray fontFile;     // the subset font, compressed
    QByteArray widths;       // the /W array, for the covered glyphs
    QByteArray toUnicode;    // the ToUnicode CMap stream, compressed
    QByteArray descriptor;   // font descriptor entries, without the font file reference
    bool hasBold = false;    // the face is a bold cut
    bool hasItalic = false;  // the face is slanted
    QHash<quint32, double> advance; // glyph advances in thousandths of the size
};

namespace FontEmbedder {

// The embedding of a face that covers the glyphs given; null when the face cannot be embedded.
std::shared_ptr<const EmbeddedFace> embed(const QRawFont &font, const QSet<quint32> &glyphs);

// True when the face is a slanted cut (an italic asked of an upright face is slanted by the outputs).
bool isItalicFace(const QRawFont &font);

// A key that tells faces apart.
QString faceKey(const QRawFont &font);

} // namespace FontEmbedder
