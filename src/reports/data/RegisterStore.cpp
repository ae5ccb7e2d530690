/*
 * Looks up a degree's description and speciality by code, and tests whether a code is made only of
 * zeros.
 */
#include "RegisterStore.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

// The error is reset first, so a caller can tell a failed query (m_error set) from no match
// (nullopt with no error).
std::optional<RegisterStore::Degree> RegisterStore::degree(const QString &code)
{
    m_error = QSqlError();
    QSqlQuery query(m_db);
    if (!Sql::exec(query,
                   QStringLiteral("select fdescpn, fspecial from degree where upper(trim(fdegree)) = upper(trim(?))"),
                   {code})) {
        m_error = query.lastError();
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return Degree{query.value(0).toString(), query.value(1).toString()};
}

// Example: " 000 " gives true; "" or blanks give false; "0A0" gives false.
bool isAllZeroCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}
