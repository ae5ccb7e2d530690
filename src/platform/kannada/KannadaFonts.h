#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

// The legacy Kannada fonts are not free to ship: the site puts their files into the data folder's
// "fonts" folder and the program loads them at start.
namespace KannadaFonts {

inline constexpr char nudi[] = "Nudi 01 e";
inline constexpr char brh[] = "BRH Kannada";
// The size at which the windows show Kannada fields.
inline constexpr int fieldPointSize = 13;

// The families every installation needs.
QStringList requiredFamilies();

// Loads every font file (.ttf, .otf, .ttc, any case) of the folder, giving fonts made for
// windows-1252 keyboards the byte code points 0x80..0x9F (FontCodePage); returns the families
// added. Needs a QGuiApplication.
QStringList loadFolder(const QString &folder);
// Loads the "fonts" folder (the shared folder's when one is set); nothing, with the message, while
// the shared folder is gone.
std::optional<QStringList> loadFromDataFolder(QString &missing);

// True when the family can be drawn (compared without regard to case).
bool isInstalled(const QString &family);
// The required families that are not installed.
QStringList missingFamilies();
// The warning that names the missing families and where their files go; empty when none is missing.
QString missingFontsWarning(const QStringList &missing);
// The message of a run that cannot print Kannada text without the family.
QString missingFontMessage(const QString &family);

// The font a Kannada field or cell is shown in.
QFont fieldFont(const QString &family);

// Glyph codes as the font draws them, one character for one. A font loaded from the fonts folder
// has every byte's glyph also at U+F000 + byte, which text engines draw whatever the byte (they
// drop DEL, the C1 codes and the soft hyphen): bytes 0x20..0xFF go there. Otherwise, legacy fonts
// built for windows-1252 keyboards keep the glyphs of bytes 0x80..0x9F at that code page's code
// points (0x80 at U+20AC): such bytes go there when the font lacks the byte's own code point.
// Other fonts get the text unchanged.
QString drawableText(const QString &glyphs, const QFont &font);

} // namespace KannadaFonts
