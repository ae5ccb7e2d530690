/*
 * Types one award page through the cursor in a fixed order: heading, title, the certificate
 * sentence, the date, place and signature block, then the seal and signature pictures. The cursor
 * keeps its font, bold and alignment from one call to the next, so each helper sets what it needs
 * before typing and leaves its settings for the next. A step that fails fills the caller's Failure
 * and returns false, and type stops there, leaving the page partly typed. topMarginInches and
 * lineSpacingLines give the page values a caller sets up before typing.
 */
#include "AwardPage.h"

#include "certificates/awards/AmountInWords.h"
#include "certificates/printing/CertificatePieces.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/files/DataFolder.h"

#include <array>

namespace {

using CertificatePieces::properCase;
using Icon = CertificateRunHost::Icon;

// Colours are packed with red in the low byte, green in the next and blue above: darkRed's 192 is
// red alone, and darkBlue is 96×65536 + 32×256.
const quint32 darkBlue = 6299648; // 0, 32, 96
const quint32 blue = 12611584;    // 0, 112, 192
const quint32 darkRed = 192;      // 192, 0, 0
const quint32 black = 0;

// Sets name, size and colour but not bold, which carries over from whatever set it last.
void setFont(DocumentCursor &cursor, const QString &name, double size, quint32 colour)
{
    cursor.setFontName(name);
    cursor.setFontSize(size);
    cursor.setColor(colour);
}

// The sentence alternates the lead-in style of its fixed phrases and the value style of the
// candidate's data.
void leadIn(DocumentCursor &cursor, const QString &text)
{
    setFont(cursor, QStringLiteral("Brush Script MT"), 22, blue);
    cursor.typeText(text);
}

// The value style's size defaults to 20; only the cash page's subject uses 23.
void value(DocumentCursor &cursor, const QString &text, double size = 20)
{
    setFont(cursor, QStringLiteral("AR CENA"), size, darkRed);
    cursor.typeText(text);
}

// Only the size changes before the empty paragraph, so the paragraph's height follows it; the size
// stays set, and the next text must set its own.
void spacer(DocumentCursor &cursor, double size)
{
    cursor.setFontSize(size);
    cursor.typeParagraph();
}

// The degree's words: proper case, " Of " in lower case, and on the gold and cash pages
// " And " too.
QString degreeWords(const QString &text, AwardKind kind)
{
    // The replacements are case-sensitive and need a space on each side: if properCase gives
    // "Master Of Arts And Science", the rank page keeps "Master of Arts And Science" and the gold
    // and cash pages get "Master of Arts and Science".
    QString words = properCase(text).replace(QStringLiteral(" Of "), QStringLiteral(" of "));
    if (kind != AwardKind::Rank)
        words.replace(QStringLiteral(" And "), QStringLiteral(" and "));
    return words;
}

// The distance-education heading wins over the university line; when neither applies nothing is
// typed, but the rank page still gets its empty line.
bool typeHeading(AwardKind kind, const AwardRegistration &r, const AwardPageSettings &s, DocumentCursor &cursor,
                 AwardPage::Failure *failure)
{
    CertificateSettings settings;
    settings.db = s.db;
    settings.databaseName = s.databaseName;
    settings.unitCode = s.unitCode;
    const bool rank = kind == AwardKind::Rank;
    const bool distance = CertificatePieces::isDistance(settings);
    QString heading;
    if (distance) {
        heading = QStringLiteral("DISTANCE EDUCATION");
        if (rank)
            setFont(cursor, QStringLiteral("Arial"), 16, black);
        else
            setFont(cursor, QStringLiteral("Algerian"), 18, darkBlue);
        cursor.setBold(true);
    } else if (CertificatePieces::hasHeadingLine(r.funivcode, settings)) {
        // universityName writes its message straight into the failure; only the exact text "Error
        // in University" gets the exclamation icon, and any other message gets none.
        const std::optional<QString> name = CertificatePieces::universityName(r.funivcode, settings, &failure->message);
        if (!name) {
            failure->icon = failure->message == QLatin1String("Error in University") ? Icon::Exclamation : Icon::None;
            return false;
        }
        heading = *name;
        // Boldness and colour as they stand, except that the rank page's heading is bold.
        cursor.setFontName(QStringLiteral("Calibri"));
        cursor.setFontSize(16);
        if (rank)
            cursor.setBold(true);
    }
    if (!heading.isEmpty()) {
        cursor.typeText(heading);
        cursor.typeParagraph();
        // On the rank page a 5-point paragraph follows the heading, then the size goes back to 16
        // and bold is cleared for the empty line below.
        if (rank) {
            spacer(cursor, 5);
            cursor.setFontSize(16);
            cursor.setBold(false);
        }
    }
    // The rank page has an empty line above its title, with or without a heading.
    if (rank)
        cursor.typeParagraph();
    return true;
}

// The empty result after the switch covers a kind outside the three enumerators.
QString title(AwardKind kind)
{
    switch (kind) {
    case AwardKind::Rank:
        return QStringLiteral("RANK CERTIFICATE");
    case AwardKind::Gold:
        return QStringLiteral("GOLD MEDAL CERTIFICATE");
    case AwardKind::Cash:
        return QStringLiteral("CASH AWARD CERTIFICATE");
    }
    return {};
}

// Each value ends in a space, so the next lead-in phrase is separated from it. The cash sentence
// has no register number.
bool typeSentence(AwardKind kind, const AwardRegistration &r, DocumentCursor &cursor, AwardPage::Failure *failure)
{
    cursor.setAlignment(Alignment::Justify);
    leadIn(cursor, QStringLiteral("Certified that "));
    value(cursor, properCase(r.fname + QLatin1Char(' ')));
    switch (kind) {
    case AwardKind::Rank: {
        leadIn(cursor, QStringLiteral("Register No. "));
        value(cursor, CertificatePieces::registerTail(r.fregno) + QLatin1Char(' '));
        leadIn(cursor, QStringLiteral("has secured "));
        const QString word = AwardPage::rankWord(r.frank);
        // The numeral must match exactly: "III" gives "Third", but "iii" or " III" gives nothing
        // and ends the run with "error in rank".
        if (word.isEmpty()) {
            *failure = {QStringLiteral("error in rank"), Icon::Exclamation};
            return false;
        }
        value(cursor, word + QStringLiteral(" Rank"));
        leadIn(cursor, QStringLiteral(" in "));
        break;
    }
    case AwardKind::Gold:
        leadIn(cursor, QStringLiteral("Register No. "));
        value(cursor, CertificatePieces::registerTail(r.fregno) + QLatin1Char(' '));
        leadIn(cursor, QStringLiteral("is awarded "));
        value(cursor, r.fdonername + QLatin1Char(' '));
        leadIn(cursor, QStringLiteral("for securing "));
        value(cursor, r.fsubject + QLatin1Char(' '));
        leadIn(cursor, QStringLiteral("in the "));
        break;
    case AwardKind::Cash: {
        leadIn(cursor, QStringLiteral("is awarded a cash prize of Rupees "));
        const std::optional<QString> words = AwardPage::cashWords(r.famount);
        // A null amount fails here even when cashWords gives words for its empty text.
        if (!words || r.amountNull) {
            *failure = {CertificatePieces::runtimeError(QStringLiteral("13"), QStringLiteral("Type mismatch")),
                        Icon::None};
            return false;
        }
        value(cursor, *words + QLatin1Char(' '));
        leadIn(cursor, QStringLiteral("for securing "));
        value(cursor, r.fsubject + QLatin1Char(' '), 23);
        leadIn(cursor, QStringLiteral("in the "));
        break;
    }
    }
    // The degree is typed with a trailing space; the special subject, only when it is not blank
    // after trimming, follows in parentheses with two spaces after.
    value(cursor, degreeWords(r.fdescpn + QLatin1Char(' '), kind));
    if (!r.fspecial.trimmed().isEmpty())
        value(cursor, QLatin1Char('(') + degreeWords(r.fspecial, kind) + QStringLiteral(")  "));
    leadIn(cursor, kind == AwardKind::Rank ? QStringLiteral("Degree Examination held in the month of ")
                                           : QStringLiteral("Examination held in the month of "));
    // The null exam date is found only after the rest of the sentence has been typed, so the page
    // is left partly typed on this failure.
    if (r.examDateNull) {
        *failure = {CertificatePieces::nullError(), Icon::None};
        return false;
    }
    value(cursor, properCase(r.fexamdate));
    cursor.typeParagraph();
    // After the sentence's paragraph come two empty paragraphs of 2 and 9 points.
    spacer(cursor, 2);
    spacer(cursor, 9);
    return true;
}

// The locality and district lines are indented by nine spaces. The size changes to 17 only after
// the district text, so the 43 spaces and "Registrar (Evaluation)" share the district's line at 17
// points, and no paragraph ends the block.
void typeDatePlaceAndSignature(const AwardPageSettings &s, DocumentCursor &cursor)
{
    const QString indent(9, QLatin1Char(' '));
    setFont(cursor, QStringLiteral("Brush Script MT"), 15, blue);
    cursor.setAlignment(Alignment::Left);
    cursor.setLineSpacing(LineSpacing::lines(1.1));
    cursor.typeText(QStringLiteral("Date : ") + s.certificateDateText);
    cursor.typeParagraph();
    cursor.typeText(QStringLiteral("Place : ") + s.campusName);
    cursor.typeParagraph();
    cursor.typeText(indent + s.locality);
    cursor.typeParagraph();
    cursor.typeText(indent + s.district + QStringLiteral(" District"));
    cursor.setFontSize(17);
    cursor.typeText(QString(43, QLatin1Char(' ')) + QStringLiteral("Registrar (Evaluation)"));
}

} // namespace

namespace AwardPage {

// With a heading the rank page starts higher (3.1 against 3.9), while the gold and cash pages
// start lower (4.0 against 3.6 and 3.9).
double topMarginInches(AwardKind kind, bool heading)
{
    switch (kind) {
    case AwardKind::Rank:
        return heading ? 3.1 : 3.9;
    case AwardKind::Gold:
        return heading ? 4.0 : 3.6;
    case AwardKind::Cash:
        return heading ? 4.0 : 3.9;
    }
    return 0;
}

// 1.2 lines for the gold page, 1.3 for rank and cash.
double lineSpacingLines(AwardKind kind)
{
    return kind == AwardKind::Gold ? 1.2 : 1.3;
}

QString rankWord(const QString &frank)
{
    static const std::array<std::pair<const char *, const char *>, 10> words{{{"I", "First"},
                                                                              {"II", "Second"},
                                                                              {"III", "Third"},
                                                                              {"IV", "Fourth"},
                                                                              {"V", "Fifth"},
                                                                              {"VI", "Sixth"},
                                                                              {"VII", "Seventh"},
                                                                              {"VIII", "Eighth"},
                                                                              {"IX", "Ninth"},
                                                                              {"X", "Tenth"}}};
    for (const auto &[numeral, word] : words)
        if (frank == QLatin1String(numeral))
            return QString::fromLatin1(word);
    return {};
}

std::optional<QString> cashWords(const QString &amount)
{
    // A missing result passes through unchanged; otherwise only the blanks at both ends are
    // removed.
    const std::optional<QString> words = AmountInWords(amount);
    if (!words)
        return std::nullopt;
    return words->trimmed();
}

bool type(AwardKind kind, const AwardRegistration &registration, const AwardPageSettings &settings,
          DocumentCursor &cursor, Failure *failure)
{
    if (!typeHeading(kind, registration, settings, cursor, failure))
        return false;
    // The title is bold, centred and followed by two paragraph marks, which leave an empty line
    // before the sentence; bold is cleared again before the sentence.
    setFont(cursor, QStringLiteral("Algerian"), 20, darkBlue);
    cursor.setBold(true);
    cursor.setAlignment(Alignment::Center);
    cursor.typeText(title(kind));
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.setBold(false);
    if (!typeSentence(kind, registration, cursor, failure))
        return false;
    typeDatePlaceAndSignature(settings, cursor);

    // The rank page's seal sits a little higher on the distance-education database.
    const double sealTop = kind == AwardKind::Rank && settings.databaseName == QLatin1String("CONVODIST") ? 6.55 : 6.6;
    QString message;
    // A picture whose file findNoCase does not find, giving an empty path, is skipped without
    // failure; a picture that is found but cannot be placed ends the page with placePicture's
    // message.
    for (const auto &[name, left, top] : {std::tuple{"seal.jpg", 3.65, sealTop}, std::tuple{"regsign.jpg", 5.7, 6.95}}) {
        const QString path = DataFolder::findNoCase(settings.pictureFolder, QLatin1String(name));
        if (!path.isEmpty() && !CertificatePieces::placePicture(cursor, path, left, top, {}, &message)) {
            *failure = {message, Icon::None};
            return false;
        }
    }
    return true;
}

} // namespace AwardPage
