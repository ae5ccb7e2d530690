/*
 * Types one bilingual doctoral certificate page through a DocumentCursor, pairing Kannada lines
 * from a texts file with fixed English lines. prepare clears the Kannada-speciality flag, takes
 * the run colour, rejects a side offset above 0.7, loads the texts and checks the Kannada font;
 * build reads those texts, so it depends on a successful prepare. build types the heading, the
 * wording and the closing block in that order and places the pictures last. typeWording can set
 * m_kanSpecialityTyped through typeKannadaDegree, and typeClosingBlock reads it to size the room
 * left for the photograph. Character format carries over on the cursor from one line to the next,
 * so each line sets the font, size, weight, slant and colour it needs before typing.
 */
#include "DoctoralCertificate.h"

#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"

#include <QFileInfo>

namespace {

using CertificatePieces::isBlank;
using CertificatePieces::properCase;
using CertificatePieces::spacer;

// The Kannada font name serves both the Kannada lines and the install check in prepare, so the two
// cannot differ.
const QString kannadaFont = QString::fromLatin1(KannadaFonts::brh);
const QString englishFont = QStringLiteral("Times New Roman");
const QString blackLetter = QStringLiteral("Old English Text MT");
const QString arial = QStringLiteral("Arial");
const quint32 black = 0;
const quint32 nameColour = 13056;   // 0, 51, 0
const quint32 dateColour = 6684723; // 51, 0, 102
const quint32 collegeColour = 192;  // 192, 0, 0

// Sets all five character properties together so a line never inherits bold, italic or colour from
// the line before; it types nothing itself.
void setFont(DocumentCursor &cursor, const QString &name, double size, bool bold, bool italic, quint32 colour)
{
    cursor.setFontName(name);
    cursor.setFontSize(size);
    cursor.setBold(bold);
    cursor.setItalic(italic);
    cursor.setColor(colour);
}

// A line's paragraph mark in 4 pt, and an empty 4 pt paragraph after it.
void endWithSpacer(DocumentCursor &cursor)
{
    // The size is shrunk before both paragraph marks, so the end of the typed line and the blank
    // paragraph after it are both 4 pt high, keeping the gap between bilingual pairs small.
    cursor.setFontSize(4);
    cursor.typeParagraph();
    cursor.typeParagraph();
}

QString degreeWords(const QString &text)
{
    // Only " Of " between spaces is lowered, so a leading or trailing "Of" keeps its capital.
    return properCase(text).replace(QStringLiteral(" Of "), QStringLiteral(" of "));
}

} // namespace

QString DoctoralCertificate::procedure()
{
    // The key under which registerLayout files this layout's factory.
    return QStringLiteral("Gen_Data_Report_Phd");
}

void DoctoralCertificate::registerLayout()
{
    // The factory passes no arguments, so texts and pictures come from the data folder.
    CertificateLayouts::registerLayout(procedure(), [] { return std::make_unique<DoctoralCertificate>(); });
}

QString DoctoralCertificate::textsFileName()
{
    return QStringLiteral("doctoral-certificate.ini");
}

// Declares the three English keys (the address lines) and the ten Kannada keys the layout reads
// through m_texts; nothing is read from disk until prepare calls load.
DoctoralCertificate::DoctoralCertificate(QString textsPath, QString pictureFolder)
    : m_textsPath(std::move(textsPath)), m_pictureFolder(std::move(pictureFolder)),
      m_texts(QStringLiteral("doctoral certificate"),
              {QStringLiteral("CampusLine"), QStringLiteral("DistrictLine"), QStringLiteral("StateLine")},
              {QStringLiteral("Chancellors"), QStringLiteral("AcademicCouncil"),
               QStringLiteral("RecommendedByExaminers"), QStringLiteral("Recognition"),
               QStringLiteral("RecognitionDiploma"), QStringLiteral("Conferred"), QStringLiteral("ConferredDiploma"),
               QStringLiteral("NotificationDateLabel"), QStringLiteral("ConvocationDateLabel"),
               QStringLiteral("SealSentence")})
{
}

CertificateRunRules DoctoralCertificate::runRules() const
{
    // Only these four rules and the top values differ from what CertificateRunRules sets by
    // default.
    CertificateRunRules rules;
    rules.nameCheck = false;
    rules.classCheck = true;
    rules.colourBox = true;
    rules.nameTopLeadingNumber = true;
    rules.top = {3.25, 3.35, 3.0, 3.0};
    return rules;
}

bool DoctoralCertificate::prepare(const CertificateSettings &settings, QString *message)
{
    // Cleared at the start of a run so the first certificate does not see a value left from an
    // earlier run; build writes it only through typeKannadaDegree.
    m_kanSpecialityTyped = false;
    // Kept for build, which uses it for "Certify that", the degree title, the speciality and the
    // Kannada degree line.
    m_colour = settings.colourNumber;
    // The side margins are 0.7 in less the Name Top box.
    if (settings.sideOffset > 0.7) {
        *message = QStringLiteral("Name Top may be at most 0.7: the side margins cannot be negative.");
        return false;
    }
    // message is handed on to both the path lookup and the load, and the first one to fail ends
    // preparation with false.
    const std::optional<QString> path = CertificatePieces::textsFile(m_textsPath, textsFileName(), message);
    if (!path || !m_texts.load(*path, message))
        return false;
    // setCheckKannadaFont(false) skips this check; otherwise a missing font fails preparation
    // before any page is typed.
    if (m_checkFont && !KannadaFonts::isInstalled(kannadaFont)) {
        *message = KannadaFonts::missingFontMessage(kannadaFont);
        return false;
    }
    return true;
}

bool DoctoralCertificate::build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                                DocumentCursor &cursor, QString *message)
{
    // Sets the paragraph and character state at the start of each certificate so nothing from the
    // previous candidate's page carries into the heading.
    cursor.setLineSpacing(LineSpacing::lines(1));
    cursor.setSpaceAfter(0);
    cursor.setBold(true);
    cursor.setAlignment(Alignment::Center);

    // Each step continues from where the cursor was left by the one before; a failure in the
    // heading or the wording returns before anything more is typed.
    if (!CertificatePieces::typeHeading(candidate, settings, cursor, message))
        return false;
    if (!typeWording(candidate, settings, cursor, message))
        return false;
    typeClosingBlock(candidate, settings, cursor);
    return placePictures(settings, cursor, message);
}

bool DoctoralCertificate::typeWording(const CertificateCandidate &c, const CertificateSettings &s,
                                      DocumentCursor &cursor, QString *message)
{
    // kannadaLine closes its own paragraph so the English line starts a new one; englishLine
    // leaves its paragraph open for the caller to close, usually with endWithSpacer.
    const auto kannadaLine = [&](const QString &text) {
        setFont(cursor, kannadaFont, 15, true, false, black);
        cursor.typeText(text);
        cursor.typeParagraph();
    };
    const auto englishLine = [&](const QString &text) {
        setFont(cursor, englishFont, 14, false, true, black);
        cursor.typeText(text);
    };
    const bool diploma = s.diploma;
    const bool speciality = !isBlank(c.fspecial);
    // Only the exact value "T" turns the Kannada degree line on.
    const bool kannadaDegree = s.degkan == QLatin1String("T");

    kannadaLine(kannada("Chancellors"));
    englishLine(QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor,"));
    endWithSpacer(cursor);
    kannadaLine(kannada("AcademicCouncil"));
    englishLine(QStringLiteral("the members of the Academic Council and the Syndicate"));
    endWithSpacer(cursor);

    // The font name goes back to englishFont before the paragraph marks, so the mark and the
    // spacer paragraph after "Certify that" are set in it rather than in the black-letter face.
    setFont(cursor, blackLetter, 20, true, false, m_colour);
    cursor.typeText(QStringLiteral("Certify that"));
    cursor.setFontName(englishFont);
    endWithSpacer(cursor);
    setFont(cursor, arial, 18, true, false, nameColour);
    cursor.typeText(c.fname + QLatin1Char(' '));
    endWithSpacer(cursor);

    kannadaLine(kannada("RecommendedByExaminers"));
    englishLine(diploma ? QStringLiteral("has been duly admitted to the")
                        : QStringLiteral("on the recommendation of the Board of Examiners, admitted to the degree of"));
    // Only one 4 pt mark here; the empty paragraph that follows is typed at 269, or at 265 before
    // the Kannada degree, so both paths leave one small gap.
    cursor.setFontSize(4);
    cursor.typeParagraph();

    if (kannadaDegree) {
        cursor.typeParagraph();
        if (!CertificatePieces::typeKannadaDegree(cursor, c, m_colour, &m_kanSpecialityTyped, message))
            return false;
    }
    cursor.typeParagraph();

    // The degree title stays open; with a speciality, it moves to a new line and the bracketed
    // speciality follows in Arial 14.
    setFont(cursor, blackLetter, 22, true, false, m_colour);
    cursor.typeText(degreeWords(c.fdescpn));
    if (speciality) {
        cursor.typeParagraph();
        cursor.setFontName(arial);
        cursor.setFontSize(14);
        cursor.setColor(m_colour);
        cursor.typeText(QLatin1Char('(') + properCase(c.fspecial) + QLatin1Char(')'));
    }
    // The gap below the degree is 4 pt when a Kannada degree line was typed above it and 7 pt
    // otherwise; the two marks end the line and leave one blank paragraph.
    cursor.setFontSize(kannadaDegree ? 4 : 7);
    cursor.typeParagraph();
    cursor.typeParagraph();

    kannadaLine(diploma ? kannada("RecognitionDiploma") : kannada("Recognition"));
    englishLine(QStringLiteral("in recognition of the fulfilment of requirements"));
    endWithSpacer(cursor);
    // The candidate's Kannada convocation name is placed directly before the conferring text, with
    // no separator added here.
    kannadaLine(c.fconvonamekan + (diploma ? kannada("ConferredDiploma") : kannada("Conferred")));
    englishLine(
        diploma ? QStringLiteral("as said, at the ") + c.fconvoname + QStringLiteral(" Convocation as indicated below:")
                : QStringLiteral("for the said Degree at the ") + c.fconvoname + QStringLiteral(" Convocation"));
    // The first mark ends the English line; italic is switched off before the second so the blank
    // paragraph after it is upright.
    cursor.typeParagraph();
    cursor.setItalic(false);
    cursor.typeParagraph();
    return true;
}

void DoctoralCertificate::typeClosingBlock(const CertificateCandidate &c, const CertificateSettings &s,
                                           DocumentCursor &cursor)
{
    // Each date line is the Kannada label, an Arial caption and the value in bold Arial in
    // dateColour; a space is appended to the value before proper-casing.
    const auto dateLine = [&](const char *label, const QString &caption, const QString &value) {
        setFont(cursor, kannadaFont, 15, true, false, black);
        cursor.typeText(kannada(label));
        setFont(cursor, arial, 13, false, false, black);
        cursor.typeText(caption);
        setFont(cursor, arial, 12, true, false, dateColour);
        cursor.typeText(properCase(value + QLatin1Char(' ')));
        cursor.typeParagraph();
    };
    cursor.setAlignment(Alignment::Center);
    dateLine("NotificationDateLabel", QStringLiteral("Date of Notification : "), c.fexamdate);
    spacer(cursor, 3);
    dateLine("ConvocationDateLabel", QStringLiteral("Date of Convocation : "), c.convoFdate);
    // With no speciality line above, one more empty paragraph is typed here, so the seal sentence
    // starts one line lower.
    if (isBlank(c.fspecial))
        cursor.typeParagraph();

    setFont(cursor, kannadaFont, 14, true, true, black);
    cursor.typeText(kannada("SealSentence"));
    cursor.typeParagraph();
    setFont(cursor, englishFont, 14, true, true, black);
    cursor.typeText(QStringLiteral("Given under the seal of the University."));
    cursor.typeParagraph();
    spacer(cursor, 5);
    spacer(cursor, 12);
    // Distance runs, as CertificatePieces::isDistance judges them, get one more spacer before the
    // room for the pictures.
    if (CertificatePieces::isDistance(s))
        spacer(cursor, 5);
    // Room for the photograph and signature: one line more without a Kannada speciality.
    cursor.setItalic(false);
    cursor.setAlignment(Alignment::Left);
    const int emptyLines = m_kanSpecialityTyped ? 6 : 7;
    for (int i = 0; i < emptyLines; ++i)
        cursor.typeParagraph();

    setFont(cursor, arial, 8, true, false, black);
    // The address comes from the English section of the texts file, always in campus, district,
    // state order.
    for (const char *key : {"CampusLine", "DistrictLine", "StateLine"}) {
        cursor.typeText(m_texts.english(QLatin1String(key)));
        cursor.typeParagraph();
    }
    spacer(cursor, 3);
    cursor.setFontSize(8);
    // The issue date is the run's certificate date from the settings, written with two-digit day
    // and month and a four-digit year.
    cursor.typeText(QStringLiteral("Date of Issue : ") + s.certificateDate.toString(QStringLiteral("dd/MM/yyyy")));
    // The college code gets its own paragraph only when the candidate has one; the last line typed
    // is left without a closing paragraph mark.
    if (!c.fcollcode.isEmpty()) {
        cursor.typeParagraph();
        spacer(cursor, 3);
        cursor.setFontSize(8);
        cursor.setColor(collegeColour);
        cursor.typeText(c.fcollcode);
    }
}

bool DoctoralCertificate::placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message)
{
    // Resolved per certificate; when it fails, message is set by the callee and no picture is
    // placed.
    const std::optional<QString> folder = CertificatePieces::pictureFolder(m_pictureFolder, message);
    if (!folder)
        return false;
    // An empty result is taken as an absent file, so a missing seal or signature is skipped rather
    // than reported.
    const QString seal = DataFolder::findNoCase(*folder, QStringLiteral("seal.jpg"));
    // Only the signature the box chooses: no fall-back to the other one.
    const QString signature =
        DataFolder::findNoCase(*folder, s.facsimile ? QStringLiteral("vc.jpg") : QStringLiteral("vcm.jpg"));
    // A blank path or one that is not an existing file leaves the certificate without a photograph
    // and without an error.
    const bool photo = !s.photoFile.trimmed().isEmpty() && QFileInfo(s.photoFile).isFile();
    // The && chain places seal, signature and photograph in that order and stops at the first
    // placement that fails, leaving the earlier ones on the page.
    return (seal.isEmpty() || CertificatePieces::placePicture(cursor, seal, 3.65, 10, {}, message)) &&
           (signature.isEmpty() || CertificatePieces::placePicture(cursor, signature, 6.2, 10.3, {110, 60}, message)) &&
           (!photo || CertificatePieces::placePicture(cursor, s.photoFile, 0.5, 8.7, {75, 95}, message));
}
