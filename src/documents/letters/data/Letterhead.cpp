/*
 * Reads the letterhead texts from the data folder's config file and types them into the page
 * header. load must succeed before type is used. checkFont is static and separate, so callers run
 * it after load to refuse a run whose Kannada font is missing.
 */
#include "Letterhead.h"

#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/files/DataFolder.h"
#include "platform/files/IniFile.h"
#include "platform/kannada/KannadaText.h"

#include <QDir>
#include <QFileInfo>

bool Letterhead::load(const QString &dataFolder, QString *message)
{
    const QString config = QDir(dataFolder).filePath(QStringLiteral("config"));
    // The config file is matched regardless of letter case, and an empty result is treated as not
    // found.
    const QString path = DataFolder::findNoCase(config, fileName());
    const QString shown = QStringLiteral("config/") + fileName();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        *message = QStringLiteral("The letters cannot be made: the file %1 with the letterhead is missing from the "
                                  "data folder.")
                       .arg(shown);
        return false;
    }
    const IniFile ini(path);
    const QString section = QStringLiteral("Letterhead");
    // Sets the message and returns false, so each failed check below ends load with a single
    // return.
    const auto missing = [&](const QString &key, const QString &why) {
        *message = QStringLiteral("The letters cannot be made: the text %1 in section [%2] of %3 %4.")
                       .arg(key, section, shown, why);
        return false;
    };
    const std::optional<QString> kannada = KannadaText::fromHex(ini.value(section, QStringLiteral("KannadaName")));
    if (!kannada || kannada->trimmed().isEmpty())
        return missing(QStringLiteral("KannadaName"), QStringLiteral("is not a list of hexadecimal bytes"));
    // Texts are stored as they pass their checks, so a failed load can leave the texts read before
    // the failing key in place.
    m_kannadaName = *kannada;
    const struct
    {
        const char *key;
        QString *text;
    } texts[] = {{"Name", &m_name}, {"Address", &m_address}, {"ReferencePrefix", &m_referencePrefix}};
    // The keys are checked in the table's order, and the first blank one is the one reported.
    for (const auto &t : texts) {
        *t.text = ini.value(section, QLatin1String(t.key));
        if (t.text->trimmed().isEmpty())
            return missing(QLatin1String(t.key), QStringLiteral("is not set"));
    }
    // The logo is optional: when no file matches, the path is empty and type skips the picture.
    m_logo = DataFolder::findNoCase(dataFolder, QStringLiteral("ms.jpg"));
    return true;
}

bool Letterhead::checkFont(QString *message)
{
    if (DocumentFonts::resolves(kannadaFont()))
        return true;
    *message = DocumentFonts::missingFontMessage(kannadaFont());
    return false;
}

void Letterhead::type(DocumentCursor &cursor) const
{
    cursor.enterHeader();
    cursor.setAlignment(Alignment::Center);
    cursor.setFontName(kannadaFont());
    cursor.setFontSize(21);
    cursor.setBold(true);
    cursor.typeText(m_kannadaName);
    // The path is checked again when typing, so a logo removed after load is skipped rather than
    // inserted.
    if (!m_logo.isEmpty() && QFileInfo(m_logo).isFile())
        cursor.insertInlinePicture(m_logo);
    cursor.setFontName(QStringLiteral("Times New Roman"));
    cursor.setFontSize(16);
    // The upper-cased name follows the Kannada name and the logo on the same line, after a space.
    cursor.typeText(QLatin1Char(' ') + m_name.toUpper());
    cursor.typeParagraph();
    cursor.setFontSize(12);
    cursor.setFontName(QStringLiteral("Times New Roman"));
    cursor.typeText(m_address);
}
