#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/standard/CertificateTexts.h"

#include <QDate>
#include <QStringList>
#include <functional>

// The older bilingual degree certificate (Gen_Data_Report_Old): a Kannada paragraph with the
// exam date from the word library, the English paragraph, the closing and address blocks, the
// seal, signature and photograph. Reached by name only; the choice of layout never gives it.
// Its run takes one college, needs no certificate date, skips a candidate without a photo and
// writes back the number and the day of printing alone.
class OlderCertificate : public CertificateLayout
{
public:
    static QString procedure();
    static void registerLayout();

    // The file under the data folder's config/, and its keys.
    static QString fileName();
    static const QStringList &englishKeys();
    static const QStringList &kannadaKeys();

    // Texts from the data folder's config/ unless a path is given; pictures from the data folder.
    explicit OlderCertificate(QString textsPath = QString(), QString pictureFolder = QString());

    // Tests on machines without the non-free Kannada fonts switch the font check off.
    void setCheckKannadaFonts(bool on) { m_checkFonts = on; }
    // The day typed in the date line (tests fix it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    CertificateRunRules runRules() const override;
    bool prepare(const CertificateSettings &settings, QString *message) override;
    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override;

    // Whether the certificate typed last carries its Kannada speciality line.
    bool specialityLineTyped() const { return m_specialityLine; }
    // Top of the photograph in inches by the speciality line and the certificate type.
    static double photoTopInches(bool specialityLine, const QString &certType);

private:
    bool typeKannadaParagraph(const CertificateCandidate &c, const CertificateSettings &s, DocumentCursor &cursor,
                              QString *message);
    void typeEnglishParagraph(const CertificateCandidate &c, DocumentCursor &cursor);
    void typeClosingBlock(const CertificateCandidate &c, DocumentCursor &cursor);
    bool placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message) const;

    QString m_textsPath;
    QString m_pictureFolder;
    CertificateTexts m_texts;
    bool m_checkFonts = true;
    bool m_specialityLine = false;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
};
