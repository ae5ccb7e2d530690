/*
 * Supplies the standard certificate's text set: its name, its ini file name and the key lists of
 * the English and Kannada sections. Each list is a function-local static, built once on first call
 * and returned by reference, so the constructor can hand both lists to CertificateTexts without
 * copying them.
 */
#include "StandardCertificateTexts.h"

StandardCertificateTexts::StandardCertificateTexts()
    : CertificateTexts(QStringLiteral("standard certificate"), englishKeys(), kannadaKeys())
{
}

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
    // CampusLine, State and Country are keys of both sections.
    static const QStringList keys{
        QStringLiteral("CertifyingSentence"), QStringLiteral("ThisPerson"),      QStringLiteral("WithRegisterNumber"),
        QStringLiteral("ExamHeldInYear"),     QStringLiteral("ExaminedInYear"),  QStringLiteral("MPhil"),
        QStringLiteral("PhD"),                QStringLiteral("PassedInClass"),   QStringLiteral("QualifiedForDegree"),
        QStringLiteral("DateWord"),           QStringLiteral("HeldOn"),          QStringLiteral("AtConvocation"),
        QStringLiteral("AdmittedToDegree"),   QStringLiteral("SealSentence"),    QStringLiteral("DateLabel"),
        QStringLiteral("CampusLine"),         QStringLiteral("State"),           QStringLiteral("Country")};
    return keys;
}
