#pragma once

#include <QByteArray>

// Legacy 8-bit fonts made for windows-1252 keyboards keep the glyphs of bytes 0x80..0x9F at that
// code page's code points (byte 0x80 at U+20AC, 0x99 at U+2122). Kannada texts hold the bytes
// themselves (U+0080..U+009F), so the loader gives such a font's character map these code points
// too, pointing at the same glyphs, and every byte 0x20..0xFF a private-use copy (see below). Fonts that already map them, symbol fonts and font
// collections come back unchanged, as does anything that cannot be read as a font.
namespace FontCodePage {

// Each byte's glyph is also given the code point privateUseBase + byte, where text engines draw
// it whatever the byte (they leave out DEL, the C1 codes and the soft hyphen).
inline constexpr quint32 privateUseBase = 0xF000;

QByteArray addByteCodePoints(const QByteArray &fontData);

// The checksum a font file's table directory records for a table (zero-padded to 4 bytes).
quint32 tableChecksum(const QByteArray &table);

} // namespace FontCodePage
