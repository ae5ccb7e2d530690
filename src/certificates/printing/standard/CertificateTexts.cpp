/*
 * Loads one layout's required texts from an INI file into two maps, one for English and one for
 * decoded Kannada glyphs. load checks the keys in list order and stops at the first key that is
 * blank or cannot be decoded. english and kannada then read the maps, and give an empty string for
 * an unknown key.
 */
#include "CertificateTexts.h"

#include "platform/files/IniFile.h"
#include "platform/kannada/KannadaText.h"

#include <QFileInfo>

CertificateTexts::CertificateTexts(QString certificate, QStringList englishKeys, QStringList kannadaKeys,
                                   QString englishSection)
    : m_certificate(std::move(certificate))
    , m_englishKeys(std::move(englishKeys))
    , m_kannadaKeys(std::move(kannadaKeys))
    , m_englishSection(std::move(englishSection))
{
}

bool CertificateTexts::load(const QString &path, QString *message)
{
    // The maps are cleared first, so a failed load keeps only the texts read before the failing
    // key.
    m_english.clear();
    m_kannada.clear();
    // Messages show the file as config/<name>, whatever folder the path actually points into.
    const QString shown = QStringLiteral("config/") + QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        *message = QStringLiteral("The %1 cannot be printed: the file %2 with the institution's texts is missing "
                                  "from the data folder.")
                       .arg(m_certificate, shown);
        return false;
    }
    const IniFile ini(path);
    // Sets the message and returns false, so each failed check ends load in one return.
    const auto missing = [&](const QString &section, const QString &key, const QString &why) {
        *message = QStringLiteral("The %1 cannot be printed: the text %2 in section [%3] of %4 %5.")
                       .arg(m_certificate, key, section, shown, why);
        return false;
    };
    for (const QString &key : std::as_const(m_englishKeys)) {
        const QString text = ini.value(m_englishSection, key);
        // A value that is only whitespace counts as not set; a set value is stored untrimmed.
        if (text.trimmed().isEmpty())
            return missing(m_englishSection, key, QStringLiteral("is not set"));
        m_english.insert(key, text);
    }
    for (const QString &key : std::as_const(m_kannadaKeys)) {
        const QString hex = ini.value(QStringLiteral("Kannada"), key);
        if (hex.trimmed().isEmpty())
            return missing(QStringLiteral("Kannada"), key, QStringLiteral("is not set"));
        // The text is refused both when the hex cannot be decoded and when it decodes to nothing
        // but whitespace.
        const std::optional<QString> glyphs = KannadaText::fromHex(hex);
        if (!glyphs || glyphs->trimmed().isEmpty())
            return missing(QStringLiteral("Kannada"), key, QStringLiteral("is not a list of hexadecimal bytes"));
        m_kannada.insert(key, *glyphs);
    }
    return true;
}
