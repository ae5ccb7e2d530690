#include "SchemaUpdater.h"

#include "ProgramVersion.h"
#include "Schema.h"

#include "platform/db/ConnectionLoss.h"
#include "platform/db/LockWaitLimit.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Why the database refused a statement, as far as the updater cares.
enum class Refusal {
    AlreadyExists,  // a table, column or index of the name is there
    StoredValues,   // stored values do not fit a narrower type, or repeat under a unique index
    Other,
};

Refusal refusalOf(const QSqlDatabase &db, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (SqlDialect::of(db).isPostgres()) {
        // duplicate_table, duplicate_column, duplicate_object, duplicate_schema
        if (code == QLatin1String("42P07") || code == QLatin1String("42701") || code == QLatin1String("42710") ||
            code == QLatin1String("42P06"))
            return Refusal::AlreadyExists;
        // string_data_right_truncation, numeric_value_out_of_range, unique_violation
        if (code == QLatin1String("22001") || code == QLatin1String("22003") || code == QLatin1String("23505"))
            return Refusal::StoredValues;
        return Refusal::Other;
    }
    // SQLite's primary result code (the low byte of an extended one). "Already exists" has only
    // the generic SQLITE_ERROR, so its fixed message tells it apart.
    bool numeric = false;
    const int primary = code.toInt(&numeric) & 0xff;
    if (!numeric)
        return Refusal::Other;
    constexpr int sqliteError = 1;
    constexpr int sqliteConstraint = 19; // a width check or a unique index the rows break
    if (primary == sqliteConstraint)
        return Refusal::StoredValues;
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (primary == sqliteError &&
        (text.contains(QLatin1String("already exists")) || text.startsWith(QLatin1String("duplicate column name"))))
        return Refusal::AlreadyExists;
    return Refusal::Other;
}

QString reason(const QSqlError &error)
{
    return Sql::errorMessage(error, QStringLiteral(" "));
}

void fail(SchemaUpdateResult &result, const QSqlError &error, const QString &where, const QString &statement)
{
    result.failed = true;
    result.error = error;
    result.failedAt = where;
    result.failedStatement = statement;
}

// The names of the indexes the database has, upper case; nothing when the catalogue cannot be
// read. Any role may read it, also one that may not create an index.
std::optional<QSet<QString>> existingIndexes(const QSqlDatabase &db, QSqlError *error)
{
    const QString sql = SqlDialect::of(db).isPostgres()
                            ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    const std::optional<QVariantList> names = Sql::firstColumn(db, sql, {}, error);
    if (!names)
        return std::nullopt;
    QSet<QString> result;
    for (const QVariant &name : *names)
        result.insert(name.toString().toUpper());
    return result;
}

QString createIndexSql(const Schema::Index &index)
{
    QString sql = QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.table, index.keys);
    if (!index.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.where;
    return sql;
}

enum class IndexRefusals {
    StopAtOther,  // the update: only what the stored rows refuse is passed over
    PassOverAll,  // a start's retry: the index stays missing, the start goes on
};

// Creates the indexes the catalogue does not list. Only a statement that is needed is tried, so
// a role that may not create an index is refused only where one is missing.
void createIndexes(const QSqlDatabase &db, SchemaUpdateResult &result, IndexRefusals refusals)
{
    QSqlError error;
    const std::optional<QSet<QString>> existing = existingIndexes(db, &error);
    if (!existing) {
        fail(result, error, QStringLiteral("the list of indexes"), QString());
        return;
    }
    for (const Schema::Index &index : Schema::indexes()) {
        if (existing->contains(index.name.toUpper()))
            continue;
        const QString sql = createIndexSql(index);
        if (Sql::execute(db, sql, {}, &error)) {
            result.indexed.append(index.name);
            continue;
        }
        const Refusal refusal = refusalOf(db, error);
        const bool lost = ConnectionLoss::isLost(db.driver(), error);
        if (lost || (refusal == Refusal::Other && refusals == IndexRefusals::StopAtOther)) {
            fail(result, error, index.name, sql);
            return;
        }
        // Rows that repeat a key already (or, at a start's retry, any refusal): the writers' own
        // checks still hold, and the index follows once the cause is gone.
        result.passedOver.append(index.name + QStringLiteral(": ") + reason(error));
        if (refusal != Refusal::AlreadyExists)
            result.missingIndexes.append({index.name, error});
    }
}

} // namespace

bool SchemaUpdateResult::changedAnything() const
{
    return !created.isEmpty() || !added.isEmpty() || !altered.isEmpty() || !indexed.isEmpty();
}

SchemaUpdateResult SchemaUpdater::update(const QSqlDatabase &db)
{
    SchemaUpdateResult result;
    const SqlDialect &dialect = SqlDialect::of(db);
    for (const QString &table : Schema::tableNames()) {
        const QList<ColumnDefinition> wanted = Schema::columns(table);
        if (wanted.size() < 2)
            continue;
        QSqlError error;
        const std::optional<QList<CatalogColumn>> existing = dialect.columns(db, table, &error);
        if (!existing) {
            fail(result, error, table, QString());
            return result;
        }
        if (existing->isEmpty()) {
            const QString sql = dialect.createTableSql(table, wanted);
            if (Sql::execute(db, sql, {}, &error)) {
                result.created.append(table);
            } else if (refusalOf(db, error) == Refusal::AlreadyExists) {
                result.passedOver.append(table + QStringLiteral(": ") + reason(error));
            } else {
                fail(result, error, table, sql);
                return result;
            }
            continue;
        }
        for (const ColumnDefinition &column : wanted) {
            const QString where = table + QLatin1Char('.') + column.name;
            const auto found = std::find_if(existing->cbegin(), existing->cend(), [&column](const CatalogColumn &c) {
                return c.name.compare(column.name, Qt::CaseInsensitive) == 0;
            });
            bool ok = true;
            Refusal allowed = Refusal::AlreadyExists;
            QString sql;
            if (found == existing->cend()) {
                sql = dialect.addColumnSql(table, column);
                ok = Sql::execute(db, sql, {}, &error);
                if (ok)
                    result.added.append(where);
            } else if (column.type && found->type != column.type) {
                allowed = Refusal::StoredValues;
                sql = dialect.alterColumnSql(table, column.name, *column.type);
                ok = dialect.alterColumn(db, table, column.name, *column.type, &error);
                if (ok)
                    result.altered.append(where);
            }
            if (ok)
                continue;
            if (refusalOf(db, error) != allowed) {
                fail(result, error, where, sql);
                return result;
            }
            result.passedOver.append(where + QStringLiteral(": ") + reason(error));
        }
    }
    createIndexes(db, result, IndexRefusals::StopAtOther);
    return result;
}

SchemaUpdateResult SchemaUpdater::createMissingIndexes(const QSqlDatabase &db)
{
    SchemaUpdateResult result;
    // A CREATE INDEX waiting for another operator's open write would hold the start, and on
    // PostgreSQL every later writer of the table would queue behind it: the index can wait for
    // the next start.
    const LockWaitLimit limit(db);
    createIndexes(db, result, IndexRefusals::PassOverAll);
    return result;
}

std::optional<QList<RepeatedKey>> SchemaUpdater::repeatedKeys(const QSqlDatabase &db, const Schema::Index &index,
                                                              QSqlError *error)
{
    // The rows whose key appears more than once, as the unique index would compare them.
    const QString covered = index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where;
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%1) IN (SELECT %1 FROM %3%4 GROUP BY %1 "
                                 "HAVING count(*) > 1)")
                      .arg(index.keys, index.holders, index.table, covered);
    if (!index.where.isEmpty())
        sql += QStringLiteral(" AND ") + index.where;
    sql += QStringLiteral(" ORDER BY %1, %2").arg(index.keys, index.holders);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, sql)) {
        if (error)
            *error = query.lastError();
        return std::nullopt;
    }
    const int keyCount = int(index.keyNames.size());
    QList<RepeatedKey> result;
    while (query.next()) {
        QStringList key;
        for (int i = 0; i < keyCount; ++i)
            key.append(query.value(i).toString());
        QStringList holder;
        for (int i = keyCount; i < query.record().count(); ++i) {
            const QString part = query.value(i).toString().trimmed();
            if (!part.isEmpty())
                holder.append(part);
        }
        if (result.isEmpty() || result.last().key != key)
            result.append({key, {}});
        result.last().holders.append(holder.join(QLatin1Char(' ')));
    }
    return result;
}

bool SchemaUpdater::isRoleRefusal(const QSqlError &error)
{
    return Sql::errorNumber(error) == QLatin1String("42501"); // insufficient_privilege
}

bool SchemaUpdater::storeVersion(const QSqlDatabase &db, const QString &version, QSqlError *error)
{
    return Sql::execute(db, storeVersionStatement(), {version}, error);
}

QString SchemaUpdater::storeVersionStatement()
{
    return QStringLiteral("update control set fversion = ?");
}

bool SchemaUpdater::createControlTable(const QSqlDatabase &db, QSqlError *error)
{
    const SqlDialect &dialect = SqlDialect::of(db);
    const std::optional<QList<CatalogColumn>> existing = dialect.columns(db, QStringLiteral("CONTROL"), error);
    if (!existing)
        return false;
    if (!existing->isEmpty())
        return true;
    return Sql::execute(
        db, dialect.createTableSql(QStringLiteral("CONTROL"), Schema::columns(QStringLiteral("CONTROL"))), {}, error);
}

bool SchemaUpdater::insertFirstRow(const QSqlDatabase &db, QSqlError *error, const QString &unitCode)
{
    return Sql::execute(db, QStringLiteral("insert into control(FUNITCODE, funivname, fversion) values(?, ?, ?)"),
                        {unitCode, QStringLiteral("Quenmar"), ProgramVersion::text()}, error);
}

bool SchemaUpdater::createFullSchema(const QSqlDatabase &db, QSqlError *error)
{
    if (!createControlTable(db, error))
        return false;
    const SchemaUpdateResult result = update(db);
    if (result.failed) {
        if (error)
            *error = result.error;
        return false;
    }
    if (!result.passedOver.isEmpty()) {
        if (error)
            *error = QSqlError(result.passedOver.join(QLatin1Char('\n')), QString(), QSqlError::StatementError);
        return false;
    }
    const std::optional<QVariant> rows = Sql::scalar(db, QStringLiteral("select count(*) from control"), {}, error);
    if (!rows)
        return false;
    if (rows->toInt() == 0 && !insertFirstRow(db, error))
        return false;
    return storeVersion(db, ProgramVersion::text(), error);
}
