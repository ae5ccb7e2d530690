/*
 * Types the older bilingual degree certificate through a DocumentCursor: build writes the Kannada
 * paragraph, then the English one, then the closing and address block, and last places seal,
 * signature and photograph. prepare must run first in a run: it loads the Kannada and English
 * texts from the ini file and, unless switched off, checks the Kannada fonts. The Kannada
 * paragraph sets m_specialityLine, which both the closing block's spacing and the photograph's
 * height read, so these steps have to keep their order for each candidate. A failed check fills
 * the message and stops that certificate.
 */
#include "OlderCertificate.h"

#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"

#include <QFileInfo>

namespace {

const QString englishFont = QStringLiteral("Book Antiqua");
const QString displayFont = QStringLiteral("Verdana");
const QString kannadaFont = QString::fromLatin1(KannadaFonts::brh);
const QString kannadaValueFont = QString::fromLatin1(KannadaFonts::nudi);
const quint32 black = 0;
const quint32 fieldColour = colorNumberFromHexText(QStringLiteral("&H00675825"));
const quint32 degreeColour = colorNumberFromHexText(QStringLiteral("&H000000C0"));

// Name, size and colour are set together, so every run of text states its whole look and none
// carries a colour over from the text before it.
void setFont(DocumentCursor &cursor, const QString &name, double size, quint32 colour)
{
    cursor.setFontName(name);
    cursor.setFontSize(size);
    cursor.setColor(colour);
}

// Types without ending the paragraph; callers chain several calls to mix fonts and colours on one
// line.
void type(DocumentCursor &cursor, const QString &font, double size, quint32 colour, const QString &text)
{
    setFont(cursor, font, size, colour);
    cursor.typeText(text);
}

// A thin (or plain) empty paragraph of the given font and size.
void spacer(DocumentCursor &cursor, const QString &font, double size, quint32 colour)
{
    setFont(cursor, font, size, colour);
    cursor.typeParagraph();
}

// Blank or whitespace-only text counts as missing, so a Kannada value of spaces stops the
// certificate just as an empty one does.
bool missing(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The message build returns when the convocation name is null, not merely empty.
QString nullError()
{
    return QStringLiteral("Error Message  : Err No. 94  Invalid use of Null");
}

} // namespace

// The name this layout is registered and looked up under.
QString OlderCertificate::procedure()
{
    return QStringLiteral("Gen_Data_Report_Old");
}

void OlderCertificate::registerLayout()
{
    // Each use of the name builds a fresh instance with the default paths, so texts come from the
    // data folder's config/ and pictures from the data folder.
    CertificateLayouts::registerLayout(procedure(), [] { return std::make_unique<OlderCertificate>(); });
}

QString OlderCertificate::fileName()
{
    return QStringLiteral("older-certificate.ini");
}

const QStringList &OlderCertificate::englishKeys()
{
    // Built once on first call and shared by every instance; CertificateTexts is given these lists
    // by the constructor.
    static const QStringList keys{QStringLiteral("UniversityName"), QStringLiteral("CampusLine"),
                                  QStringLiteral("PostalCode")};
    return keys;
}

const QStringList &OlderCertificate::kannadaKeys()
{
    static const QStringList keys{
        QStringLiteral("InstitutionName"),  QStringLiteral("CertifyingSentence"), QStringLiteral("ThisPerson"),
        QStringLiteral("WithRegisterNumber"), QStringLiteral("ExamHeldInYear"),   QStringLiteral("PassedInClass"),
        QStringLiteral("DateWord"),         QStringLiteral("HeldOn"),             QStringLiteral("AtConvocation"),
        QStringLiteral("AdmittedToDegree"), QStringLiteral("SealSentence"),       QStringLiteral("CampusLine"),
        QStringLiteral("State"),            QStringLiteral("Country"),            QStringLiteral("DateLabel")};
    return keys;
}

OlderCertificate::OlderCertificate(QString textsPath, QString pictureFolder)
    : m_textsPath(std::move(textsPath))
    , m_pictureFolder(std::move(pictureFolder))
    , m_texts(QStringLiteral("older standard certificate"), englishKeys(), kannadaKeys())
{
}

// Without the speciality line the photo sits at 8.425 inches for any type; with it, type "1" puts
// it at 8.65 and every other type at 8.4.
double OlderCertificate::photoTopInches(bool specialityLine, const QString &certType)
{
    if (!specialityLine)
        return 8.425;
    return certType == QLatin1String("1") ? 8.65 : 8.4;
}

CertificateRunRules OlderCertificate::runRules() const
{
    // oneCollege holds the run to one college, and top gives the same 3.3 for all four entries.
    CertificateRunRules r;
    r.oneCollege = true;
    r.certificateDate = false;
    r.askWithoutPhoto = false;
    r.printDetails = false;
    r.nameTopMovesSides = false;
    r.top = {3.3, 3.3, 3.3, 3.3}; // no heading line on this stationery
    return r;
}

bool OlderCertificate::prepare(const CertificateSettings &settings, QString *message)
{
    Q_UNUSED(settings);
    // Reset so specialityLineTyped reports false until a certificate of this run has been typed.
    m_specialityLine = false;
    const std::optional<QString> path = CertificatePieces::textsFile(m_textsPath, fileName(), message);
    if (!path || !m_texts.load(*path, message))
        return false;
    // The font check runs only after the texts loaded, and only when m_checkFonts is on.
    return !m_checkFonts || CertificatePieces::kannadaFontsInstalled(message);
}

bool OlderCertificate::build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                             DocumentCursor &cursor, QString *message)
{
    // Spacing is set afresh for each certificate because the paragraph methods change it along the
    // way.
    cursor.setLineSpacing(LineSpacing::lines(1.2));
    cursor.setSpaceAfter(0);
    if (!typeKannadaParagraph(candidate, settings, cursor, message))
        return false;
    // Checked only after the Kannada paragraph has already typed into the cursor; the English
    // paragraph and its convocation line would type this name.
    if (candidate.fconvoname.isNull()) {
        *message = nullError();
        return false;
    }
    typeEnglishParagraph(candidate, cursor);
    typeClosingBlock(candidate, cursor);
    // Pictures come last: the photograph's height depends on m_specialityLine, set while the
    // Kannada paragraph was typed.
    return placePictures(settings, cursor, message);
}

bool OlderCertificate::placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message) const
{
    // A missing picture folder fails the certificate; a missing seal or signature file only leaves
    // that picture out.
    const std::optional<QString> folder = CertificatePieces::pictureFolder(m_pictureFolder, message);
    if (!folder)
        return false;
    const QString seal = DataFolder::findNoCase(*folder, QStringLiteral("seal.jpg"));
    if (!seal.isEmpty() && !CertificatePieces::placePicture(cursor, seal, 3.65, 10.1, {}, message))
        return false;
    const QString signature = DataFolder::findNoCase(*folder, QStringLiteral("vc.jpg"));
    if (!signature.isEmpty() && !CertificatePieces::placePicture(cursor, signature, 6.2, 10.7, {90, 40}, message))
        return false;
    // No photo, or a path that is not a file, leaves the certificate without one and still
    // succeeds.
    if (s.photoFile.trimmed().isEmpty() || !QFileInfo(s.photoFile).isFile())
        return true;
    return CertificatePieces::placePicture(cursor, s.photoFile, 0.72, photoTopInches(m_specialityLine, s.certType),
                                           {75, 95}, message);
}

bool OlderCertificate::typeKannadaParagraph(const CertificateCandidate &c, const CertificateSettings &s,
                                            DocumentCursor &cursor, QString *message)
{
    // Kannada texts are looked up by key in the loaded ini texts.
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    cursor.setBold(true);
    cursor.setAlignment(Alignment::Center);

    cursor.setFontName(kannadaFont);
    cursor.setFontSize(15);
    // Institution name and certifying sentence share one centred, bold 15-point line.
    cursor.typeText(kan("InstitutionName") + QLatin1Char(' ') + kan("CertifyingSentence"));
    cursor.typeParagraph();
    type(cursor, kannadaValueFont, 19, fieldColour, c.fnamekan);
    cursor.typeParagraph();
    type(cursor, kannadaFont, 15, black, kan("ThisPerson"));
    // The register number is typed in the English font between two Kannada phrases.
    type(cursor, englishFont, 13, fieldColour, CertificatePieces::registerTail(c.fregno) + QLatin1Char(' '));
    type(cursor, kannadaFont, 15, black, kan("WithRegisterNumber"));

    // The Kannada exam date is looked up through the settings' database; a failed lookup stops the
    // certificate with that call's message.
    QString examDate;
    if (!CertificatePieces::kannadaExamDate(s.db, c.fexamdate, &examDate, message))
        return false;
    type(cursor, kannadaValueFont, 16, fieldColour, examDate + QLatin1Char(' '));
    type(cursor, kannadaFont, 15, black, kan("ExamHeldInYear"));
    // Checked only here, after the lines above are typed; the message names the class in English.
    if (missing(c.fclassdesckan)) {
        *message = QStringLiteral("Error kannada class for ") + c.fclassdesc;
        return false;
    }
    type(cursor, kannadaValueFont, 16, fieldColour, c.fclassdesckan + QLatin1Char(' '));
    type(cursor, kannadaFont, 15, black, kan("PassedInClass"));
    cursor.typeParagraph();

    type(cursor, kannadaFont, 15, black, kan("DateWord"));
    type(cursor, kannadaValueFont, 16, fieldColour, c.convoFdatekan + QLatin1Char(' '));
    type(cursor, kannadaFont, 15, black, kan("HeldOn"));
    if (missing(c.fconvonamekan)) {
        *message = QStringLiteral("Error kannada convo name for ") + c.fconvoname;
        return false;
    }
    type(cursor, kannadaValueFont, 16, fieldColour, c.fconvonamekan + QLatin1Char(' '));
    type(cursor, kannadaFont, 15, black, kan("AtConvocation"));
    cursor.typeParagraph();
    spacer(cursor, kannadaValueFont, 3, black);

    // A speciality counts only when it is not blank.
    const bool speciality = !c.fspecial.trimmed().isEmpty();
    if (missing(c.fdescpnkan)) {
        *message = QStringLiteral("Error kannada degree for ") + c.fdescpn;
        return false;
    }
    // The degree line goes single-spaced only when a speciality line follows it; spacing returns
    // to 1.2 after both.
    if (speciality)
        cursor.setLineSpacing(LineSpacing::lines(1));
    type(cursor, kannadaValueFont, 19, degreeColour, c.fdescpnkan);
    cursor.typeParagraph();
    // Cleared for this candidate first, and set true only once the speciality line is actually
    // typed, so a failure above leaves it false.
    m_specialityLine = false;
    if (speciality) {
        if (missing(c.fspecialkan)) {
            *message = QStringLiteral("Speciality in kannada not entered for degree");
            return false;
        }
        type(cursor, kannadaValueFont, 14, degreeColour, QLatin1Char('(') + c.fspecialkan + QLatin1Char(')'));
        cursor.typeParagraph();
        m_specialityLine = true;
    }
    cursor.setLineSpacing(LineSpacing::lines(1.2));
    // The paragraph ends with the admission sentence and a thin 3-point spacer.
    type(cursor, kannadaFont, 15, black, kan("AdmittedToDegree"));
    cursor.typeParagraph();
    spacer(cursor, kannadaFont, 3, black);

    // The English paragraph's format.
    cursor.setAlignment(Alignment::Center);
    cursor.setLineSpacing(LineSpacing::lines(1.2));
    setFont(cursor, englishFont, 12, black);
    return true;
}

void OlderCertificate::typeEnglishParagraph(const CertificateCandidate &c, DocumentCursor &cursor)
{
    type(cursor, englishFont, 12, black,
         QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor, the members of the Academic "
                        "Council and Syndicate of ")
             + m_texts.english(QStringLiteral("UniversityName")) + QStringLiteral(", certify that, "));
    cursor.typeParagraph();
    spacer(cursor, displayFont, 3, black);
    type(cursor, displayFont, 14, fieldColour, c.fname + QLatin1Char(' '));
    cursor.typeParagraph();
    spacer(cursor, displayFont, 3, fieldColour);
    type(cursor, englishFont, 12, black, QStringLiteral("bearing Register Number "));
    type(cursor, englishFont, 13, fieldColour, CertificatePieces::registerTail(c.fregno) + QLatin1Char(' '));
    type(cursor, englishFont, 13, black, QStringLiteral("has been admitted to the degree of "));
    cursor.typeParagraph();
    spacer(cursor, displayFont, 3, black);
    type(cursor, displayFont, 14, degreeColour, c.fdescpn);
    cursor.typeParagraph();
    // Same blank test as the Kannada paragraph, which already failed when the Kannada speciality
    // was missing, so here both paragraphs show the speciality or neither does.
    if (!c.fspecial.trimmed().isEmpty()) {
        type(cursor, displayFont, 10, degreeColour, QLatin1Char('(') + c.fspecial + QLatin1Char(')'));
        cursor.typeParagraph();
    }
    spacer(cursor, displayFont, 3, degreeColour);
    type(cursor, englishFont, 12, black, QStringLiteral("at the "));
    type(cursor, englishFont, 13, fieldColour, c.fconvoname);
    type(cursor, englishFont, 13, black, QStringLiteral(" Convocation held on "));
    type(cursor, englishFont, 13, fieldColour, c.convoFdate + QLatin1Char(' '));
    type(cursor, englishFont, 13, black, QStringLiteral("having passed in the prescribed examination held in the year "));
    // properCase is applied to the text with its trailing space already added.
    type(cursor, englishFont, 13, fieldColour, CertificatePieces::properCase(c.fexamdate + QLatin1Char(' ')));
    type(cursor, englishFont, 13, black, QStringLiteral("and placed in "));
    type(cursor, englishFont, 13, fieldColour, CertificatePieces::properCase(c.fclassdesc + QLatin1Char(' ')));
    // Two paragraph ends leave one empty line before the closing block.
    cursor.typeParagraph();
    cursor.typeParagraph();
}

void OlderCertificate::typeClosingBlock(const CertificateCandidate &c, DocumentCursor &cursor)
{
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    const auto eng = [this](const char *key) { return m_texts.english(QLatin1String(key)); };

    // Italic covers only the seal sentences and the spacers after them.
    cursor.setItalic(true);
    type(cursor, kannadaFont, 13, black, kan("SealSentence"));
    cursor.typeParagraph();
    type(cursor, englishFont, 12, black, QStringLiteral("Given under the seal of the University."));
    cursor.typeParagraph();
    spacer(cursor, englishFont, 5, black);
    spacer(cursor, englishFont, 12, black);
    cursor.setItalic(false);
    cursor.setAlignment(Alignment::Left);
    spacer(cursor, englishFont, 12, black);
    // Without the speciality line one more empty paragraph is typed, making up for the line the
    // Kannada paragraph did not type.
    if (!m_specialityLine)
        spacer(cursor, englishFont, 12, black);

    // The address block is single-spaced, with Kannada labels at 10 points and English values at
    // 8.
    cursor.setLineSpacing(LineSpacing::lines(1));
    type(cursor, kannadaFont, 10, black, kan("CampusLine"));
    cursor.typeParagraph();
    type(cursor, englishFont, 8, black, eng("CampusLine"));
    cursor.typeParagraph();
    spacer(cursor, englishFont, 3, black);
    type(cursor, englishFont, 8, black, QStringLiteral("Pin code : ") + eng("PostalCode"));
    cursor.typeParagraph();
    type(cursor, kannadaFont, 10, black, kan("State"));
    type(cursor, englishFont, 8, black, QStringLiteral("Karnataka"));
    cursor.typeParagraph();
    type(cursor, kannadaFont, 10, black, kan("Country"));
    type(cursor, englishFont, 8, black, QStringLiteral("India"));
    cursor.typeParagraph();
    type(cursor, kannadaFont, 10, black, kan("DateLabel"));
    // The day comes from m_today, so tests can fix it; day and month take two digits each, day
    // first.
    type(cursor, englishFont, 8, black, QStringLiteral("Date : ") + m_today().toString(QStringLiteral("dd/MM/yyyy")));
    // The college line follows the date only when the candidate has a college code; its colour is
    // set before the paragraph break and stays for the text.
    if (!c.fcollcode.isEmpty()) {
        cursor.setColor(degreeColour);
        cursor.typeParagraph();
        cursor.typeText(QStringLiteral("College / Dept. : ") + c.fcollcode);
    }
}
