#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/standard/CertificateTexts.h"

#include <QString>

// The degree certificate of institution "003" ("Gen_Data_Report_ZTB", types "1" and "2" with
// "Temp"): every statement in Kannada and in English, the detail lines, the seal sentence, the
// address block and the pictures; each printed certificate also becomes a depository PDF file.
class Institution003Certificate : public CertificateLayout
{
public:
    static QString procedure();
    static void registerLayout();
    // The file of the institution's texts under the data folder's config/.
    static QString textsFileName();

    // Texts from the data folder's config/ unless a path is given; pictures from the data folder.
    explicit Institution003Certificate(QString textsPath = QString(), QString pictureFolder = QString());

    // Tests on machines without the non-free Kannada fonts switch the font check off.
    void setCheckKannadaFonts(bool on) { m_checkFonts = on; }

    CertificateRunRules runRules() const override;
    bool prepare(const CertificateSettings &settings, QString *message) override;
    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override;
    bool exportPdf(const Document &document, const QString &path, const QString &certNo, QString *error) override;

    bool kanSpecialityTyped() const { return m_kanSpecialityTyped; }

    // The English degree: proper case, with " Of " as " of ".
    static QString degreeText(const QString &fdescpn);
    // Top of the photograph, in inches.
    static double photoTopInches(bool kanSpecialityTyped, const QString &certType, const QString &databaseName,
                                 const QString &convoCode);

private:
    bool typeUpperPart(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor,
                       QString *message);
    void typeLowerPart(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor);
    bool placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message);

    QString m_textsPath;
    QString m_pictureFolder;
    CertificateTexts m_texts;
    QString m_watermark;
    bool m_checkFonts = true;
    bool m_kanSpecialityTyped = false;
};
