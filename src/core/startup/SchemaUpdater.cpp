#include "SchemaUpdater.h"

#include "ProgramVersion.h"
#include "Schema.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"

namespace {

// A statement the database refused is passed over; a connection that no longer answers stops
// the update. (The drivers' error types cannot tell the two apart: SQLite reports a refused
// row as a connection error.)
bool canPassOver(const QSqlDatabase &db, const QSqlError &)
{
    return db.isOpen() && Sql::scalar(db, QStringLiteral("SELECT 1")).has_value();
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
            return result;
        }
        if (existing->isEmpty()) {
            if (Sql::execute(db, dialect.createTableSql(table, wanted), {}, &error)) {
                result.created.append(table);
            } else if (canPassOver(db, error)) {
                result.passedOver.append(table + QStringLiteral(": ") + reason(error));
            } else {
                result.failed = true;
                result.error = error;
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
            if (found == existing->cend()) {
                ok = Sql::execute(db, dialect.addColumnSql(table, column), {}, &error);
                if (ok)
                    result.added.append(where);
            } else if (column.type && found->type != column.type) {
                ok = dialect.alterColumn(db, table, column.name, *column.type, &error);
                if (ok)
                    result.altered.append(where);
            }
            if (ok)
                continue;
            if (!canPassOver(db, error)) {
                result.failed = true;
                result.error = error;
                return result;
            }
            result.passedOver.append(where + QStringLiteral(": ") + reason(error));
        }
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
