#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Kannada texts are glyph codes of the legacy 8-bit Kannada fonts: one character per byte, the
// character's code point equal to the byte (U+0000..U+00FF). They are stored, compared and typed
// unchanged; every 8-bit boundary (dBASE, "|" files, the online database, documents) converts
// them byte for code point, while English text goes through the file's code page.
namespace KannadaText {

// The code page of 8-bit English text when a file names none.
inline constexpr char defaultCodePage[] = "windows-1252";

// Columns whose name ends in "KAN" (any case) hold Kannada glyph codes.
bool isKannadaColumn(QStringView column);

// True when every character is a glyph code (code point <= 0xFF).
bool isGlyphText(QStringView text);

// One character per byte.
QString fromBytes(QByteArrayView bytes);
// One byte per character; nothing when a character is not a glyph code.
std::optional<QByteArray> toBytes(QStringView text);

// Glyph codes written as hexadecimal bytes ("BA C9 B8", blanks optional between bytes), as the
// configuration files hold fixed Kannada wording; nothing when the text is not such a list.
std::optional<QString> fromHex(QStringView hex);
QString toHex(QStringView text);

// A field read from an 8-bit source: Kannada columns byte for code point, others decoded with the
// code page. An unknown code page decodes as windows-1252.
QString decodeField(QStringView column, QByteArrayView raw, const QByteArray &codePage = defaultCodePage);
// A field written to an 8-bit target; nothing when the text cannot be written in 8 bits.
std::optional<QByteArray> encodeField(QStringView column, QStringView text,
                                      const QByteArray &codePage = defaultCodePage);

} // namespace KannadaText
