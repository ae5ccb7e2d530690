#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/standard/CertificateTexts.h"

#include <QString>

// The bilingual doctoral degree certificate ("Gen_Data_Report_Phd", certificate type "3"): the
// heading line, the formula with the candidate's name and degree, the two date lines, the seal
// sentence, the address block and the date of issue, then the seal, signature and photograph.
class DoctoralCertificate : public CertificateLayout
{
public:
    static QString procedure();
    static void registerLayout();
    // The texts' file under the data folder's config/.
    static QString textsFileName();

    // Texts from the data folder's config/ unless a path is given; pictures from the data folder.
    explicit DoctoralCertificate(QString textsPath = QString(), QString pictureFolder = QString());

    // Tests on machines without the non-free Kannada font switch the font check off.
    void setCheckKannadaFont(bool on) { m_checkFont = on; }

    CertificateRunRules runRules() const override;
    bool prepare(const CertificateSettings &settings, QString *message) override;
    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override;

    // Whether the certificate typed last carries a Kannada speciality line.
    bool kanSpecialityTyped() const { return m_kanSpecialityTyped; }

private:
    bool typeWording(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor,
                     QString *message);
    void typeClosingBlock(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor);
    bool placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message);
    QString kannada(const char *key) const { return m_texts.kannada(QLatin1String(key)); }

    QString m_textsPath;
    QString m_pictureFolder;
    CertificateTexts m_texts;
    quint32 m_colour = 0;
    bool m_checkFont = true;
    bool m_kanSpecialityTyped = false;
};
