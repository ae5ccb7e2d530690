/*
 * Builds two word-processor documents from the covering selection: a letter to each college
 * listing its certificates, and a check list of every certificate. Each starts by calling
 * selectCovering with its own columns and order, which leaves the first row current, so both loops
 * are do-while loops that type that row before calling next(). Rows go into tables whose column
 * layouts are the two arrays here, typed through the LetterParts helpers. A query error found
 * after the loop replaces the outcome with the failure, and the result carries no finished
 * document.
 */
#include "CoveringDocuments.h"

#include "CoveringQuery.h"
#include "LetterParts.h"
#include "Letterhead.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocumentCursor.h"

#include <QSqlQuery>

namespace {

using namespace LetterParts;

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// One entry per table column; typeCells gets its values in this same order, five for a letter row.
constexpr Column letterColumns[] = {{"Sl.no", 0.48, Alignment::Center},
                              {"Degree", 2.24, Alignment::Left},
                              {"Reg.no.", 0.82, Alignment::Center},
                              {"Student Name", 2.41, Alignment::Left},
                              {"Cert. no.", 0.84, Alignment::Center}};

// Seven columns for the check list, adding the college code and the printed date to the letter's
// columns.
constexpr Column checkColumns[] = {{"Sl.no", 0.48, Alignment::Center},        {"College", 0.61, Alignment::Center},
                                   {"Degree", 2.38, Alignment::Left},         {"Reg.no.", 0.83, Alignment::Center},
                                   {"Student Name", 1.62, Alignment::Left},   {"Cert. no.", 0.81, Alignment::Center},
                                   {"Printed Date", 0.89, Alignment::Center}};

// Expects row columns 0 to 2 to be the college code, name and town, as buildCollegeLetters selects
// them, and leaves the cursor at the new table for the caller's nextCell.
void openLetter(DocumentCursor &cursor, const QSqlQuery &row, const Letterhead &letterhead)
{
    typeLetterStart(cursor, letterhead);
    cursor.typeText(QStringLiteral("The Principal/Chairman/Co-ordinator,"));
    cursor.typeParagraph();
    cursor.setBold(false);
    cursor.typeText(row.value(0).toString() + QStringLiteral(" - ") + row.value(1).toString());
    cursor.typeParagraph();
    cursor.typeText(row.value(2).toString());
    cursor.typeParagraph();
    cursor.typeParagraph();
    typeSubject(cursor, QStringLiteral("Dispatching of the Degree certificates."),
                QStringLiteral(
                    "With reference to the above subject, below are the details of the degree certificates of "
                    "successful candidates of your college. If there are any discrepancies in the degree certificates, "
                    "the same may be brought to the notice of the undersigned duly returning the original degree "
                    "certificate together with details of discrepancies."));
    insertCentredTable(cursor, letterColumns);
}

// count is the number of rows typed into the letter's table; e.g. 12 gives "Enclosed: Total 12
// Degree Certificates".
void closeLetter(DocumentCursor &cursor, int count)
{
    cursor.leaveTable();
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Left);
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.setBold(true);
    cursor.typeText(tenTabs + QStringLiteral("   Yours Faithfully"));
    for (int i = 0; i < 3; ++i)
        cursor.typeParagraph();
    cursor.typeText(tenTabs + QStringLiteral("Registrar (Evaluation) "));
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Left);
    cursor.typeText(QStringLiteral("Enclosed: Total ") + QString::number(count) + QStringLiteral(" Degree Certificates "));
}

} // namespace

// Columns read below: 0 college code, 1 name, 2 town, 4 degree description, 5 specialisation, 6
// register number, 7 student name, 8 certificate number.
LettersResult buildCollegeLetters(const QSqlDatabase &db, const CoveringSelection &s, const Letterhead &letterhead)
{
    LettersResult result;
    QSqlQuery query(db);
    if (!selectCovering(query, db,
                        QStringLiteral("c.fcollcode, g.fcollname, g.ftown, c.fdegree, d.fdescpn, c.fspecial, c.fregno,"
                                       " c.fname, c.fcertno"),
                        s, result.outcome))
        return result;

    DocumentCursor cursor(result.document);
    setUpPage(cursor);
    letterhead.type(cursor);

    // Starts empty, so the first row opens the first letter without closing one.
    QString previousCollege;
    int serial = 1;
    do {
        const QString college = query.value(0).toString();
        // The default order by college keeps each college's rows together, so every change of code
        // starts one new letter.
        if (college != previousCollege) {
            if (!previousCollege.isEmpty()) {
                // serial is one past the last row typed; e.g. after three rows it is 4, so the
                // letter closes with a count of 3 and numbering restarts at 1.
                closeLetter(cursor, serial - 1);
                cursor.insertPageBreak();
                cursor.setBold(false);
                serial = 1;
            }
            openLetter(cursor, query, letterhead);
        }
        cursor.nextCell();
        // Names longer than cutLength are cut to fit the column.
        typeCells(cursor, letterColumns,
                  {QString::number(serial), degreeCell(query.value(4), query.value(5)), query.value(6).toString(),
                           query.value(7).toString().left(cutLength), query.value(8).toString()});
        previousCollege = college;
        ++serial;
    } while (query.next());
    // next() returns false both at the end and on an error; lastError tells the two apart.
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    // The last college's letter is closed here, since the loop closes a letter only when the next
    // college arrives.
    closeLetter(cursor, serial - 1);
    result.outcome = ReportOutcome::done();
    return result;
}

LettersResult buildCheckList(const QSqlDatabase &db, const CoveringSelection &s, const Letterhead &letterhead)
{
    LettersResult result;
    QSqlQuery query(db);
    // Ordered by certificate number; columns 0 code, 1 description, 2 specialisation, 3 register
    // number, 4 name, 5 certificate, 6 printed date.
    if (!selectCovering(query, db,
                        QStringLiteral("c.fcollcode, d.fdescpn, c.fspecial, c.fregno, c.fname, c.fcertno, c.fprintdate"),
                        s, result.outcome, CoveringOrder::ByCertificate))
        return result;

    DocumentCursor cursor(result.document);
    setUpPage(cursor);
    letterhead.type(cursor);
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.typeText(QStringLiteral("Certificate Printed Details from ") + s.fromDate.toString(dateFormat)
                    + QStringLiteral(" to ") + s.toDate.toString(dateFormat));
    cursor.typeParagraph();

    cursor.enterMainText();
    // The main text keeps the new document's own font, whatever the header left.
    cursor.setCharFormat(newDocumentFormat());
    cursor.setLineSpacing(LineSpacing::lines(1));
    cursor.setSpaceBefore(0);
    cursor.setSpaceAfter(0);
    insertCentredTable(cursor, checkColumns);
    int serial = 1;
    do {
        // The time is added only when it is not midnight, e.g. a print at 14:05:09 adds "
        // 14:05:09", while a bare date shows the date alone.
        const QDateTime printed = Sql::toDateTime(query.value(6));
        QString printedText = printed.date().toString(dateFormat);
        if (printed.time() != QTime(0, 0))
            printedText += printed.time().toString(QStringLiteral(" HH:mm:ss"));
        cursor.nextCell();
        typeCells(cursor, checkColumns,
                  {QString::number(serial), query.value(0).toString(), degreeCell(query.value(1), query.value(2)),
                   query.value(3).toString(), query.value(4).toString().left(cutLength), query.value(5).toString(),
                   printedText});
        ++serial;
    } while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    cursor.leaveTable();
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Left);
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.setBold(true);
    // serial - 1 is the number of certificates listed.
    cursor.typeText(QStringLiteral("Total No. of Certificates : ") + QString::number(serial - 1));
    result.outcome = ReportOutcome::done();
    return result;
}
