#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/standard/StandardCertificateTexts.h"

#include <QString>

// The standard bilingual degree certificate ("Gen_Data_Report", certificate types "1" and "2"):
// the heading line, the Kannada block, the English block, the seal sentence, the address block
// and the seal, signature and photograph, typed on the page the run has set up.
class StandardCertificate : public CertificateLayout
{
public:
    // The procedure name the choice of layout gives for this certificate.
    static QString procedure();
    // Registers the layout with the choice of layout.
    static void registerLayout();

    // Texts from the data folder's config/ unless a path is given; pictures from the data folder.
    explicit StandardCertificate(QString textsPath = QString(), QString pictureFolder = QString());

    // Tests on machines without the non-free Kannada fonts switch the font check off.
    void setCheckKannadaFonts(bool on) { m_checkFonts = on; }

    bool prepare(const CertificateSettings &settings, QString *message) override;
    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override;

    // Whether the certificate typed last carries a Kannada speciality line (the photograph sits
    // lower then); false all run long when the Kannada degree is not printed.
    bool kanSpecialityTyped() const { return m_kanSpecialityTyped; }

    // Top of the photograph, in inches, by the speciality line, the type and the database.
    static double photoTopInches(bool kanSpecialityTyped, const QString &certType, const QString &databaseName);

private:
    bool typeHeading(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor,
                     QString *message);
    bool typeKannadaBlock(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor,
                          QString *message);
    void typeEnglishBlock(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor);
    void typeSealAndAddress(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor);
    bool placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message);

    QString m_textsPath;
    QString m_pictureFolder;
    StandardCertificateTexts m_texts;
    bool m_checkFonts = true;
    bool m_kanSpecialityTyped = false;
};
