#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The installation's own texts of one certificate layout, read from an INI file under the data
// folder's config/: English texts as typed ([English]), Kannada texts as hexadecimal glyph codes
// of the legacy Kannada fonts ([Kannada]). Every key is needed; a run refuses to start without one.
class CertificateTexts
{
public:
    // certificate names the layout in the messages ("standard certificate"); the English texts
    // may have a section of another name.
    CertificateTexts(QString certificate, QStringList englishKeys, QStringList kannadaKeys,
                     QString englishSection = QStringLiteral("English"));

    // Reads the file; false with *message naming the file or the first missing or unreadable text.
    bool load(const QString &path, QString *message);

    QString english(const QString &key) const { return m_english.value(key); }
    QString kannada(const QString &key) const { return m_kannada.value(key); }

private:
    QString m_certificate;
    QStringList m_englishKeys;
    QStringList m_kannadaKeys;
    QString m_englishSection;
    QHash<QString, QString> m_english;
    QHash<QString, QString> m_kannada;
};
