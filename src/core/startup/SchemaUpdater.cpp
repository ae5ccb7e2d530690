#include "SchemaUpdater.h"

#include "ProgramVersion.h"
#include "Schema.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"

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

} // namespace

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
            result.failed = true;
            result.error = error;
            result.failedAt = table;
            return result;
        }
        if (existing->isEmpty()) {
            if (Sql::execute(db, dialect.createTableSql(table, wanted), {}, &error)) {
                result.created.append(table);
            } else if (refusalOf(db, error) == Refusal::AlreadyExists) {
                result.passedOver.append(table + QStringLiteral(": ") + reason(error));
            } else {
                result.failed = true;
                result.error = error;
                result.failedAt = table;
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
            if (found == existing->cend()) {
                ok = Sql::execute(db, dialect.addColumnSql(table, column), {}, &error);
                if (ok)
                    result.added.append(where);
            } else if (column.type && found->type != column.type) {
                allowed = Refusal::StoredValues;
                ok = dialect.alterColumn(db, table, column.name, *column.type, &error);
                if (ok)
                    result.altered.append(where);
            }
            if (ok)
                continue;
            if (refusalOf(db, error) != allowed) {
                result.failed = true;
                result.error = error;
                result.failedAt = where;
                return result;
            }
            result.passedOver.append(where + QStringLiteral(": ") + reason(error));
        }
    }
    for (const Schema::Index &index : Schema::indexes()) {
        QString sql =
            QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.table, index.keys);
        if (!index.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + index.where;
        QSqlError error;
        if (Sql::execute(db, sql, {}, &error))
            continue;
        // Rows that repeat a key already: the writers' own check still holds; the index
        // follows once the rows are mended.
        if (refusalOf(db, error) == Refusal::Other) {
            result.failed = true;
            result.error = error;
            result.failedAt = index.name;
            return result;
        }
        result.passedOver.append(index.name + QStringLiteral(": ") + reason(error));
    }
    return result;
}

bool SchemaUpdater::storeVersion(const QSqlDatabase &db, const QString &version, QSqlError *error)
{
    return Sql::execute(db, QStringLiteral("update control set fversion = ?"), {version}, error);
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
