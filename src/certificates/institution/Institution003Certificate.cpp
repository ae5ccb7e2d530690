/*
 * Types the institution's bilingual degree certificate and supports its depository PDF. prepare
 * loads the texts, checks the Kannada font and finds the watermark picture, keeping its path in
 * m_watermark for exportPdf. build runs typeUpperPart (heading, formula, name, degree,
 * convocation), typeLowerPart (four detail lines, seal sentence, room for pictures, address, date
 * of issue, college) and placePictures in that order, stopping at the first failure.
 * m_kanSpecialityTyped, written through typeKannadaDegree, decides both an extra empty line in the
 * lower part and, via photoTopInches, the photograph's top.
 */
#include "Institution003Certificate.h"

#include "certificates/institution/CertificatePdfExport.h"
#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"

#include <QFileInfo>

namespace {

using CertificatePieces::isBlank;
using CertificatePieces::properCase;

const QString kannadaFont = QString::fromLatin1(KannadaFonts::brh);
const QString englishFont = QStringLiteral("Times New Roman");
const QString titleFont = QStringLiteral("Old English Text MT");
const QString arial = QStringLiteral("Arial");
const quint32 black = 0;
const quint32 nameGreen = 13056;   // RGB(0, 51, 0)
const quint32 valueColour = 6684723; // RGB(51, 0, 102)
const quint32 collegeColour = 192; // "&H000000C0"

void setFont(DocumentCursor &cursor, const QString &name, double size, quint32 colour, bool bold)
{
    cursor.setFontName(name);
    cursor.setFontSize(size);
    cursor.setColor(colour);
    cursor.setBold(bold);
}

void kannadaLine(DocumentCursor &cursor)
{
    setFont(cursor, kannadaFont, 15, black, true);
    cursor.setItalic(false);
}

void englishLine(DocumentCursor &cursor)
{
    setFont(cursor, englishFont, 14, black, false);
    cursor.setItalic(true);
}

// Ends the line typed and leaves an empty paragraph 4 points high.
void spacer4(DocumentCursor &cursor)
{
    // Both marks are 4 pt, so the line's end and the blank paragraph after it stay small.
    cursor.setFontSize(4);
    cursor.typeParagraph();
    cursor.typeParagraph();
}

// A function-local static, so the list is built once and the reference the constructor receives
// stays valid.
const QStringList &englishKeys()
{
    static const QStringList keys{QStringLiteral("CampusLine"), QStringLiteral("DistrictLine"),
                                  QStringLiteral("StateLine")};
    return keys;
}

// The twelve Kannada keys typeUpperPart and typeLowerPart read through m_texts.
const QStringList &kannadaKeys()
{
    static const QStringList keys{
        QStringLiteral("PreambleLine1"),     QStringLiteral("PreambleLine2"),
        QStringLiteral("AdmissionLine"),     QStringLiteral("RecognitionDegree"),
        QStringLiteral("RecognitionDiploma"), QStringLiteral("ConvocationDegree"),
        QStringLiteral("ConvocationDiploma"), QStringLiteral("RegNoLabel"),
        QStringLiteral("ClassLabel"),        QStringLiteral("ExamYearLabel"),
        QStringLiteral("ConvocationDateLabel"), QStringLiteral("SealSentence")};
    return keys;
}

} // namespace

QString Institution003Certificate::procedure()
{
    // The key under which registerLayout files this layout's factory.
    return QStringLiteral("Gen_Data_Report_ZTB");
}

void Institution003Certificate::registerLayout()
{
    CertificateLayouts::registerLayout(procedure(), [] { return std::make_unique<Institution003Certificate>(); });
}

QString Institution003Certificate::textsFileName()
{
    return QStringLiteral("institution-003-certificate.ini");
}

// Only declares the keys; the texts are read from disk by prepare.
Institution003Certificate::Institution003Certificate(QString textsPath, QString pictureFolder)
    : m_textsPath(std::move(textsPath))
    , m_pictureFolder(std::move(pictureFolder))
    , m_texts(QStringLiteral("institution's degree certificate"), englishKeys(), kannadaKeys())
{
}

CertificateRunRules Institution003Certificate::runRules() const
{
    CertificateRunRules rules;
    rules.serialRange = true;
    rules.nameCheck = false;
    rules.classCheck = true;
    rules.askWithoutPhoto = false;
    rules.confirmPrint = false;
    rules.secondDelay = true;
    rules.colourBox = true;
    rules.depositoryPdf = true;
    rules.top = {3.0, 3.1, 2.9, 3.0};
    return rules;
}

QString Institution003Certificate::degreeText(const QString &fdescpn)
{
    // Only " Of " between spaces is lowered after proper-casing, so a leading or trailing "Of"
    // keeps its capital.
    return properCase(fdescpn).replace(QStringLiteral(" Of "), QStringLiteral(" of "));
}

double Institution003Certificate::photoTopInches(bool kanSpecialityTyped, const QString &certType,
                                                 const QString &databaseName, const QString &convoCode)
{
    const bool distance = databaseName == QLatin1String("CONVODIST");
    if (convoCode == QLatin1String("027"))
        return distance ? 8.5 : 8.7;
    if (kanSpecialityTyped && certType == QLatin1String("1"))
        return distance ? 8.2 : 8.8;
    if (kanSpecialityTyped)
        return 8.7;
    return distance ? 8.2 : 8.7;
}

bool Institution003Certificate::prepare(const CertificateSettings &settings, QString *message)
{
    Q_UNUSED(settings);
    // Cleared once per run; build writes it only through typeKannadaDegree.
    m_kanSpecialityTyped = false;
    const std::optional<QString> path = CertificatePieces::textsFile(m_textsPath, textsFileName(), message);
    if (!path || !m_texts.load(*path, message))
        return false;
    // setCheckKannadaFont-style switching aside, a missing font fails preparation before any page
    // is typed.
    if (m_checkFonts && !KannadaFonts::isInstalled(kannadaFont)) {
        *message = KannadaFonts::missingFontMessage(kannadaFont);
        return false;
    }
    // The pictures' folder is resolved here only to find the watermark, so a missing folder fails
    // preparation, though placePictures resolves it again for each certificate.
    const std::optional<QString> pictures = CertificatePieces::pictureFolder(m_pictureFolder, message);
    if (!pictures)
        return false;
    // Empty when there is no img/mcwm.jpg, in which case exportPdf writes the PDF without a
    // watermark.
    m_watermark = CertificatePdfExport::watermarkPath(*pictures);
    return true;
}

bool Institution003Certificate::build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                                      DocumentCursor &cursor, QString *message)
{
    if (!typeUpperPart(candidate, settings, cursor, message))
        return false;
    typeLowerPart(candidate, settings, cursor);
    return placePictures(settings, cursor, message);
}

bool Institution003Certificate::typeUpperPart(const CertificateCandidate &c, const CertificateSettings &s,
                                              DocumentCursor &cursor, QString *message)
{
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    const quint32 colour = s.colourNumber;

    // Resets paragraph and character state for each certificate so nothing from the previous page
    // carries into the heading.
    cursor.setLineSpacing(LineSpacing::lines(1));
    cursor.setSpaceAfter(0);
    cursor.setBold(true);
    cursor.setAlignment(Alignment::Center);
    if (!CertificatePieces::typeHeading(c, s, cursor, message))
        return false;

    kannadaLine(cursor);
    cursor.typeText(kan("PreambleLine1"));
    cursor.typeParagraph();
    englishLine(cursor);
    cursor.typeText(QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor,"));
    spacer4(cursor);
    kannadaLine(cursor);
    cursor.typeText(kan("PreambleLine2"));
    cursor.typeParagraph();
    englishLine(cursor);
    cursor.typeText(QStringLiteral("the members of the Academic Council and the Syndicate"));
    spacer4(cursor);

    // The colour is the run's colour number from the settings, not a fixed constant.
    setFont(cursor, titleFont, 20, colour, true);
    cursor.setItalic(false);
    cursor.typeText(QStringLiteral("Certify that"));
    // The font name returns to englishFont before spacer4, so the paragraph marks after "Certify
    // that" are not in the title face.
    cursor.setFontName(englishFont);
    spacer4(cursor);

    cursor.setFontName(arial);
    cursor.setFontSize(18);
    cursor.setBold(true);
    cursor.setItalic(false);
    cursor.setColor(nameGreen);
    cursor.typeText(c.fname + QLatin1Char(' '));
    spacer4(cursor);

    kannadaLine(cursor);
    cursor.typeText(kan("AdmissionLine"));
    cursor.typeParagraph();
    englishLine(cursor);
    cursor.typeText(s.diploma ? QStringLiteral("has been duly admitted to the")
                              : QStringLiteral("has been duly admitted to the Degree of"));
    spacer4(cursor);

    const bool degreeInKannada = s.degkan == QLatin1String("T");
    const bool speciality = !isBlank(c.fspecial);
    // With the degree also in Kannada, that line comes first and is closed by its own paragraph;
    // typeKannadaDegree may set m_kanSpecialityTyped here.
    if (degreeInKannada) {
        if (!CertificatePieces::typeKannadaDegree(cursor, c, colour, &m_kanSpecialityTyped, message))
            return false;
        cursor.typeParagraph();
    }

    setFont(cursor, titleFont, 22, colour, true);
    cursor.setItalic(false);
    cursor.typeText(degreeText(c.fdescpn));
    if (speciality) {
        cursor.typeParagraph();
        cursor.setFontName(arial);
        cursor.setFontSize(14);
        cursor.setColor(colour);
        cursor.typeText(QLatin1Char('(') + properCase(c.fspecial) + QLatin1Char(')'));
    }
    // The gap below the degree is 4 pt after a Kannada degree line and 7 pt otherwise; the two
    // marks end the line and leave one blank paragraph.
    cursor.setFontSize(degreeInKannada ? 4 : 7);
    cursor.typeParagraph();
    cursor.typeParagraph();

    kannadaLine(cursor);
    cursor.typeText(s.diploma ? kan("RecognitionDiploma") : kan("RecognitionDegree"));
    cursor.typeParagraph();
    englishLine(cursor);
    cursor.typeText(QStringLiteral("in recognition of the fulfilment of requirements"));
    spacer4(cursor);
    kannadaLine(cursor);
    // The Kannada convocation name is placed directly before the convocation text, with no
    // separator added.
    cursor.typeText(c.fconvonamekan + (s.diploma ? kan("ConvocationDiploma") : kan("ConvocationDegree")));
    cursor.typeParagraph();
    englishLine(cursor);
    // Both English endings close with "Convocation as indicated below:", which introduces the
    // detail lines of typeLowerPart.
    cursor.typeText((s.diploma ? QStringLiteral("as said, at the ") : QStringLiteral("for the said Degree at the "))
                    + c.fconvoname + QStringLiteral(" Convocation as indicated below:"));
    cursor.typeParagraph();
    return true;
}

void Institution003Certificate::typeLowerPart(const CertificateCandidate &c, const CertificateSettings &s,
                                              DocumentCursor &cursor)
{
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    const auto eng = [this](const char *key) { return m_texts.english(QLatin1String(key)); };

    // Italic from the last English line is turned off before the blank paragraph that separates
    // the formula from the details.
    cursor.setItalic(false);
    cursor.typeParagraph();
    // Each detail line: the Kannada label, the English label, the value.
    const auto detail = [&cursor](const QString &kannada, const QString &english, const QString &value) {
        setFont(cursor, kannadaFont, 15, black, true);
        cursor.typeText(kannada);
        setFont(cursor, arial, 13, black, false);
        cursor.typeText(english);
        setFont(cursor, arial, 12, valueColour, true);
        cursor.typeText(value);
        cursor.typeParagraph();
    };
    detail(kan("RegNoLabel"), QStringLiteral("Reg. No. : "), CertificatePieces::registerTail(c.fregno));
    // A space is appended before proper-casing, the same way for class, examination year and
    // convocation date.
    detail(kan("ClassLabel"), QStringLiteral("Class / Grade : "), properCase(c.fclassdesc + QLatin1Char(' ')));
    detail(kan("ExamYearLabel"), QStringLiteral("Year of Examination : "),
           properCase(c.fexamdate + QLatin1Char(' ')));
    detail(kan("ConvocationDateLabel"), QStringLiteral("Date of Convocation : "),
           properCase(c.convoFdate + QLatin1Char(' ')));
    cursor.setFontSize(12);

    // The seal sentence, centred and italic.
    cursor.setAlignment(Alignment::Center);
    cursor.setFontName(kannadaFont);
    cursor.setFontSize(14);
    cursor.setItalic(true);
    cursor.setColor(black);
    cursor.typeText(kan("SealSentence"));
    cursor.typeParagraph();
    cursor.setFontName(englishFont);
    cursor.setFontSize(14);
    // Bold is already on from the last detail value, so the Kannada seal line above is bold as
    // well.
    cursor.setBold(true);
    cursor.setItalic(true);
    cursor.typeText(QStringLiteral("Given under the seal of the University."));
    cursor.typeParagraph();
    CertificatePieces::spacer(cursor, 5);
    CertificatePieces::spacer(cursor, 12);
    if (CertificatePieces::isDistance(s))
        CertificatePieces::spacer(cursor, 5);
    cursor.setItalic(false);
    cursor.setAlignment(Alignment::Left);
    // The room for the photograph and signature is one paragraph, plus one without a Kannada
    // speciality, plus one for convocation "027", plus four: 5 to 7 in all; speciality typed with
    // "027" gives 1 + 0 + 1 + 4 = 6.
    cursor.typeParagraph();
    if (!m_kanSpecialityTyped)
        cursor.typeParagraph();
    if (s.convoCode == QLatin1String("027"))
        cursor.typeParagraph();
    for (int i = 0; i < 4; ++i)
        cursor.typeParagraph();

    // The address block, the date of issue and the college.
    cursor.setFontName(arial);
    cursor.setFontSize(8);
    // The address comes from the English section of the texts file, in campus, district, state
    // order.
    for (const char *line : {"CampusLine", "DistrictLine", "StateLine"}) {
        cursor.typeText(eng(line));
        cursor.typeParagraph();
    }
    CertificatePieces::spacer(cursor, 3);
    cursor.setFontSize(8);
    // The depository mode shows the date the certificate was printed on.
    const QDate issued = s.pdfMode ? c.fprinteddate : s.certificateDate;
    // Written with two-digit day and month and a four-digit year.
    cursor.typeText(QStringLiteral("Date of Issue : ") + issued.toString(QStringLiteral("dd/MM/yyyy")));
    // The college code gets its own paragraph only when the candidate has one; the last line typed
    // has no closing paragraph mark.
    if (!c.fcollcode.isEmpty()) {
        cursor.typeParagraph();
        CertificatePieces::spacer(cursor, 3);
        cursor.setFontSize(8);
        cursor.setColor(collegeColour);
        cursor.typeText(c.fcollcode);
    }
}

bool Institution003Certificate::placePictures(const CertificateSettings &s, DocumentCursor &cursor,
                                              QString *message)
{
    const std::optional<QString> folder = CertificatePieces::pictureFolder(m_pictureFolder, message);
    if (!folder)
        return false;
    // A seal that is not found is skipped; a placement that fails returns at once, leaving
    // pictures already placed on the page.
    const QString seal = DataFolder::findNoCase(*folder, QStringLiteral("seal.jpg"));
    if (!seal.isEmpty() && !CertificatePieces::placePicture(cursor, seal, 3.65, 10, {}, message))
        return false;
    // Only the signature the box chooses: no fall-back to the other one.
    const QString signature =
        DataFolder::findNoCase(*folder, s.facsimile ? QStringLiteral("vc.jpg") : QStringLiteral("vcm.jpg"));
    if (!signature.isEmpty() && !CertificatePieces::placePicture(cursor, signature, 6.2, 10.3, {110, 60}, message))
        return false;
    // The photograph's top comes from photoTopInches with the same flag and convocation that sized
    // the empty lines, so the photograph follows the text's height.
    if (!isBlank(s.photoFile) && QFileInfo(s.photoFile).isFile()
        && !CertificatePieces::placePicture(
            cursor, s.photoFile, 0.5, photoTopInches(m_kanSpecialityTyped, s.certType, s.databaseName, s.convoCode),
            {75, 95}, message))
        return false;
    return true;
}

bool Institution003Certificate::exportPdf(const Document &document, const QString &path, const QString &certNo,
                                          QString *error)
{
    // Uses the watermark path prepare found; an empty path produces a PDF with only the number box
    // added.
    return CertificatePdfExport::ExportCertificatePdf(document, path, certNo, m_watermark, error);
}
