/*
 * Reads the first row of the CONTROL table and copies chosen columns into the session, using a
 * fixed default text wherever a column is null. Both readers go through firstRow, which tells a
 * failed query (false, with error text when asked) apart from an empty table (true, with an empty
 * record). When there is no row, the session values stay as they were. readInstitution also keeps
 * the whole record in gControlRs, and only for unit code "000" sets gCompany and builds a caption
 * padded with blanks.
 */
#include "ControlRow.h"

#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace ControlRow {

namespace {

// The first row of CONTROL; false on a failed query, true with an empty record when none.
bool firstRow(const QSqlDatabase &db, QSqlRecord *row, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from control"))) {
        if (error)
            *error = Sql::failure(query).text();
        return false;
    }
    *row = query.next() ? query.record() : QSqlRecord();
    return true;
}

QString text(const QSqlRecord &row, const char *column, const QString &whenNull)
{
    // QSqlRecord::value gives a null QVariant for a null column and also for a column the record
    // lacks, so both fall back to whenNull.
    const QVariant value = row.value(QString::fromLatin1(column));
    return value.isNull() ? whenNull : value.toString();
}

} // namespace

bool readAppearance(const QSqlDatabase &db, Session &session, QString *error)
{
    QSqlRecord row;
    if (!firstRow(db, &row, error))
        return false;
    // An empty record means the table has no row; returning true leaves the session's current
    // values in place.
    if (row.isEmpty())
        return true;
    session.gFontSize = text(row, "ffontsize", QStringLiteral("8"));
    session.gColFieldDefault = text(row, "ftdcol", QStringLiteral("&HFFFFFF"));
    session.gColFieldEntry = text(row, "ftocol", QStringLiteral("&HC0FFFF"));
    return true;
}

bool readInstitution(const QSqlDatabase &db, Session &session, QString *caption, QString *error)
{
    QSqlRecord row;
    if (!firstRow(db, &row, error))
        return false;
    if (row.isEmpty())
        return true;
    session.gControlRs = row;
    // A null code becomes a single blank, which never equals "000".
    session.gUnitCode = text(row, "funitcode", QStringLiteral(" "));
    if (session.gUnitCode == QLatin1String("000")) {
        session.gCompany = QStringLiteral("CONVO");
        // Centred by blanks on the old window width: 80 less half the name, half to even.
        const int blanks = int(std::nearbyint(80.0 - session.gCompany.size() / 2.0));
        // For "CONVO" (5 characters) this is 80 less 2.5, which is 77.5, rounded to 78 blanks. Any
        // other unit code leaves the caption untouched.
        if (caption)
            *caption = QString(blanks, QLatin1Char(' ')) + session.gCompany;
    }
    // Null address lines become empty text.
    session.gAdd1 = text(row, "fadd1", QString());
    session.gAdd2 = text(row, "fadd2", QString());
    session.gAdd3 = text(row, "fadd3", QString());
    session.gAdd4 = text(row, "fadd4", QString());
    return true;
}

} // namespace ControlRow
