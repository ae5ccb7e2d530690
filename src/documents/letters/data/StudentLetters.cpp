/*
 * Builds one letter a page for each candidate of the covering selection by grouping the query's
 * rows by register number. A candidate's first row opens a letter with its addressee block and the
 * table heading. Each row adds one numbered certificate line, and a new register number closes the
 * letter and breaks the page. OpenLetter records where the addressee block and the table sit among
 * the document's blocks, so the office copy can paste copies of them after the closing line.
 */
#include "StudentLetters.h"

#include "CoveringQuery.h"
#include "LetterParts.h"
#include "Letterhead.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

using namespace LetterParts;

constexpr Column studentColumns[] = {{"Sl.no", 0.46, Alignment::Center},     {"Degree", 2.2, Alignment::Left},
                                     {"Reg.no.", 0.78, Alignment::Center},   {"Student Name", 2.4, Alignment::Left},
                                     {"Cert. no.", 0.78, Alignment::Center}, {"Quota", 0.67, Alignment::Center},
                                     {"Amount", 0.67, Alignment::Center}};

// The select list, one column each, from the table that holds it.
enum Field {
    RegNo,
    Name,
    Addr1,
    Addr2,
    Addr3,
    Addr4,
    City,
    State,
    Pincode,
    Mobile,
    AppNo,
    CertNo,
    Scheme,
    Amount,
    Description,
    Special
};
// The select list must keep the order of Field, because rows are read by these positions.
const QString fields = QStringLiteral(
    "c.fregno, c.fname, c.faddr1, c.faddr2, c.faddr3, c.faddr4, f.fcity, f.fstate, f.fpincode, c.fmobile, f.fappno,"
    " c.fcertno, f.fscheme, f.famount, d.fdescpn, c.fspecial");

// Where the open letter's copied pieces are: its addressee block and its table.
struct OpenLetter
{
    // These are indices into the document's blocks plus a line count. The office copy reads those
    // blocks back, so nothing may be inserted ahead of them before it runs.
    int addresseeFrom = 0;
    int addresseeLines = 0;
    int table = 0;
};

OpenLetter openLetter(DocumentCursor &cursor, const QSqlQuery &row, const Letterhead &letterhead)
{
    OpenLetter letter;
    typeLetterStart(cursor, letterhead);
    // After typeLetterStart the last block is the empty paragraph under "To,", where the name line
    // is typed, so the addressee block starts there.
    letter.addresseeFrom = int(cursor.document().blocks.size()) - 1;
    cursor.typeText(QStringLiteral("Mr / Mrs ") + row.value(Name).toString().toUpper() + QStringLiteral("\t[") +
                    row.value(AppNo).toString() + QLatin1Char(']'));
    cursor.typeParagraph();
    // The count covers the name line and each address, pincode and mobile line typed: with two
    // address lines, a city and a pincode it comes to 5.
    ++letter.addresseeLines;
    cursor.setBold(false);
    const auto line = [&](const QString &text) {
        cursor.typeText(text);
        cursor.typeParagraph();
        ++letter.addresseeLines;
    };
    // A field of blanks is present and keeps its line.
    for (Field f : {Addr1, Addr2, Addr3, Addr4, City, State})
        if (const QString value = row.value(f).toString(); !value.isEmpty())
            line(value.toUpper());
    if (const QString pincode = row.value(Pincode).toString(); !pincode.isEmpty())
        line(QStringLiteral("Pincode: ") + pincode);
    if (const QString mobile = row.value(Mobile).toString(); !mobile.isEmpty())
        line(QStringLiteral("Mobile: ") + mobile);
    // This empty line is not counted in addresseeLines, so the office copy leaves it out.
    cursor.typeParagraph();
    typeSubject(cursor, QStringLiteral("Dispatching of the Degree certificate."),
                QStringLiteral("With reference to the above subject, below are the details of the degree certificate. "
                               "If there are any discrepancies in the degree certificate, the same may be brought to "
                               "the notice of the undersigned duly returning the original degree certificate together "
                               "with details of discrepancies within 30 days."));
    insertCentredTable(cursor, studentColumns);
    // Right after insertion the table is the next-to-last block, so its index is taken before
    // anything else is typed.
    letter.table = int(cursor.document().blocks.size()) - 2;
    return letter;
}

// Out of the table, the closing line and the empty paragraphs under it; with the office copy also
// the signature line.
void closeLetter(DocumentCursor &cursor, Acknowledgement acknowledgement, bool last)
{
    cursor.leaveTable();
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Left);
    cursor.typeParagraph();
    cursor.setBold(true);
    cursor.typeText(tenTabs + QStringLiteral("    Yours Faithfully"));
    // Without the office copy the letter ends after two empty lines, or three for the last letter.
    if (acknowledgement == Acknowledgement::Without) {
        cursor.typeParagraph();
        cursor.typeParagraph();
        if (last)
            cursor.typeParagraph();
        return;
    }
    // With the office copy there are three empty lines, a bold line of ten tabs and a space, and
    // two more empty lines before the copy starts.
    for (int i = 0; i < 3; ++i)
        cursor.typeParagraph();
    cursor.setBold(true);
    cursor.typeText(tenTabs + QLatin1Char(' '));
    cursor.typeParagraph();
    cursor.typeParagraph();
}

// The office copy, made from the letter itself: the cut line, the heading, the reference line,
// then copies of the addressee block and of the table, and the line for the signature.
void typeOfficeCopy(DocumentCursor &cursor, const OpenLetter &letter, const Letterhead &letterhead)
{
    cursor.setAlignment(Alignment::Left);
    cursor.typeText(QString(142, QLatin1Char('-')));
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Center);
    cursor.setUnderline(true);
    cursor.setBold(true);
    cursor.typeText(QStringLiteral("Office Copy"));
    cursor.typeParagraph();
    cursor.setUnderline(false);
    cursor.setAlignment(Alignment::Left);
    cursor.typeText(referenceLine(letterhead));
    cursor.typeParagraph();
    // The addressee lines and the table are copied out before any paste, because pasting adds to
    // the list this reference reads.
    const QList<Block> &blocks = cursor.document().blocks;
    const QList<Block> addressee = blocks.mid(letter.addresseeFrom, letter.addresseeLines);
    const QList<Block> table{blocks.at(letter.table)};
    cursor.typeParagraph();
    cursor.pasteBlocks(addressee);
    cursor.typeParagraph();
    cursor.pasteBlocks(table);
    for (int i = 0; i < 3; ++i)
        cursor.typeParagraph();
    cursor.typeText(QString(9, QLatin1Char('\t')));
}

} // namespace

QString amountText(const QVariant &amount)
{
    if (amount.isNull())
        return {};
    // Doubles print in their shortest form and other types use their text, so the string " 1500.50
    // " is trimmed to "1500.50".
    QString text = amount.typeId() == QMetaType::Double
                       ? QString::number(amount.toDouble(), 'f', QLocale::FloatingPointShortest)
                       : amount.toString().trimmed();
    // Zeros are stripped only after a decimal point, so "1500" keeps its zeros, "1500.50" becomes
    // "1500.5", and "1500.00" loses both zeros and then the point.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

LettersResult buildStudentLetters(const QSqlDatabase &db, const CoveringSelection &s, const Letterhead &letterhead,
                                  Acknowledgement acknowledgement)
{
    LettersResult result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The loop reads the current row before it calls next, so it needs selectCovering to leave the
    // query on its first row when it returns true.
    if (!selectCovering(query, db, fields, s, result.outcome, CoveringOrder::ByCollege, CoveringJoin::Applications))
        return result;

    DocumentCursor cursor(result.document);
    setUpPage(cursor);
    letterhead.type(cursor);

    const bool officeCopy = acknowledgement == Acknowledgement::WithOfficeCopy;
    OpenLetter letter;
    bool open = false;
    QString previousRegNo;
    int serial = 1;
    do {
        const QString regNo = query.value(RegNo).toString();
        // There is one letter per register number, so a candidate's rows must come together in the
        // query's order; a candidate whose rows are split gets a second letter.
        if (!open || regNo != previousRegNo) {
            if (open) {
                closeLetter(cursor, acknowledgement, false);
                if (officeCopy)
                    typeOfficeCopy(cursor, letter, letterhead);
                cursor.insertPageBreak();
                cursor.setBold(false);
                serial = 1;
            }
            letter = openLetter(cursor, query, letterhead);
            open = true;
        }
        // From the heading row or the last filled row, moving to the next cell goes past the
        // table's end and adds the row this certificate fills.
        cursor.nextCell();
        typeCells(cursor, studentColumns,
                  {QString::number(serial), degreeCell(query.value(Description), query.value(Special)), regNo,
                   query.value(Name).toString().left(cutLength), query.value(CertNo).toString(),
                   query.value(Scheme).toString(), amountText(query.value(Amount))});
        previousRegNo = regNo;
        ++serial;
    } while (query.next());
    // A failure while stepping through the rows returns failed, and the document built so far
    // stays in the result.
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    closeLetter(cursor, acknowledgement, true);
    if (officeCopy)
        typeOfficeCopy(cursor, letter, letterhead);
    else
        cursor.setMainTextLineSpacing(LineSpacing::lines(1.5));
    result.outcome = ReportOutcome::done();
    return result;
}
