/*
 * Loads, checks and draws the legacy Kannada fonts. loadFolder passes each font file through
 * FontCodePage::addByteCodePoints before registering it with Qt's application font database, so
 * isInstalled, missingFamilies and drawableText all see the added code points. The warning texts
 * send the user to the data folder's "fonts" folder. drawableText asks QRawFont which code points
 * the resolved font really covers, and picks per character.
 */
#include "platform/kannada/KannadaFonts.h"

#include "platform/files/DataFolder.h"
#include "platform/kannada/FontCodePage.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QStringDecoder>

namespace KannadaFonts {

QStringList requiredFamilies()
{
    return {QString::fromLatin1(nudi), QString::fromLatin1(brh)};
}

QStringList loadFolder(const QString &folder)
{
    QStringList added;
    const QDir dir(folder);
    // Sorting by name, ignoring case, makes the load order the same on every run.
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                                            QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        QFile font(dir.filePath(file));
        // A file that cannot be opened is not reported here; a required family it held then shows
        // up as missing.
        if (!font.open(QIODevice::ReadOnly))
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(FontCodePage::addByteCodePoints(font.readAll()));
        // A negative id means Qt rejected the data; one collection file can add several families
        // under a single id.
        if (id >= 0)
            added += QFontDatabase::applicationFontFamilies(id);
    }
    return added;
}

std::optional<QStringList> loadFromDataFolder(QString &missing)
{
    const std::optional<QString> folder = DataFolder::shared(QStringLiteral("fonts"), missing);
    if (!folder)
        return std::nullopt;
    return loadFolder(*folder);
}

bool isInstalled(const QString &family)
{
    // The whole database is consulted on each call, so system fonts count as well as those loaded
    // from the folder.
    const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

QStringList missingFamilies()
{
    QStringList missing;
    for (const QString &family : requiredFamilies()) {
        if (!isInstalled(family))
            missing += family;
    }
    return missing;
}

QString missingFontsWarning(const QStringList &missing)
{
    if (missing.isEmpty())
        return {};
    QStringList quoted;
    for (const QString &family : missing)
        quoted += QLatin1Char('"') + family + QLatin1Char('"');
    // With one family the text reads: The Kannada font "BRH Kannada" is not installed; with two it
    // reads: fonts "Nudi 01 e" and "BRH Kannada" are, and asks for the font files.
    const bool one = missing.size() == 1;
    return QStringLiteral("The Kannada %1 %2 %3 not installed, so Kannada text cannot be shown or printed "
                          "correctly.\nPut the font %4 into the folder \"%5\" and start DQX again.")
        .arg(one ? QStringLiteral("font") : QStringLiteral("fonts"), quoted.join(QStringLiteral(" and ")),
             one ? QStringLiteral("is") : QStringLiteral("are"), one ? QStringLiteral("file") : QStringLiteral("files"),
             DataFolder::shownPath(QStringLiteral("fonts")));
}

QString missingFontMessage(const QString &family)
{
    return QStringLiteral("The Kannada font \"%1\" is not installed. Put its font file into the folder \"%2\" "
                          "and start DQX again.")
        .arg(family, DataFolder::shownPath(QStringLiteral("fonts")));
}

QFont fieldFont(const QString &family)
{
    QFont font(family, fieldPointSize);
    // No substitution of a look-alike: a missing Kannada font must be noticed, not hidden.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QString drawableText(const QString &glyphs, const QFont &font)
{
    // QRawFont resolves the font as QFont would draw it; an invalid one gives nothing to query, so
    // the text is returned unchanged.
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return glyphs;
    QString out = glyphs;
    QStringDecoder cp1252("windows-1252");
    // Trace for byte 0x80: a folder-loaded font supports U+F080, so that is used. A font without
    // the copy and without U+0080 but with U+20AC gets U+20AC through the windows-1252 decoder.
    for (QChar &c : out) {
        const char16_t code = c.unicode();
        // Bytes below 0x20 never get the private-use copy.
        if (code >= 0x20 && code <= 0xFF) {
            const QChar copy(char16_t(FontCodePage::privateUseBase + code));
            if (raw.supportsCharacter(copy)) {
                c = copy;
                continue;
            }
        }
        if (code < 0x80 || code > 0x9F || raw.supportsCharacter(c))
            continue;
        const char byte = static_cast<char>(code);
        const QString mapped = cp1252.decode(QByteArrayView(&byte, 1));
        // The decoded character is used only when it lies above 0xFF and the font has it;
        // otherwise the byte stays as it was.
        if (mapped.size() == 1 && mapped.at(0).unicode() > 0xFF && raw.supportsCharacter(mapped.at(0)))
            c = mapped.at(0);
    }
    return out;
}

} // namespace KannadaFonts
