/*
 * Types one VRDA degree certificate into a document cursor, in one of two kinds chosen at
 * construction. prepare loads the texts file and checks the Kannada font once before a run. build
 * then, for each candidate, types the shared heading, the kind's Kannada block and English block,
 * two date lines, and finally places the signature and photograph. Each block sets its own fonts
 * through the helpers in the anonymous namespace, so the order of the typed runs fixes the look.
 * The speciality kind can stop partway through build on a blank speciality, and that message is
 * marked critical for the caller.
 */
#include "VrdaCertificate.h"

#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"

#include <QFileInfo>

namespace {

using CertificatePieces::isBlank;
using CertificatePieces::spacer;

const QString kannadaFont = QString::fromLatin1(KannadaFonts::brh);
const QString arial = QStringLiteral("Arial");
const quint32 black = 0;
const quint32 darkRed = 192;     // RGB(192, 0, 0)
const quint32 green = 5287936;   // RGB(0, 176, 80)

// Sets all five character properties, with italic always off, so a run never inherits styling from
// whatever was typed before it.
void setFont(DocumentCursor &cursor, const QString &name, double size, quint32 colour, bool bold)
{
    cursor.setFontName(name);
    cursor.setFontSize(size);
    cursor.setColor(colour);
    cursor.setBold(bold);
    cursor.setItalic(false);
}

// A Kannada line in the font set for the block: size and colour, then the text and its mark.
void kannadaLine(DocumentCursor &cursor, double size, quint32 colour, const QString &text)
{
    // Only size and colour change here, so the font name and boldness come from the block's last
    // setFont call.
    cursor.setFontSize(size);
    cursor.setColor(colour);
    cursor.typeText(text);
    cursor.typeParagraph();
}

void englishStyle(DocumentCursor &cursor)
{
    setFont(cursor, arial, 12, black, false);
}

// "in " + class + " The Degree of ": one line in three runs, the class in green Calibri.
void classLine(DocumentCursor &cursor, const QString &fclassdesc)
{
    // Starts from the English body style so the "in " run is Arial 12; after the class run, the
    // font, size, weight and colour are set back so the closing words match the body text.
    englishStyle(cursor);
    cursor.typeText(QStringLiteral("in "));
    cursor.setFontSize(14);
    cursor.setBold(true);
    cursor.setFontName(QStringLiteral("Calibri (Body)"));
    cursor.setColor(green);
    cursor.typeText(fclassdesc + QLatin1Char(' '));
    cursor.setFontName(arial);
    cursor.setFontSize(12);
    cursor.setBold(false);
    cursor.setColor(black);
    cursor.typeText(QStringLiteral(" The Degree of "));
    cursor.typeParagraph();
}

// Shared by both English blocks: the name in dark red Cooper Black 18 pt with a trailing space,
// then the register number in Bookman 14 pt, each followed by a small spacer.
void nameAndRegisterLines(DocumentCursor &cursor, const CertificateCandidate &c)
{
    setFont(cursor, QStringLiteral("Cooper Black"), 18, darkRed, true);
    cursor.typeText(c.fname + QLatin1Char(' '));
    cursor.typeParagraph();
    spacer(cursor, 6);
    setFont(cursor, QStringLiteral("Bookman Old Style"), 14, black, true);
    cursor.typeText(QStringLiteral("Reg.no : ") + c.fregno);
    cursor.typeParagraph();
    spacer(cursor, 4);
}

void paragraphs(DocumentCursor &cursor, int count)
{
    // Types count empty paragraphs; zero or a negative count types none.
    for (int i = 0; i < count; ++i)
        cursor.typeParagraph();
}

// Chooses the Kannada keys the texts file must supply for the kind. The lists are function-level
// statics, so the returned reference stays valid for the life of the program.
const QStringList &kannadaKeys(VrdaCertificate::Kind kind)
{
    static const QStringList withoutSpeciality{QStringLiteral("TextA"), QStringLiteral("TextB"),
                                               QStringLiteral("TextC"), QStringLiteral("TextD"),
                                               QStringLiteral("TextE"), QStringLiteral("TextF"),
                                               QStringLiteral("TextG")};
    static const QStringList withSpeciality{
        QStringLiteral("VrdaPlaceKan"),   QStringLiteral("Type2Opening"), QStringLiteral("Type2HeldIn"),
        QStringLiteral("Type2InExamination"), QStringLiteral("Type2Certified"), QStringLiteral("Type2Degree"),
        QStringLiteral("Type2On")};
    return kind == VrdaCertificate::Kind::WithSpeciality ? withSpeciality : withoutSpeciality;
}

} // namespace

QString VrdaCertificate::procedure(Kind kind)
{
    return kind == Kind::WithSpeciality ? QStringLiteral("Gen_Data_Report_VRDA_2")
                                        : QStringLiteral("Gen_Data_Report_VRDA");
}

void VrdaCertificate::registerLayouts()
{
    // The lambda captures kind by value, so each registered factory builds a certificate of its
    // own kind under its own procedure name.
    for (Kind kind : {Kind::WithoutSpeciality, Kind::WithSpeciality})
        CertificateLayouts::registerLayout(procedure(kind), [kind] { return std::make_unique<VrdaCertificate>(kind); });
}

QString VrdaCertificate::textsFileName()
{
    return QStringLiteral("vrda-certificate.ini");
}

// m_texts is given its title, the single English key and the kind's Kannada keys; these are the
// keys that load reads from the file.
VrdaCertificate::VrdaCertificate(Kind kind, QString textsPath, QString pictureFolder)
    : m_kind(kind)
    , m_textsPath(std::move(textsPath))
    , m_pictureFolder(std::move(pictureFolder))
    , m_texts(kind == Kind::WithSpeciality ? QStringLiteral("VRDA certificate with speciality")
                                           : QStringLiteral("VRDA certificate"),
              {QStringLiteral("VrdaPlace")}, kannadaKeys(kind))
{
}

CertificateRunRules VrdaCertificate::runRules() const
{
    // Names are not checked but classes are; a missing photo raises no question and printing asks
    // for no confirmation.
    CertificateRunRules rules;
    rules.serialRange = true;
    rules.nameCheck = false;
    rules.classCheck = true;
    rules.askWithoutPhoto = false;
    rules.confirmPrint = false;
    rules.secondDelay = true;
    rules.top = {3.25, 3.35, 2.9, 3.0};
    return rules;
}

std::pair<QString, QString> VrdaCertificate::splitKannadaDegree(const QString &fdescpnkan)
{
    // Splits at the first "(" only. "ABC(DEF)" gives "ABC" and "(DEF)", so the bracket stays with
    // the speciality. With no "(" the whole name is the degree and the speciality is empty; a
    // leading "(" leaves the degree empty.
    const qsizetype bracket = fdescpnkan.indexOf(QLatin1Char('('));
    if (bracket < 0)
        return {fdescpnkan, QString()};
    return {fdescpnkan.left(bracket), fdescpnkan.mid(bracket)};
}

bool VrdaCertificate::prepare(const CertificateSettings &settings, QString *message)
{
    Q_UNUSED(settings);
    // The path comes from m_textsPath and the default file name. A null path or a failed load
    // returns false, which stops the run before any candidate is typed.
    const std::optional<QString> path = CertificatePieces::textsFile(m_textsPath, textsFileName(), message);
    if (!path || !m_texts.load(*path, message))
        return false;
    // The font check runs once per run, not per certificate, and tests can switch it off.
    if (m_checkFonts && !KannadaFonts::isInstalled(kannadaFont)) {
        *message = KannadaFonts::missingFontMessage(kannadaFont);
        return false;
    }
    return true;
}

bool VrdaCertificate::build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                            DocumentCursor &cursor, QString *message)
{
    // Cleared on every build so a critical flag from an earlier candidate does not carry over to
    // this one; only the two speciality checks set it.
    m_critical = false;
    const bool speciality = m_kind == Kind::WithSpeciality;
    // These settings come before the heading: single spacing, no space after paragraphs, and bold,
    // centred text, which the blocks then refine run by run.
    cursor.setLineSpacing(LineSpacing::lines(1));
    cursor.setSpaceAfter(0);
    cursor.setBold(true);
    cursor.setAlignment(Alignment::Center);
    if (!CertificatePieces::typeHeading(candidate, settings, cursor, message, speciality))
        return false;
    paragraphs(cursor, 3);

    // The English speciality block is typed only if the Kannada one succeeded; after either
    // failure no date lines or pictures are added.
    if (speciality) {
        if (!typeSpecialityKannadaBlock(candidate, cursor, message)
            || !typeSpecialityEnglishBlock(candidate, cursor, message))
            return false;
    } else {
        typeKannadaBlock(candidate, cursor);
        typeEnglishBlock(candidate, cursor);
    }
    typeDateLines(settings, cursor);
    return placePictures(settings, cursor, message);
}

void VrdaCertificate::typeKannadaBlock(const CertificateCandidate &c, DocumentCursor &cursor)
{
    // Each fixed Kannada text is looked up by key in the loaded texts, so the wording lives in the
    // texts file.
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    setFont(cursor, kannadaFont, 18, darkRed, true);
    kannadaLine(cursor, 18, darkRed, c.fnamekan);
    kannadaLine(cursor, 15, black, kan("TextA") + c.fexamdatekan + kan("TextB"));
    // The class line is three runs in one paragraph at the 15 pt size left by the line before:
    // fixed text in black, the class in green, then black again.
    cursor.typeText(kan("TextC"));
    cursor.setColor(green);
    cursor.typeText(c.fclassdesckan);
    cursor.setColor(black);
    cursor.typeText(kan("TextD"));
    cursor.typeParagraph();
    kannadaLine(cursor, 15, black, kan("TextE"));
    kannadaLine(cursor, 20, darkRed, c.fdescpnkan);
    kannadaLine(cursor, 15, black, kan("TextF") + c.convoFdatekan + kan("TextG"));
    // Four empty paragraphs separate the Kannada block from the English one.
    paragraphs(cursor, 4);
}

void VrdaCertificate::typeEnglishBlock(const CertificateCandidate &c, DocumentCursor &cursor)
{
    nameAndRegisterLines(cursor, c);
    englishStyle(cursor);
    cursor.typeText(QStringLiteral("has passed the Bachelor's Degree Examination held in ") + c.fexamdate);
    cursor.typeParagraph();
    spacer(cursor, 4);
    classLine(cursor, c.fclassdesc);
    spacer(cursor, 4);
    setFont(cursor, QStringLiteral("Monotype Corsiva"), 20, darkRed, true);
    cursor.typeText(c.fdescpn + QLatin1Char(' '));
    cursor.typeParagraph();
    spacer(cursor, 6);
    englishStyle(cursor);
    // The place name is the English text loaded under the single English key.
    cursor.typeText(QStringLiteral("has been conferred on her at ") + m_texts.english(QStringLiteral("VrdaPlace"))
                    + QStringLiteral(" on the ") + c.convoFdate);
    cursor.typeParagraph();
    paragraphs(cursor, 8);
}

bool VrdaCertificate::typeSpecialityKannadaBlock(const CertificateCandidate &c, DocumentCursor &cursor,
                                                 QString *message)
{
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    // The degree name is split so that its speciality part opens the next line, ahead of the
    // examination text.
    const auto [degree, specialityPart] = splitKannadaDegree(c.fdescpnkan);
    setFont(cursor, kannadaFont, 18, darkRed, true);
    kannadaLine(cursor, 18, darkRed, c.fnamekan);
    kannadaLine(cursor, 15, black, kan("Type2Opening") + c.fexamdatekan + kan("Type2HeldIn") + degree);
    cursor.typeText(specialityPart + kan("Type2InExamination"));
    // The colour stays green to the end of the paragraph; the next kannadaLine sets black again.
    cursor.setColor(green);
    cursor.typeText(c.fclassdesckan);
    cursor.typeParagraph();
    kannadaLine(cursor, 15, black, kan("Type2Certified"));
    // The check comes after the opening lines are typed. A blank Kannada speciality returns false
    // with a critical, untitled message, and build types nothing more.
    if (isBlank(c.fspecialkan)) {
        *message = QStringLiteral("Speciality in Degree name (Kannada) not defined");
        m_critical = true;
        return false;
    }
    kannadaLine(cursor, 20, darkRed, c.fspecialkan);
    // The place is the Kannada text under VrdaPlaceKan, one of this kind's keys, followed by a
    // space and the convocation date.
    kannadaLine(cursor, 15, black,
                kan("Type2Degree") + kan("VrdaPlaceKan") + QLatin1Char(' ') + c.convoFdatekan + kan("Type2On"));
    paragraphs(cursor, 4);
    return true;
}

bool VrdaCertificate::typeSpecialityEnglishBlock(const CertificateCandidate &c, DocumentCursor &cursor,
                                                 QString *message)
{
    nameAndRegisterLines(cursor, c);
    // A long degree name is typed smaller so that the line holds it.
    setFont(cursor, arial, c.fdescpn.size() > 30 ? 11 : 12, black, false);
    // With that threshold, a 31-character degree name is typed at 11 pt and a 30-character one at
    // 12 pt.
    cursor.typeText(QStringLiteral("has passed the ") + c.fdescpn + QStringLiteral(" Examination held in ")
                    + c.fexamdate);
    cursor.typeParagraph();
    spacer(cursor, 4);
    classLine(cursor, c.fclassdesc);
    spacer(cursor, 4);
    // As in the Kannada block, a blank English speciality gives a critical message; it is checked
    // only after the pass and class lines are typed.
    if (isBlank(c.fspecial)) {
        *message = QStringLiteral("Speciality in Degree name not defined");
        m_critical = true;
        return false;
    }
    setFont(cursor, QStringLiteral("Monotype Corsiva"), 20, darkRed, true);
    cursor.typeText(c.fspecial + QLatin1Char(' '));
    cursor.typeParagraph();
    spacer(cursor, 6);
    englishStyle(cursor);
    cursor.typeText(QStringLiteral("has been conferred on her at ") + m_texts.english(QStringLiteral("VrdaPlace"))
                    + QStringLiteral(" on the ") + c.convoFdate);
    cursor.typeParagraph();
    paragraphs(cursor, 6);
    return true;
}

void VrdaCertificate::typeDateLines(const CertificateSettings &s, DocumentCursor &cursor)
{
    // A tab, then 10 spaces for the speciality kind or 5 for the other, then the certificate date
    // as two-digit day, two-digit month and four-digit year separated by slashes.
    const QString date = QLatin1Char('\t')
        + QString(m_kind == Kind::WithSpeciality ? 10 : 5, QLatin1Char(' '))
        + s.certificateDate.toString(QStringLiteral("dd/MM/yyyy"));
    // Left alignment replaces the centring used for the blocks.
    cursor.setAlignment(Alignment::Left);
    setFont(cursor, arial, 9, black, false);
    cursor.typeText(date);
    // Two empty lines of 9 pt, a 4 pt one, then the date again.
    paragraphs(cursor, 3);
    spacer(cursor, 4);
    // 9 pt is set again before the second date so that it matches the first.
    cursor.setFontSize(9);
    cursor.typeText(date);
}

bool VrdaCertificate::placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message)
{
    // A null folder returns false along with the message from pictureFolder.
    const std::optional<QString> folder = CertificatePieces::pictureFolder(m_pictureFolder, message);
    if (!folder)
        return false;
    // Only the signature the box chooses: no fall-back to the other one.
    const QString signature =
        DataFolder::findNoCase(*folder, s.facsimile ? QStringLiteral("vc.jpg") : QStringLiteral("vcm.jpg"));
    const bool speciality = m_kind == Kind::WithSpeciality;
    // An empty result means no file of that name was found in any letter case; the signature is
    // then left out without an error. Only a failed placement stops the build, and the signature's
    // position differs by kind.
    if (!signature.isEmpty()
        && !CertificatePieces::placePicture(cursor, signature, speciality ? 5.5 : 5.68, speciality ? 9.05 : 9.4,
                                            {110, 60}, message))
        return false;
    // The photograph is optional. A blank path, or one that is not an existing file, is skipped
    // silently; its box is 1.09 by 1.3 inches converted to points.
    if (!isBlank(s.photoFile) && QFileInfo(s.photoFile).isFile()
        && !CertificatePieces::placePicture(cursor, s.photoFile, 6.55, 2.82,
                                            {pointsFromInches(1.09), pointsFromInches(1.3)}, message))
        return false;
    return true;
}
