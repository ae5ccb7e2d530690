/*
 * Builds and runs the look-up list's statement. buildHelpQuery turns a table, a select list and a
 * condition into SQL text, bound values and the code column's name. HelpListStore::load executes
 * that and reads code and description pairs from the first two result columns.
 */
#include "HelpQuery.h"

#include "SqlNames.h"
#include "platform/db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// The part of an expression before its alias, trimmed; the whole expression when it has none.
QString beforeAlias(const QString &expression)
{
    // The caller passes upper-cased text, so " AS" matches; for example "DEG_CODE AS CODE" gives
    // "DEG_CODE".
    const qsizetype at = expression.indexOf(QLatin1String(" AS"));
    return (at < 0 ? expression : expression.left(at)).trimmed();
}
} // namespace

bool buildHelpQuery(const QString &table, const QString &fields, const QString &condition,
                    const QVariantList &conditionValues, HelpQuery &query, QString &error)
{
    const QString tableName = table.trimmed();
    if (!isSqlIdentifier(tableName)) {
        error = QStringLiteral("Invalid table name: %1").arg(table);
        return false;
    }
    const QString f = fields.trimmed().toUpper();
    const QString c = condition.trimmed().toUpper();
    // With CONCAT the expressions hold commas of their own, so "|" separates them. Otherwise
    // "CODE, NAME" splits into "CODE" and "NAME".
    const QStringList parts = f.contains(QLatin1String("CONCAT")) ? f.split(QLatin1Char('|'))
                                                                    : f.split(QStringLiteral(", "));
    if (parts.size() < 2) {
        error = QStringLiteral("The look-up needs a code and a description column: %1").arg(fields);
        return false;
    }
    const QString p0 = parts.at(0);
    const QString p1 = parts.at(1);
    const QString descending = beforeAlias(p1);
    // Grouping by both expressions without their aliases lists each code and description pair
    // once.
    const QString group = p0.contains(QLatin1String(" AS"))
                              ? beforeAlias(p0) + QLatin1Char(',') + beforeAlias(p1)
                              : p0.trimmed() + QStringLiteral(" , ") + p1.trimmed();

    query.sql = QStringLiteral("Select ") + p0 + QLatin1Char(',') + p1 + QStringLiteral(" from ") + tableName;
    if (!c.isEmpty())
        query.sql += QStringLiteral(" where ") + c;
    query.sql += QStringLiteral(" group by ") + group + QStringLiteral(" order by ") + descending;

    query.values.clear();
    for (const QVariant &value : conditionValues)
        query.values << (value.typeId() == QMetaType::QString ? QVariant(value.toString().toUpper()) : value);

    // For example "DEG_CODE AS CODE" gives codeColumn "CODE", and a plain "DEG_CODE" gives itself.
    const qsizetype as = p0.indexOf(QLatin1String("AS "));
    query.codeColumn = (as < 0 ? p0 : p0.mid(as + 3)).trimmed();
    return true;
}

bool HelpListStore::load(const HelpQuery &query, QList<HelpEntry> &entries, QString &error) const
{
    entries.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ran = q.prepare(query.sql);
    if (ran) {
        // Values bind by position, so their order must follow the condition's "?" placeholders.
        for (const QVariant &value : query.values)
            q.addBindValue(value);
        ran = q.exec();
    }
    if (!ran) {
        error = Sql::failure(q).text();
        return false;
    }
    while (q.next())
        entries << HelpEntry{q.value(0).toString(), q.value(1).toString()};
    return true;
}
