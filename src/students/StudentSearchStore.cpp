/*
 * Runs the student search as a single parameterised query on convo, left-joined to convofee for
 * the application number and limited to one convocation. Each non-blank criterion adds its own
 * LIKE clause, and all of them must match. Rows come back sorted by name and then register number.
 * A failed query returns nullopt and leaves its message in m_error.
 */
#include "StudentSearchStore.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

bool StudentSearchCriteria::isEmpty() const
{
    // A field that holds only spaces counts as blank, the same test search uses to skip a clause.
    return name.trimmed().isEmpty() && certificateNo.trimmed().isEmpty() && applicationNo.trimmed().isEmpty()
        && registerNo.trimmed().isEmpty();
}

QString StudentSearchStore::likePattern(const QString &value, StudentSearchCriteria::Match match)
{
    // The value is uppercased to match upper(column) in the SQL. Backslashes are escaped first so
    // the ones added for % and _ are not doubled: "A_1%" becomes "A\_1\%", and BeginsWith makes it
    // "A\_1\%%".
    QString escaped = value.trimmed().toUpper();
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    switch (match) {
    case StudentSearchCriteria::Match::BeginsWith: return escaped + QLatin1Char('%');
    case StudentSearchCriteria::Match::Contains: return QLatin1Char('%') + escaped + QLatin1Char('%');
    case StudentSearchCriteria::Match::EndsWith: return QLatin1Char('%') + escaped;
    }
    // This is reached only for a match value outside the three modes; the pattern then has no
    // wildcards and must match exactly.
    return escaped;
}

std::optional<QList<StudentSearchRow>> StudentSearchStore::search(const QString &convocation,
                                                                 const StudentSearchCriteria &criteria) const
{
    m_error.clear();
    QString sql = QStringLiteral(
        "SELECT c.fregno, c.fname, c.fcertno, c.fdate, f.fappno, c.fmobile, c.femail, c.factive "
        "FROM convo c LEFT OUTER JOIN convofee f ON c.fregno = f.fregno "
        "WHERE upper(trim(c.fconvocode)) = upper(trim(?))");
    // The values are bound by position: the convocation first, then one pattern per clause added,
    // in the order of the fields below.
    QVariantList values{convocation};
    const struct
    {
        const QString &value;
        const char *column;
    } fields[] = {{criteria.name, "c.fname"},
                  {criteria.certificateNo, "c.fcertno"},
                  {criteria.applicationNo, "f.fappno"},
                  {criteria.registerNo, "c.fregno"}};
    for (const auto &field : fields) {
        if (field.value.trimmed().isEmpty())
            continue;
        // In the SQL this reads ESCAPE '\', the same escape character that likePattern inserts.
        sql += QStringLiteral(" AND upper(%1) LIKE ? ESCAPE '\\'").arg(QLatin1String(field.column));
        values.append(likePattern(field.value, criteria.match));
    }
    sql += QStringLiteral(" ORDER BY c.fname, c.fregno");

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, sql, values)) {
        m_error = Sql::errorMessage(query.lastError(), QStringLiteral(" "));
        return std::nullopt;
    }
    QList<StudentSearchRow> rows;
    while (query.next()) {
        StudentSearchRow row;
        row.registerNo = query.value(0).toString();
        row.name = query.value(1).toString();
        row.certificateNo = query.value(2).toString();
        row.printedDate = Sql::toDate(query.value(3));
        row.applicationNo = query.value(4).toString();
        row.mobile = query.value(5).toString();
        row.email = query.value(6).toString();
        // A candidate is active only when factive is exactly "T"; null or any other text counts as
        // inactive.
        row.active = query.value(7).toString() == QLatin1String("T");
        rows.append(row);
    }
    return rows;
}
