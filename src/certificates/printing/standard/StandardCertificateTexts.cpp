#include "StandardCertificateTexts.h"

#include "platform/files/IniFile.h"
#include "platform/kannada/KannadaText.h"

#include <QFileInfo>

QString StandardCertificateTexts::fileName()
{
    return QStringLiteral("standard-certificate.ini");
}

const QStringList &StandardCertificateTexts::englishKeys()
{
    static const QStringList keys{QStringLiteral("InstitutionName"), QStringLiteral("CampusLine"),
                                  QStringLiteral("PostalCode"), QStringLiteral("State"), QStringLiteral("Country")};
    return keys;
}

const QStringList &StandardCertificateTexts::kannadaKeys()
{
    static const QStringList keys{
        QStringLiteral("CertifyingSentence"), QStringLiteral("ThisPerson"),      QStringLiteral("WithRegisterNumber"),
        QStringLiteral("ExamHeldInYear"),     QStringLiteral("ExaminedInYear"),  QStringLiteral("MPhil"),
        QStringLiteral("PhD"),                QStringLiteral("PassedInClass"),   QStringLiteral("QualifiedForDegree"),
        QStringLiteral("DateWord"),           QStringLiteral("HeldOn"),          QStringLiteral("AtConvocation"),
        QStringLiteral("AdmittedToDegree"),   QStringLiteral("SealSentence"),    QStringLiteral("DateLabel"),
        QStringLiteral("CampusLine"),         QStringLiteral("State"),           QStringLiteral("Country")};
    return keys;
}

bool StandardCertificateTexts::load(const QString &path, QString *message)
{
    m_english.clear();
    m_kannada.clear();
    const QString shown = QStringLiteral("config/") + QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        *message = QStringLiteral("The standard certificate cannot be printed: the file %1 with the "
                                  "institution's texts is missing from the data folder.")
                       .arg(shown);
        return false;
    }
    const IniFile ini(path);
    const auto missing = [&](const QString &section, const QString &key, const QString &why) {
        *message = QStringLiteral("The standard certificate cannot be printed: the text %1 in section [%2] of %3 %4.")
                       .arg(key, section, shown, why);
        return false;
    };
    for (const QString &key : englishKeys()) {
        const QString text = ini.value(QStringLiteral("English"), key);
        if (text.trimmed().isEmpty())
            return missing(QStringLiteral("English"), key, QStringLiteral("is not set"));
        m_english.insert(key, text);
    }
    for (const QString &key : kannadaKeys()) {
        const QString hex = ini.value(QStringLiteral("Kannada"), key);
        if (hex.trimmed().isEmpty())
            return missing(QStringLiteral("Kannada"), key, QStringLiteral("is not set"));
        const std::optional<QString> glyphs = KannadaText::fromHex(hex);
        if (!glyphs || glyphs->trimmed().isEmpty())
            return missing(QStringLiteral("Kannada"), key, QStringLiteral("is not a list of hexadecimal bytes"));
        m_kannada.insert(key, *glyphs);
    }
    return true;
}
