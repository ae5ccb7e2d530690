/*
 * Looks up a code in a table for the entry windows. Names are checked before any SQL is built, and
 * the query is prepared with the condition's values bound first and the code last. The result
 * carries either the driver's error or how many rows matched, together with the first of them.
 */
#include "CodeCheckStore.h"

#include "SqlNames.h"
#include "platform/db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

CodeLookup CodeCheckStore::find(const QString &table, const QString &field, const QString &value,
                                const QString &orderBy, const QString &condition,
                                const QVariantList &conditionValues) const
{
    CodeLookup result;
    const QString order = orderBy.trimmed();
    // Rejected names return before the database is touched, with an error text but no error
    // number.
    if (!isSqlIdentifier(table.trimmed()) || !isSqlIdentifier(field.trimmed())
        || (!order.isEmpty() && !isSqlOrderList(order))) {
        result.ok = false;
        result.errorText = QStringLiteral("Invalid table or column name");
        return result;
    }
    const QString match = QStringLiteral("upper(trim(%1)) = upper(trim(?))").arg(field.trimmed());
    QString sql = QStringLiteral("select * from ") + table.trimmed() + QStringLiteral(" where ");
    // The caller's condition comes first, so its placeholders precede the code's: condition "a =
    // ?" with values {1} binds 1, then the code.
    sql += condition.trimmed().isEmpty() ? match : condition + QStringLiteral(" and ") + match;
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;

    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ran = q.prepare(sql);
    if (ran) {
        for (const QVariant &v : conditionValues)
            q.addBindValue(v);
        q.addBindValue(value);
        ran = q.exec();
    }
    if (!ran) {
        result.ok = false;
        const QSqlError error = Sql::failure(q);
        result.errorNumber = error.nativeErrorCode();
        result.errorText = error.text();
        return result;
    }
    while (q.next()) {
        // Every row is read to count them; only the first is kept.
        if (result.rows++ == 0)
            result.first = q.record();
    }
    return result;
}
