#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/standard/CertificateTexts.h"

#include <QString>

// The degree certificates of the VRDA institution ("008", "Temp" ticked): without speciality
// ("Gen_Data_Report_VRDA", type "1") and with speciality ("Gen_Data_Report_VRDA_2", type "2").
// A Kannada block and an English block stating the same facts, two date lines, the signature
// and the photograph; every colour is fixed.
class VrdaCertificate : public CertificateLayout
{
public:
    enum class Kind { WithoutSpeciality, WithSpeciality };

    static QString procedure(Kind kind);
    // Registers both layouts with the choice of layout.
    static void registerLayouts();
    static QString textsFileName();

    explicit VrdaCertificate(Kind kind, QString textsPath = QString(), QString pictureFolder = QString());

    // Tests on machines without the non-free Kannada fonts switch the font check off.
    void setCheckKannadaFonts(bool on) { m_checkFonts = on; }

    CertificateRunRules runRules() const override;
    bool prepare(const CertificateSettings &settings, QString *message) override;
    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override;
    bool lastMessageIsCritical() const override { return m_critical; }
    // The speciality messages, the only critical ones, have an empty title.
    bool lastMessageUntitled() const override { return m_critical; }

    // The Kannada degree name split at its first "(": the degree, and the speciality from the "(".
    static std::pair<QString, QString> splitKannadaDegree(const QString &fdescpnkan);

private:
    void typeKannadaBlock(const CertificateCandidate &c, DocumentCursor &cursor);
    bool typeSpecialityKannadaBlock(const CertificateCandidate &c, DocumentCursor &cursor, QString *message);
    void typeEnglishBlock(const CertificateCandidate &c, DocumentCursor &cursor);
    bool typeSpecialityEnglishBlock(const CertificateCandidate &c, DocumentCursor &cursor, QString *message);
    void typeDateLines(const CertificateSettings &s, DocumentCursor &cursor);
    bool placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message);

    Kind m_kind;
    QString m_textsPath;
    QString m_pictureFolder;
    CertificateTexts m_texts;
    bool m_checkFonts = true;
    bool m_critical = false;
};
