/*
 * Selects the printed certificates of online applicants by print days, degree, college and
 * certificate-number ranges, and reads each row into a LabelAddress. It lays the labels two to a
 * row in a table on the covering letters' page. All rows are read before the table is made,
 * because its row count comes from the number of labels, and the labels then fill the cells left
 * to right, row by row.
 */
#include "AddressLabels.h"

#include "documents/letters/data/LetterParts.h"
#include "platform/db/Sql.h"
#include "platform/docs/DocumentCursor.h"

#include <QSqlQuery>

namespace {

constexpr int columns = 2;
const QString crlf = QStringLiteral("\r\n");

QString code(const QString &typed)
{
    // Typed codes are compared trimmed and upper-case, so " ba " and "BA" select the same range.
    return typed.trimmed().toUpper();
}

// Scheme and delivery as the applications store them: letter case and trailing blanks aside.
QString selectSql(const LabelSelection &s)
{
    // The placeholders take buildAddressLabels' values in this order: the two print-day bounds,
    // the degree from and to, the college from and to, the convocation, then the certificate
    // number from and to.
    QString sql = QStringLiteral(
        "select a.fname, a.faddr1, a.faddr2, a.faddr3, a.faddr4, a.fcity, a.fstate, a.fpincode, a.fmobile,"
        " a.fregno, a.fscheme, c.fcertno from convo c join convofee a on a.fregno = c.fregno"
        " where c.factive = 'T' and coalesce(c.fcertno, '') <> '' and c.fprintdate >= ? and c.fprintdate < ?"
        " and c.fdegree between ? and ? and c.fcollcode between ? and ? and c.fconvocode = ?"
        " and c.fcertno between ? and ?");
    if (s.tatkalOnly)
        sql += QStringLiteral(" and upper(rtrim(coalesce(a.fscheme, ''))) = 'TATKAL'");
    if (s.postOnly)
        sql += QStringLiteral(" and upper(rtrim(coalesce(a.freccer, ''))) = 'POST'");
    return sql + QStringLiteral(" order by c.fcollcode, c.fdegree, c.fregno");
}

LabelAddress addressOf(const QSqlQuery &q)
{
    LabelAddress a;
    a.name = q.value(0).toString();
    // Columns 1 to 4 are the four address lines, and every index here follows the select list.
    for (int i = 0; i < 4; ++i)
        a.lines[i] = q.value(1 + i).toString();
    a.city = q.value(5).toString();
    a.state = q.value(6).toString();
    a.pincode = q.value(7).toString();
    a.mobile = q.value(8).toString();
    a.regNo = q.value(9).toString();
    a.scheme = q.value(10).toString();
    a.certNo = q.value(11).toString();
    return a;
}

// The label table: every border single, 1.6-in rows, Calibri 13 bold, left-aligned labels
// centred vertically, two 4-in columns. Two 4-in columns do not fit between 0.8-in margins on A4,
// so the table is centred on the page instead of hanging over its right edge.
void insertLabelTable(DocumentCursor &cursor, int rows)
{
    cursor.setAlignment(Alignment::Center);
    cursor.setFontName(QStringLiteral("Calibri"));
    cursor.setFontSize(13);
    cursor.setBold(true);
    cursor.insertTable(rows, columns, {pointsFromInches(4), pointsFromInches(4)});
    cursor.table()->rowAlignment = Alignment::Center;
    // Each row's height is set once from its first cell, and then every cell of the row gets left
    // alignment and vertical centring.
    for (int row = 0; row < rows; ++row) {
        cursor.moveToCell(row, 0);
        cursor.setRowHeight(pointsFromInches(1.6));
        for (int column = 0; column < columns; ++column) {
            cursor.moveToCell(row, column);
            cursor.setAlignment(Alignment::Left);
            cursor.setCellVerticalAlignment(VerticalAlignment::Center);
        }
    }
    // The cursor goes back to the first cell, so the first label is typed there.
    cursor.moveToCell(0, 0);
}

} // namespace

QString LabelAddress::text() const
{
    QString t = name.toUpper() + crlf;
    for (const QString &line : lines)
        if (!line.isEmpty())
            t += line.toUpper() + crlf;
    if (!city.isEmpty())
        t += city.toUpper() + crlf;
    if (!state.isEmpty())
        t += state.toUpper() + crlf;
    if (!pincode.isEmpty())
        t += QStringLiteral("Pincode - ") + pincode.toUpper() + crlf;
    // The mobile line is written even when the number is empty, and an empty line follows it.
    t += QStringLiteral("Mobile : ") + mobile + crlf + crlf;
    t += QStringLiteral("Reg. No: ") + regNo.toUpper() + QStringLiteral("\tCert. No: ") + certNo + QLatin1Char('\n');
    // The tag needs the scheme to be exactly "Tatkal". The query's filter ignores case and
    // trailing blanks, but this check does not.
    if (scheme == QLatin1String("Tatkal"))
        t += QStringLiteral("[Tatkal]");
    return t;
}

LabelsResult buildAddressLabels(const QSqlDatabase &db, const LabelSelection &s)
{
    LabelsResult result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Print days compare as days: from the first day up to the day after the last.
    const QVariantList values{Sql::toDbValue(db, s.fromDate), Sql::toDbValue(db, s.toDate.addDays(1)),
                              code(s.ranges.fromDegree), code(s.ranges.toDegree), code(s.ranges.fromCollege),
                              code(s.ranges.toCollege), s.convoCode, code(s.fromCertNo), code(s.toCertNo)};
    // When no row matches or the query fails, the function returns with the outcome selectFirstRow
    // set and an empty document.
    if (!selectFirstRow(query, selectSql(s), values, result.outcome))
        return result;
    QList<LabelAddress> labels;
    do
        labels.append(addressOf(query));
    while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }

    DocumentCursor cursor(result.document);
    // The covering letters' page.
    LetterParts::setUpPage(cursor);
    // Labels are two to a row, rounded up: 5 labels give (5 + 1) / 2 = 3 rows with the last right
    // cell left empty. The sum is taken in 64 bits.
    insertLabelTable(cursor, int((qint64(labels.size()) + 1) / columns));
    for (const LabelAddress &label : std::as_const(labels)) {
        // The cursor starts in the first cell, and each later label moves on to the next cell.
        if (result.labels > 0)
            cursor.nextCell();
        cursor.typeText(label.text());
        ++result.labels;
    }
    result.outcome = ReportOutcome::done();
    return result;
}
