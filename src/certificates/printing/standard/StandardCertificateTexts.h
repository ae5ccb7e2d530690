#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The institution's own texts of the standard certificate, read from the data folder's
// config/standard-certificate.ini: English texts as typed, Kannada texts as hexadecimal glyph
// codes of the legacy Kannada fonts. Every key is needed; a run refuses to start without one.
class StandardCertificateTexts
{
public:
    // The file's name under the data folder's config/.
    static QString fileName();
    // Keys of the [English] section, then of the [Kannada] section, in the order documented.
    static const QStringList &englishKeys();
    static const QStringList &kannadaKeys();

    // Reads the file; false with *message naming the file or the first missing or unreadable text.
    bool load(const QString &path, QString *message);

    // A text by key ("InstitutionName", "SealSentence"...); Kannada ones as glyph codes.
    QString english(const QString &key) const { return m_english.value(key); }
    QString kannada(const QString &key) const { return m_kannada.value(key); }

private:
    QHash<QString, QString> m_english;
    QHash<QString, QString> m_kannada;
};
