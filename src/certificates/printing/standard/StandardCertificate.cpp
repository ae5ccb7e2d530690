/*
 * Types the standard certificate through a DocumentCursor. prepare runs first: it loads the texts
 * and, unless switched off, checks the Kannada fonts. build then types each candidate: heading,
 * Kannada block, English block, seal and address, then pictures. The cursor carries font, size,
 * colour, alignment and spacing forward, so each block depends on the state the one before it
 * leaves. m_kanSpecialityTyped is set in the Kannada block; later it adds an empty paragraph above
 * the address block and moves the photograph's top. A failing step sets the message and makes
 * build return false.
 */
#include "StandardCertificate.h"

#include "certificates/printing/CertificateLayouts.h"
#include "certificates/printing/CertificatePieces.h"
#include "platform/db/Sql.h"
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
// Parsed once from the hex colour texts: fieldColour marks the candidate's values, and
// degreeColour marks the degree, the speciality and the college line.
const quint32 fieldColour = colorNumberFromHexText(QStringLiteral("&H00675825"));
const quint32 degreeColour = colorNumberFromHexText(QStringLiteral("&H000000C0"));

// Type "1" carries the register number, the exam year and the class. Any other type takes the
// MPhil/PhD wording instead.
bool isTypeOne(const CertificateSettings &s)
{
    return s.certType == QLatin1String("1");
}

// Sets name, size and colour together, so no colour from earlier text carries over.
void setFont(DocumentCursor &cursor, const QString &name, double size, quint32 colour)
{
    cursor.setFontName(name);
    cursor.setFontSize(size);
    cursor.setColor(colour);
}

// The Kannada text style and value style of the Kannada block.
void kannadaText(DocumentCursor &cursor)
{
    setFont(cursor, kannadaFont, 15, black);
}

void kannadaValue(DocumentCursor &cursor)
{
    setFont(cursor, kannadaValueFont, 16, fieldColour);
}

using CertificatePieces::isDistance;
using CertificatePieces::properCase;
using CertificatePieces::registerTail;
using CertificatePieces::spacer;

// The error build reports when the English convocation name is null.
QString nullError()
{
    return CertificatePieces::runtimeError(QStringLiteral("94"), QStringLiteral("Invalid use of Null"));
}

} // namespace

QString StandardCertificate::procedure()
{
    return QStringLiteral("Gen_Data_Report");
}

void StandardCertificate::registerLayout()
{
    // Each request creates a new instance with the default texts and picture paths.
    CertificateLayouts::registerLayout(procedure(), [] { return std::make_unique<StandardCertificate>(); });
}

StandardCertificate::StandardCertificate(QString textsPath, QString pictureFolder)
    : m_textsPath(std::move(textsPath))
    , m_pictureFolder(std::move(pictureFolder))
{
}

// With the speciality line, type "2" gives 8.43 for any database, and type "1" gives 8.7 on
// CONVODIST and 8.65 on any other database. Without the line, the result is 8.4 on CONVODIST and
// 8.425 on any other database.
double StandardCertificate::photoTopInches(bool kanSpecialityTyped, const QString &certType,
                                           const QString &databaseName)
{
    const bool distance = databaseName == QLatin1String("CONVODIST");
    if (kanSpecialityTyped) {
        if (certType != QLatin1String("1"))
            return 8.43;
        return distance ? 8.7 : 8.65;
    }
    return distance ? 8.4 : 8.425;
}

bool StandardCertificate::prepare(const CertificateSettings &settings, QString *message)
{
    Q_UNUSED(settings);
    // Reset so that a previous run's last candidate cannot move this run's first photograph.
    m_kanSpecialityTyped = false;
    const std::optional<QString> path =
        CertificatePieces::textsFile(m_textsPath, StandardCertificateTexts::fileName(), message);
    // Without a texts path, or when load fails, prepare fails and build must not be run.
    if (!path || !m_texts.load(*path, message))
        return false;
    // The font check runs only when m_checkFonts is on.
    return !m_checkFonts || CertificatePieces::kannadaFontsInstalled(message);
}

bool StandardCertificate::build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                                DocumentCursor &cursor, QString *message)
{
    // Paragraph set-up: every line of the certificate is bold.
    cursor.setLineSpacing(LineSpacing::lines(1.2));
    cursor.setSpaceAfter(0);
    cursor.setBold(true);
    cursor.setAlignment(Alignment::Center);

    // The two blocks short-circuit: the Kannada block is not typed when the heading fails.
    if (!typeHeading(candidate, settings, cursor, message) || !typeKannadaBlock(candidate, settings, cursor, message))
        return false;
    // Only null is refused here; an empty but non-null convocation name passes on to the English
    // block.
    if (candidate.fconvoname.isNull()) {
        *message = nullError();
        return false;
    }
    typeEnglishBlock(candidate, settings, cursor);
    typeSealAndAddress(candidate, settings, cursor);
    // Pictures go last, at fixed page positions, after all the text is typed.
    return placePictures(settings, cursor, message);
}

bool StandardCertificate::typeHeading(const CertificateCandidate &c, const CertificateSettings &s,
                                      DocumentCursor &cursor, QString *message)
{
    return CertificatePieces::typeHeading(c, s, cursor, message);
}

bool StandardCertificate::typeKannadaBlock(const CertificateCandidate &c, const CertificateSettings &s,
                                           DocumentCursor &cursor, QString *message)
{
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    const bool typeOne = isTypeOne(s);

    // Only the name and size change here; the colour is whatever the heading left.
    cursor.setFontName(kannadaFont);
    cursor.setFontSize(15);
    cursor.typeText(kan("CertifyingSentence"));
    cursor.typeParagraph();
    // Set again after the paragraph mark, so that they hold for the following paragraphs.
    cursor.setLineSpacing(LineSpacing::lines(1.2));
    cursor.setAlignment(Alignment::Center);

    setFont(cursor, kannadaValueFont, 19, fieldColour);
    cursor.typeText(c.fnamekan);
    cursor.typeParagraph();
    cursor.setColor(black);

    kannadaText(cursor);
    cursor.typeText(kan("ThisPerson"));
    // Type one types the register number in the English font between two Kannada texts.
    if (typeOne) {
        setFont(cursor, englishFont, 13, fieldColour);
        cursor.typeText(registerTail(c.fregno) + QLatin1Char(' '));
        kannadaText(cursor);
        cursor.typeText(kan("WithRegisterNumber"));
    }

    QString examDate;
    // The Kannada exam date is looked up through the database; a failed lookup stops the block.
    if (!CertificatePieces::kannadaExamDate(s.db, c.fexamdate, &examDate, message))
        return false;
    kannadaValue(cursor);
    // The trailing space keeps each value apart from the fixed text that follows; later values use
    // the same pattern.
    cursor.typeText(examDate + QLatin1Char(' '));

    kannadaText(cursor);
    if (typeOne) {
        cursor.typeText(kan("ExamHeldInYear"));
        cursor.typeParagraph();
        // A blank Kannada class refuses the candidate, and the message names the English class.
        if (c.fclassdesckan.trimmed().isEmpty()) {
            *message = QStringLiteral("Error kannada class for ") + c.fclassdesc;
            return false;
        }
        kannadaValue(cursor);
        cursor.typeText(c.fclassdesckan + QLatin1Char(' '));
        kannadaText(cursor);
        cursor.typeText(kan("PassedInClass"));
    } else {
        cursor.typeText(kan("ExaminedInYear"));
        kannadaValue(cursor);
        // Only the first three letters decide: "MPL..." takes the MPhil text, and anything else
        // takes the PhD text.
        cursor.typeText(c.fdegree.left(3) == QLatin1String("MPL") ? kan("MPhil") : kan("PhD"));
        kannadaText(cursor);
        cursor.typeText(kan("QualifiedForDegree"));
    }
    cursor.typeParagraph();

    kannadaText(cursor);
    cursor.typeText(kan("DateWord"));
    kannadaValue(cursor);
    cursor.typeText(c.convoFdatekan + QLatin1Char(' '));
    kannadaText(cursor);
    cursor.typeText(kan("HeldOn"));
    // A blank Kannada convocation name refuses the candidate; the message names the English name.
    if (c.fconvonamekan.trimmed().isEmpty()) {
        *message = QStringLiteral("Error kannada convo name for ") + c.fconvoname;
        return false;
    }
    kannadaValue(cursor);
    cursor.typeText(c.fconvonamekan + QLatin1Char(' '));
    kannadaText(cursor);
    cursor.typeText(kan("AtConvocation"));
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Center);
    cursor.setFontName(kannadaValueFont);
    cursor.setLineSpacing(LineSpacing::lines(1.2));

    // Distance runs leave out the spacer(3) gaps around the degree.
    if (!isDistance(s))
        spacer(cursor, 3);
    // With a speciality, the degree lines get single spacing; 1.2 lines comes back after them.
    const bool speciality = !c.fspecial.trimmed().isEmpty();
    if (speciality)
        cursor.setLineSpacing(LineSpacing::lines(1));
    // The Kannada degree lines are typed only when degkan is "T". Otherwise m_kanSpecialityTyped
    // stays false from prepare.
    if (s.degkan == QLatin1String("T")) {
        if (c.fdescpnkan.trimmed().isEmpty()) {
            *message = QStringLiteral("Error kannada degree for ") + c.fdescpn;
            return false;
        }
        setFont(cursor, kannadaValueFont, 19, degreeColour);
        cursor.typeText(c.fdescpnkan);
        cursor.typeParagraph();
        // Reset for each candidate, so a previous candidate's speciality does not lower this one's
        // photograph.
        m_kanSpecialityTyped = false;
        // An English speciality with no Kannada text refuses the candidate.
        if (speciality) {
            if (c.fspecialkan.trimmed().isEmpty()) {
                *message = QStringLiteral("Speciality in kannada not entered for degree");
                return false;
            }
            setFont(cursor, kannadaValueFont, 14, degreeColour);
            cursor.typeText(QLatin1Char('(') + c.fspecialkan + QLatin1Char(')'));
            cursor.typeParagraph();
            // Set only once the speciality line has been typed.
            m_kanSpecialityTyped = true;
        }
    }
    cursor.setLineSpacing(LineSpacing::lines(1.2));

    kannadaText(cursor);
    cursor.typeText(kan("AdmittedToDegree"));
    cursor.typeParagraph();
    if (!isDistance(s))
        spacer(cursor, 3);

    cursor.setAlignment(Alignment::Center);
    cursor.setLineSpacing(LineSpacing::lines(1.2));
    // Leaves the cursor centred, at 1.2 lines, in the English font at 12 pt black;
    // typeEnglishBlock starts typing in that state without setting a font.
    setFont(cursor, englishFont, 12, black);
    return true;
}

void StandardCertificate::typeEnglishBlock(const CertificateCandidate &c, const CertificateSettings &s,
                                           DocumentCursor &cursor)
{
    const bool typeOne = isTypeOne(s);
    const auto english12 = [&cursor] { setFont(cursor, englishFont, 12, black); };

    // Typed in the 12 pt English font that the Kannada block left; the institution name comes from
    // the texts file.
    cursor.typeText(QStringLiteral("We, the Chancellor, the Pro-Chancellor, the Vice-Chancellor, the members of the "
                                   "Academic Council and Syndicate of ")
                    + m_texts.english(QStringLiteral("InstitutionName")) + QStringLiteral(", certify that, "));
    // Only types other than "1" add the recommendation line, as a paragraph of its own.
    if (!typeOne) {
        cursor.typeParagraph();
        cursor.typeText(QStringLiteral("on the recommendation of the Board of Examiners,"));
    }
    cursor.typeParagraph();

    // The candidate's name in the display font.
    cursor.setAlignment(Alignment::Center);
    cursor.setFontName(displayFont);
    spacer(cursor, 3);
    cursor.setFontSize(14);
    cursor.setColor(fieldColour);
    // The trailing space is typed before the paragraph ends.
    cursor.typeText(c.fname + QLatin1Char(' '));
    cursor.typeParagraph();
    spacer(cursor, 3);
    english12();

    // The register number is typed in 13 pt and field colour, and the colour goes back to black.
    // The size stays 13 pt for the following text.
    if (typeOne) {
        cursor.typeText(QStringLiteral("bearing Register Number "));
        cursor.setFontSize(13);
        cursor.setColor(fieldColour);
        cursor.typeText(registerTail(c.fregno) + QLatin1Char(' '));
        cursor.setColor(black);
    }
    cursor.typeText(QStringLiteral("has been admitted to the degree of "));
    cursor.setAlignment(Alignment::Center);
    cursor.typeParagraph();

    // The degree and its speciality in the display font.
    cursor.setFontName(displayFont);
    spacer(cursor, 3);
    cursor.setFontSize(14);
    cursor.setColor(degreeColour);
    cursor.typeText(c.fdescpn);
    cursor.typeParagraph();
    // The speciality goes in 10 pt, still in the degree colour.
    if (!c.fspecial.trimmed().isEmpty()) {
        cursor.setFontSize(10);
        cursor.typeText(QLatin1Char('(') + c.fspecial + QLatin1Char(')'));
        cursor.typeParagraph();
    }
    spacer(cursor, 3);
    english12();

    // The convocation paragraph: values in 13 pt, the fixed texts after the first value too.
    cursor.setAlignment(Alignment::Center);
    cursor.typeText(QStringLiteral("at the "));
    // The lambda leaves the field colour set, so every call is followed by setColor(black).
    const auto value = [&cursor](const QString &text) {
        cursor.setFontSize(13);
        cursor.setColor(fieldColour);
        cursor.typeText(text);
    };
    value(c.fconvoname);
    cursor.setColor(black);
    cursor.typeText(QStringLiteral(" Convocation held on "));
    value(c.convoFdate + QLatin1Char(' '));
    cursor.setColor(black);
    if (typeOne) {
        cursor.typeText(QStringLiteral("having passed in the prescribed examination held in the year "));
        // The exam date and class are passed through properCase before typing.
        value(properCase(c.fexamdate + QLatin1Char(' ')));
        cursor.setColor(black);
        cursor.typeText(QStringLiteral("and placed in "));
        value(properCase(c.fclassdesc + QLatin1Char(' ')));
    }
    // Two paragraph marks leave an empty line above the seal sentence.
    cursor.typeParagraph();
    cursor.typeParagraph();
}

void StandardCertificate::typeSealAndAddress(const CertificateCandidate &c, const CertificateSettings &s,
                                             DocumentCursor &cursor)
{
    const auto kan = [this](const char *key) { return m_texts.kannada(QLatin1String(key)); };
    const auto eng = [this](const char *key) { return m_texts.english(QLatin1String(key)); };

    // The seal sentence, centred and italic.
    cursor.setAlignment(Alignment::Center);
    cursor.setItalic(true);
    cursor.setColor(black);
    setFont(cursor, kannadaFont, 13, black);
    cursor.typeText(kan("SealSentence"));
    cursor.typeParagraph();
    setFont(cursor, englishFont, 12, black);
    cursor.typeText(QStringLiteral("Given under the seal of the University."));
    cursor.typeParagraph();
    // The spacers 5 and 12 sit between the seal sentence and the address block; distance runs add
    // another 5.
    spacer(cursor, 5);
    spacer(cursor, 12);
    if (isDistance(s))
        spacer(cursor, 5);
    cursor.setItalic(false);
    cursor.setAlignment(Alignment::Left);
    cursor.typeParagraph();
    // Without the Kannada speciality line, an empty paragraph takes its place above the address
    // block.
    if (!m_kanSpecialityTyped)
        cursor.typeParagraph();

    // The address block, one line apart, ending with the certificate date and the college.
    cursor.setLineSpacing(LineSpacing::lines(1));
    const auto kannada10 = [&cursor](const QString &text) {
        setFont(cursor, kannadaFont, 10, black);
        cursor.typeText(text);
    };
    const auto english8 = [&cursor](const QString &text) {
        setFont(cursor, englishFont, 8, black);
        cursor.typeText(text);
    };
    kannada10(kan("CampusLine"));
    cursor.typeParagraph();
    english8(eng("CampusLine"));
    cursor.typeParagraph();
    spacer(cursor, 3);
    english8(QStringLiteral("Pin code : ") + eng("PostalCode"));
    cursor.typeParagraph();
    kannada10(kan("State") + QStringLiteral(" / "));
    english8(eng("State"));
    cursor.typeParagraph();
    kannada10(kan("Country") + QStringLiteral(" / "));
    english8(eng("Country"));
    cursor.typeParagraph();
    kannada10(kan("DateLabel") + QStringLiteral(" / "));
    // The certificate date comes from the settings, written as day/month/four-digit year.
    english8(QStringLiteral("Date : ") + s.certificateDate.toString(QStringLiteral("dd/MM/yyyy")));
    // The college line is typed only for a non-empty code, in the degree colour, and no paragraph
    // mark follows it.
    if (!c.fcollcode.isEmpty()) {
        cursor.typeParagraph();
        cursor.setColor(degreeColour);
        cursor.typeText(QStringLiteral("College / Dept. : ") + c.fcollcode);
    }
}

bool StandardCertificate::placePictures(const CertificateSettings &s, DocumentCursor &cursor, QString *message)
{
    // Without a picture folder nothing is placed and build fails.
    const std::optional<QString> folder = CertificatePieces::pictureFolder(m_pictureFolder, message);
    if (!folder)
        return false;
    struct Picture
    {
        QString path;
        QPointF at;
        QSizeF size;
    };
    QList<Picture> pictures;
    // The file is matched by name without regard to case. A missing seal is left out without a
    // message, and its empty size is left to placePicture.
    const QString seal = DataFolder::findNoCase(*folder, QStringLiteral("seal.jpg"));
    if (!seal.isEmpty())
        pictures.append({seal, {3.65, 10.1}, {}});
    // Only the signature the box chooses: no fall-back to the other one.
    const QString signature =
        DataFolder::findNoCase(*folder, s.facsimile ? QStringLiteral("vc.jpg") : QStringLiteral("vcm.jpg"));
    if (!signature.isEmpty())
        pictures.append({signature, {6.2, 10.7}, {90, 40}});
    // The photograph is placed only when its path is not blank and names an existing file;
    // otherwise it is left out here.
    if (!s.photoFile.trimmed().isEmpty() && QFileInfo(s.photoFile).isFile())
        pictures.append(
            {s.photoFile, {0.6, photoTopInches(m_kanSpecialityTyped, s.certType, s.databaseName)}, {75, 95}});

    // Pictures go in the order seal, signature, photograph. The first failure stops the rest, and
    // any already placed stay on the page.
    for (const Picture &picture : pictures)
        if (!CertificatePieces::placePicture(cursor, picture.path, picture.at.x(), picture.at.y(), picture.size,
                                             message))
            return false;
    return true;
}
