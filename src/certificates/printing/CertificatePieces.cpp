/*
 * Shared pieces of the certificate layouts: text helpers (case, blank test, register tail, colour
 * parsing, leading number), typing helpers that write headings, Kannada degree lines, spacers and
 * pictures at a DocumentCursor, look-ups of university names and Kannada exam-date words, and the
 * messages of a run. The typing and look-up helpers return false or nothing and set *message. The
 * error texts go through Sql::runtimeErrorMessage, so numbered errors share one format.
 */
#include "CertificatePieces.h"

#include "platform/db/Sql.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/KannadaFonts.h"

#include <QRegularExpression>

namespace CertificatePieces {

// After whitespace or NUL the next character is upper-cased and every other one lower-cased: "jOHN
// smith" gives "John Smith", but "mary-ann" gives "Mary-ann" because '-' starts no word.
QString properCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        const char16_t u = c.unicode();
        wordStart = u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == u'\0';
    }
    return result;
}

bool isBlank(const QString &text)
{
    // Only the blank itself: Kannada glyph codes such as 0xA0 are letters here.
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    // Empty text counts as blank.
    return true;
}

QString registerTail(const QString &regNo)
{
    // The last eight characters; a shorter number is returned whole.
    return regNo.right(8);
}

// Empty text gives the fallback. "&H" takes one to eight hex digits and otherwise only decimal
// digits pass. Anything above 0xFFFFFF is refused: "&HFF0000" gives 16711680, while "16777216",
// "-1" and "&H" alone give nothing.
std::optional<quint32> colourNumber(const QString &text, quint32 fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    bool ok = false;
    qulonglong value = 0;
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = trimmed.mid(2);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        value = digits.toULongLong(&ok, 16);
    } else {
        for (const QChar c : trimmed)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        value = trimmed.toULongLong(&ok, 10);
    }
    if (!ok || value > 0xFFFFFF)
        return std::nullopt;
    return quint32(value);
}

bool isDistance(const CertificateSettings &settings)
{
    return settings.databaseName == QLatin1String("CONVODIST");
}

bool hasHeadingLine(const CertificateCandidate &candidate, const CertificateSettings &settings)
{
    return hasHeadingLine(candidate.funivcode, settings);
}

bool hasHeadingLine(const QString &funivcode, const CertificateSettings &settings)
{
    // A distance database always has the heading line; otherwise only a university code that is
    // set and differs from the unit code.
    return isDistance(settings) || (!funivcode.isEmpty() && funivcode != settings.unitCode);
}

std::optional<QString> universityName(const QString &funivcode, const CertificateSettings &settings, QString *message)
{
    QSqlError error;
    const std::optional<QVariant> name = Sql::scalar(
        settings.db, QStringLiteral("select funivname from masuniv where upper(trim(funivcode)) = upper(trim(?))"),
        {funivcode}, &error);
    // Nothing without a valid error means no row matched, which is reported as "Error in
    // University".
    if (!name) {
        *message = error.isValid() ? databaseError(error) : QStringLiteral("Error in University");
        return std::nullopt;
    }
    // A row whose name is NULL gets the "Invalid use of Null" message.
    if (name->isNull()) {
        *message = nullError();
        return std::nullopt;
    }
    return name->toString().toUpper();
}

bool typeHeading(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
                 QString *message, bool bothLines)
{
    if (isDistance(settings)) {
        cursor.setFontName(QStringLiteral("Calibri"));
        cursor.setFontSize(16);
        cursor.typeText(QStringLiteral("DISTANCE EDUCATION"));
        cursor.typeParagraph();
        // With bothLines false, a distance run types only this line, even for another university's
        // candidate.
        if (!bothLines)
            return true;
    }
    if (candidate.funivcode.isEmpty() || candidate.funivcode == settings.unitCode)
        return true;
    // The font is set before the look-up, so a failed look-up still leaves the cursor at Calibri
    // 14.
    cursor.setFontName(QStringLiteral("Calibri"));
    cursor.setFontSize(14);
    const std::optional<QString> name = universityName(candidate.funivcode, settings, message);
    if (!name)
        return false;
    cursor.typeText(*name);
    cursor.typeParagraph();
    return true;
}

bool typeKannadaDegree(DocumentCursor &cursor, const CertificateCandidate &candidate, quint32 colour,
                       bool *specialityTyped, QString *message)
{
    *specialityTyped = false;
    cursor.setFontName(QString::fromLatin1(KannadaFonts::brh));
    cursor.setFontSize(21);
    cursor.setBold(true);
    cursor.setItalic(false);
    cursor.setColor(colour);
    // A blank Kannada degree is refused before the speciality is looked at.
    if (isBlank(candidate.fdescpnkan)) {
        *message = QStringLiteral("Error kannada degree for ") + candidate.fdescpn;
        return false;
    }
    cursor.typeText(candidate.fdescpnkan);
    // Without a speciality the degree stays in its paragraph and specialityTyped stays false.
    if (isBlank(candidate.fspecial))
        return true;
    if (isBlank(candidate.fspecialkan)) {
        *message = QStringLiteral("Speciality in kannada not entered for degree");
        return false;
    }
    // The speciality goes on a new paragraph at 14 points; the bold, colour and font stay on the
    // cursor for the caller.
    cursor.typeParagraph();
    cursor.setFontSize(14);
    cursor.typeText(QLatin1Char('(') + candidate.fspecialkan + QLatin1Char(')'));
    *specialityTyped = true;
    return true;
}

void spacer(DocumentCursor &cursor, double size)
{
    // An empty paragraph whose height follows the given size.
    cursor.setFontSize(size);
    cursor.typeParagraph();
}

bool placePicture(DocumentCursor &cursor, const QString &path, double leftInches, double topInches, QSizeF size,
                  QString *message)
{
    // Positions are given in inches and the cursor takes points.
    const QPointF topLeft(pointsFromInches(leftInches), pointsFromInches(topInches));
    if (cursor.addFloatingPicture(path, topLeft, size))
        return true;
    *message = runtimeError(QStringLiteral("481"), QStringLiteral("Invalid picture: ") + cursor.lastError());
    return false;
}

std::optional<QString> pictureFolder(const QString &chosen, QString *message)
{
    // A chosen path wins; otherwise the shared data folder is used, and its failure text goes into
    // *message.
    if (!chosen.isEmpty())
        return chosen;
    return DataFolder::shared(QString(), *message);
}

std::optional<QString> textsFile(const QString &chosen, const QString &fileName, QString *message)
{
    if (!chosen.isEmpty())
        return chosen;
    return DataFolder::shared(QStringLiteral("config/") + fileName, *message);
}

bool kannadaExamDate(const QSqlDatabase &db, const QString &examDate, QString *result, QString *message)
{
    // A null string is refused, while an empty one gives an empty result and true.
    if (examDate.isNull()) {
        *message = runtimeError(QStringLiteral("94"), QStringLiteral("Invalid use of Null"));
        return false;
    }
    result->clear();
    if (examDate.isEmpty())
        return true;
    // Each space-separated word is looked up on its own, and the result starts with a blank, e.g.
    // two words give " k1 k2".
    for (const QString &word : examDate.split(QLatin1Char(' '))) {
        QSqlError error;
        const std::optional<QVariant> kan =
            Sql::scalar(db, QStringLiteral("select fkanname from kanlib where upper(trim(fengname)) = upper(trim(?))"),
                        {word.trimmed()}, &error);
        // No matching row, with no error, also ends the conversion.
        if (!kan) {
            *message =
                error.isValid() ? databaseError(error) : QStringLiteral("Error in kannada exam date ") + examDate;
            return false;
        }
        *result += QLatin1Char(' ') + kan->toString().trimmed();
    }
    return true;
}

bool kannadaFontsInstalled(QString *message)
{
    // Stops at the first family that is not installed and names it.
    for (const char *family : {KannadaFonts::brh, KannadaFonts::nudi})
        if (!KannadaFonts::isInstalled(QLatin1String(family))) {
            *message = KannadaFonts::missingFontMessage(QLatin1String(family));
            return false;
        }
    return true;
}

double leadingDecimal(const QString &text)
{
    // Reads the number at the start and ignores the rest: " 1.5in" gives 1.5, "2e3x" gives 2000,
    // and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

QString sheetLabel(const QString &certNo, const QString &regNo)
{
    return QStringLiteral("Certificate No. %1 for Reg. No. %2: ").arg(certNo, regNo);
}

QString sheetNotPrinted()
{
    return QStringLiteral(" The sheet was not printed.");
}

QString sheetNotRecorded()
{
    return QStringLiteral(" The sheet was printed; its number is not recorded.");
}

QString sheetNotSent(const QString &certNo, const QString &regNo, const QSqlError &error)
{
    // The error number and description of the failed database call, after the sheet's label.
    return runtimeError(Sql::errorNumber(error), sheetLabel(certNo, regNo) + Sql::errorDescription(error) +
                                                     QStringLiteral(": nothing was printed for it."));
}

QString shareGoneBeforeSheet(const QString &missing, const QString &certNo, const QString &regNo)
{
    return sheetLabel(certNo, regNo) + DataFolder::asCause(missing) +
           QStringLiteral(": the run is stopped before this certificate.");
}

QString sheetRetryOrCancel()
{
    return QStringLiteral(" The sheet was printed; its number is not recorded yet. Retry records it; Cancel stops "
                          "the run.");
}

QString sheetWasted(const QString &holder)
{
    // holder is the "fregno - fcertno" line of the row that took the number.
    return QStringLiteral("the number was given meanwhile to ") + holder +
           QStringLiteral(". The sheet was printed and is waste. The run is stopped.");
}

QString sheetUnrecorded(const QString &certNo, const QString &regNo)
{
    return QStringLiteral("Certificate No. %1 of Reg. No. %2 printed but not recorded (record or cancel that sheet)")
        .arg(certNo, regNo);
}

QString runtimeError(const QString &number, const QString &description)
{
    return Sql::runtimeErrorMessage(number, description);
}

QString databaseError(const QSqlError &error)
{
    return Sql::runtimeErrorMessage(error);
}

QString nullError()
{
    // The same text as kannadaExamDate gives for a null date.
    return runtimeError(QStringLiteral("94"), QStringLiteral("Invalid use of Null"));
}

} // namespace CertificatePieces
