#pragma once

#include "certificates/printing/CertificateLayout.h"

#include <QPointF>
#include <QSizeF>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>

class DocumentCursor;

// Pieces the certificate layouts share: the text rules, the heading line, spacers and the
// floating pictures.
namespace CertificatePieces {

// The first letter and every letter after a blank, tab, line feed, vertical tab, form feed,
// carriage return or null in upper case; every other letter in lower case.
QString properCase(const QString &text);
// Nothing but blanks (or nothing at all), as a blank column is.
bool isBlank(const QString &text);
// The last eight characters of a register number (all of it when shorter).
QString registerTail(const QString &regNo);

// The colour number of a Color box text (decimal or "&H" hexadecimal, 0-16777215); a blank text
// gives the fallback; nothing when the text is no colour number.
std::optional<quint32> colourNumber(const QString &text, quint32 fallback);
// RGB(204, 153, 51), the colour of a certificate whose Color box is blank.
inline constexpr quint32 defaultCertificateColour = 3381708;

// Whether the page carries a heading line: on the distance-education database, or for a
// candidate of another university (a blank university code is the institution's own).
bool hasHeadingLine(const CertificateCandidate &candidate, const CertificateSettings &settings);
bool hasHeadingLine(const QString &funivcode, const CertificateSettings &settings);
bool isDistance(const CertificateSettings &settings);
// The name of the candidate's university in upper case, looked up in MASUNIV; nothing with
// "Error in University", a null name's error or the database's error.
std::optional<QString> universityName(const QString &funivcode, const CertificateSettings &settings,
                                      QString *message);

// The heading line(s) in Calibri: "DISTANCE EDUCATION" (16 pt) on the distance-education
// database, the candidate's other university in upper case (14 pt). One of them, or both when
// bothLines is set. False with "Error in University" (or the database's error) when the
// university has no row.
bool typeHeading(const CertificateCandidate &candidate, const CertificateSettings &settings,
                 DocumentCursor &cursor, QString *message, bool bothLines = false);

// The degree in Kannada (21 pt) and, when the candidate has a speciality, a new line with the
// Kannada speciality in parentheses (14 pt), bold and upright in the given colour. False with the
// message when either is blank; specialityTyped says whether the speciality line was typed.
bool typeKannadaDegree(DocumentCursor &cursor, const CertificateCandidate &candidate, quint32 colour,
                       bool *specialityTyped, QString *message);

// An empty paragraph of the given size in the font in force.
void spacer(DocumentCursor &cursor, double size);

// A picture in front of the text, its top-left corner given in inches from the page's corner;
// an empty size keeps the picture's own. False with the run's error text when it cannot be read.
bool placePicture(DocumentCursor &cursor, const QString &path, double leftInches, double topInches, QSizeF size,
                  QString *message);
// The folder of the pictures (seal.jpg, vc.jpg, img/, ...), or the folder chosen in its place;
// nothing, *message naming the shared folder, while that is gone.
std::optional<QString> pictureFolder(const QString &chosen, QString *message);
// A layout's texts file in config/ (the shared folder's), or the file chosen in its place; nothing,
// *message naming the shared folder, while that is gone.
std::optional<QString> textsFile(const QString &chosen, const QString &fileName, QString *message);

// The Kannada words of an exam date from the word library, each after a blank (an empty date has
// none); false with the message when the date is null, a word has no Kannada form or the look-up fails.
bool kannadaExamDate(const QSqlDatabase &db, const QString &examDate, QString *result, QString *message);
// Both legacy Kannada fonts are installed; else false with the message naming the missing one.
bool kannadaFontsInstalled(QString *message);

// The decimal number a text starts with, blanks before it skipped ("-0.25in" is -0.25, "1.5e2x" is
// 150); 0 when it starts with none.
double leadingDecimal(const QString &text);

// What became of a sheet when a run stops at it, so the operator knows whether the stationery
// was used: the sheet's label "Certificate No. <n> for Reg. No. <r>: ", and the endings.
QString sheetLabel(const QString &certNo, const QString &regNo);
QString sheetNotPrinted();
QString sheetNotRecorded();
// The run's error for a sheet not sent because its number could not be written then.
QString sheetNotSent(const QString &certNo, const QString &regNo, const QSqlError &error);
// The shared folder dropped during a run: the run stops before this sheet, and the sheets
// before it stay as they were printed and recorded.
QString shareGoneBeforeSheet(const QString &missing, const QString &certNo, const QString &regNo);
// The question after a printed sheet's write-back failed: Retry or Cancel.
QString sheetRetryOrCancel();
// A printed sheet whose number is being written back, as a lost connection's message names it.
QString sheetUnrecorded(const QString &certNo, const QString &regNo);
// The number went to another candidate between the check and the write-back.
QString sheetWasted(const QString &holder);

// The run's error text: "Error Message  : Err No. <number>  <description>".
QString runtimeError(const QString &number, const QString &description);
QString databaseError(const QSqlError &error);
// A null column that the page cannot type (error 94).
QString nullError();

} // namespace CertificatePieces
