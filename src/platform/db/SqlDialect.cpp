/*
 * Holds the SQLite and PostgreSQL forms of each database-specific step behind the one SqlDialect
 * interface. of() hands out one static instance of each dialect, picked by the driver's type, so
 * callers never construct or own a dialect. The base class builds CREATE TABLE, ADD and ALTER text
 * from typeSql and the dialect's columnSql, and it checks names before alterPlainColumn runs a
 * type change. Catalogue reads and the lock and schema statements go through Sql's helpers, so
 * their failures also reach ConnectionLoss. SQLite's BEGIN and COMMIT run on a raw query instead.
 */
#include "SqlDialect.h"

#include "Sql.h"
#include "Transaction.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>

namespace {

// A StatementError with no native code, so Sql::errorNumber reports nothing and the text names the
// refused identifier.
QSqlError identifierError(const QString &name)
{
    return QSqlError(QStringLiteral("Not a plain name: %1").arg(name), QString(), QSqlError::StatementError);
}

// Runs BEGIN or COMMIT as a statement, so its error keeps SQLite's code (5 when another
// connection holds the file); the transaction reports a loss, so this does not.
bool transactionStatement(const QSqlDatabase &db, const QString &sql, QSqlError *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

// Begins or commits through Qt's driver; its error in *error.
bool transactionStep(QSqlDatabase db, bool (QSqlDatabase::*step)(), QSqlError *error)
{
    // step is QSqlDatabase::transaction or QSqlDatabase::commit; db is taken by value because
    // those members are not const.
    if ((db.*step)())
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

// SQLite: widths as CHECKs, dates as text, and locking decided by the kind of BEGIN.
class SqliteDialect final : public SqlDialect
{
public:
    bool isPostgres() const override { return false; }

    QString dateTimeTypeSql() const override { return QStringLiteral("DATETIME"); }

    // SQLite ignores declared widths, so the width is a CHECK on the column.
    QString columnSql(const QString &name, const ColumnType &type) const override
    {
        // For a name X and Text length 10 this gives 'X VARCHAR(10) CHECK(length(X) <= 10)'; the
        // other kinds get no check.
        QString text = name + QLatin1Char(' ') + typeSql(type);
        if (type.kind == ColumnType::Kind::Text)
            text += QStringLiteral(" CHECK(length(%1) <= %2)").arg(name).arg(type.length);
        return text;
    }

    std::optional<QList<CatalogColumn>> columns(const QSqlDatabase &db, const QString &table,
                                                QSqlError *error) const override
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!Sql::exec(query, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table})) {
            if (error)
                *error = query.lastError();
            return std::nullopt;
        }
        QList<CatalogColumn> result;
        while (query.next())
            result.append({query.value(0).toString().toUpper(), ColumnType::parse(query.value(1).toString())});
        return result;
    }

    QString tablesSql() const override
    {
        // SQLite's internal tables, named with the sqlite_ prefix, are left out.
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                              "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    }

    // SQLite cannot change a column's type, so the table is rebuilt by its documented
    // procedure (new table, copy, drop, rename) in one transaction; the new width checks refuse
    // the copy when a stored value is too long, and the old table then stays as it was.
    bool alterPlainColumn(const QSqlDatabase &db, const QString &table, const QString &column, const ColumnType &type,
                          QSqlError *error) const override
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // Reads the same catalogue as columns(), but keeps the declared text for types that parse
        // does not know.
        if (!Sql::exec(query, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table})) {
            if (error)
                *error = query.lastError();
            return false;
        }
        QStringList definitions;
        QStringList names;
        bool found = false;
        // Each column is rebuilt from its name and declared type alone, in catalogue order; names
        // fixes the copy's column order on both sides.
        while (query.next()) {
            const QString name = query.value(0).toString();
            const QString declared = query.value(1).toString();
            names.append(name);
            // The match ignores case, as the unquoted names do; the name's stored spelling is
            // kept.
            if (name.compare(column, Qt::CaseInsensitive) == 0) {
                definitions.append(columnSql(name, type));
                found = true;
            } else if (const std::optional<ColumnType> known = ColumnType::parse(declared)) {
                definitions.append(columnSql(name, *known));
            } else {
                // Unknown declared text is copied as it is; a column declared without a type stays
                // typeless.
                definitions.append(declared.isEmpty() ? name : name + QLatin1Char(' ') + declared);
            }
        }
        query.finish();
        if (!found) {
            if (error)
                *error = QSqlError(QStringLiteral("No column %1 in %2").arg(column, table), QString(),
                                   QSqlError::StatementError);
            return false;
        }
        // Dropped first, so a table left under the scratch name cannot make CREATE TABLE fail.
        const QString scratch = table + QStringLiteral("_dqx_rebuild");
        const QString list = names.join(QStringLiteral(", "));
        Transaction transaction(db);
        if (!transaction.isActive()) {
            if (error)
                *error = transaction.error();
            return false;
        }
        // For a table T with columns A and B the copy reads 'INSERT INTO T_dqx_rebuild (A, B)
        // SELECT A, B FROM T'; the rename runs last, after the old table is gone.
        const QStringList steps{
            QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch),
            QStringLiteral("CREATE TABLE %1 (%2)").arg(scratch, definitions.join(QStringLiteral(", "))),
            QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(scratch, list, table),
            QStringLiteral("DROP TABLE %1").arg(table),
            QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(scratch, table),
        };
        for (const QString &step : steps) {
            if (!Sql::execute(db, step, {}, error))
                return false; // the transaction rolls back
        }
        if (!transaction.commit()) {
            if (error)
                *error = transaction.error();
            return false;
        }
        return true;
    }

    QVariant toDbValue(const QVariant &value) const override
    {
        // A null value passes through unchanged and binds as NULL.
        if (value.isNull())
            return value;
        switch (value.metaType().id()) {
        case QMetaType::QDate:
            // Dates bind as 'yyyy-MM-dd' and moments as 'yyyy-MM-dd HH:mm:ss', so milliseconds are
            // not stored on SQLite.
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        default:
            return value;
        }
    }

    bool beginWriting(const QSqlDatabase &db, QSqlError *error) const override
    {
        return transactionStatement(db, QStringLiteral("BEGIN IMMEDIATE"), error);
    }

    bool commit(const QSqlDatabase &db, QSqlError *error) const override
    {
        return transactionStatement(db, QStringLiteral("COMMIT"), error);
    }

    bool beginExcludingReaders(const QSqlDatabase &db, QSqlError *error) const override
    {
        return transactionStatement(db, QStringLiteral("BEGIN EXCLUSIVE"), error);
    }

    bool waitUntilWritable(const QSqlDatabase &, const QStringList &, QSqlError *) const override { return true; }

    // *set is always false here, so LockWaitLimit's destructor never calls liftLockWaitLimit on
    // SQLite.
    bool limitLockWaits(const QSqlDatabase &, LockWaitScope, bool *set, QSqlError *) const override
    {
        if (set)
            *set = false;
        return true;
    }

    bool liftLockWaitLimit(const QSqlDatabase &, QSqlError *) const override { return true; }

    bool lockUntilEnd(const QSqlDatabase &, qint64, QSqlError *) const override { return true; }

    bool isConnectionLoss(const QSqlError &error) const override
    {
        bool numeric = false;
        const int code = error.nativeErrorCode().toInt(&numeric);
        // The low byte is the primary code, so an extended code of 256 + 10 = 266 counts as I/O
        // error 10.
        const int primary = code & 0xff; // extended codes keep the primary one
        constexpr int ioError = 10;
        constexpr int malformed = 11; // how SQLite 3.40 reports a read that failed under it (a dropped share)
        constexpr int cannotOpen = 14;
        constexpr int notADatabase = 26;
        // Compared whole: 1032 & 0xff is 8, which is not a listed primary, so only this one
        // extended code of that primary counts as a loss.
        constexpr int fileMoved = 1032; // SQLITE_READONLY_DBMOVED: the file was removed or renamed
        return numeric && (primary == ioError || primary == malformed || primary == cannotOpen ||
                           primary == notADatabase || code == fileMoved);
    }

    bool isHeldElsewhere(const QSqlError &error) const override
    {
        bool numeric = false;
        const int code = error.nativeErrorCode().toInt(&numeric);
        constexpr int busy = 5;
        // Extended busy codes share the low byte 5, so 256 + 5 = 261 also counts as held.
        return numeric && (code & 0xff) == busy;
    }
};

// PostgreSQL: server types, a catalogue read from information_schema, and lock waits bounded
// through lock_timeout.
class PostgresDialect final : public SqlDialect
{
public:
    bool isPostgres() const override { return true; }

    QString dateTimeTypeSql() const override { return QStringLiteral("TIMESTAMP"); }

    QString columnSql(const QString &name, const ColumnType &type) const override
    {
        // PostgreSQL enforces the VARCHAR width itself, so no check is added.
        return name + QLatin1Char(' ') + typeSql(type);
    }

    std::optional<QList<CatalogColumn>> columns(const QSqlDatabase &db, const QString &table,
                                                QSqlError *error) const override
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // PostgreSQL stores unquoted names in lower case in its catalogue, so the table name is
        // lowered before the lookup.
        if (!Sql::exec(query,
                       QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, "
                                      "numeric_scale FROM information_schema.columns "
                                      "WHERE table_schema = current_schema() AND table_name = ? "
                                      "ORDER BY ordinal_position"),
                       {table.toLower()})) {
            if (error)
                *error = query.lastError();
            return std::nullopt;
        }
        QList<CatalogColumn> result;
        while (query.next()) {
            // The type starts empty and is filled only for the three kinds the schema declares.
            CatalogColumn column{query.value(0).toString().toUpper(), std::nullopt};
            const QString dataType = query.value(1).toString();
            ColumnType type;
            // character varying without a length, and numeric without a precision, are not one of
            // ours and keep no type.
            if (dataType == QLatin1String("character varying") && !query.value(2).isNull()) {
                type.kind = ColumnType::Kind::Text;
                type.length = query.value(2).toInt();
                column.type = type;
            } else if (dataType.startsWith(QLatin1String("timestamp"))) {
                type.kind = ColumnType::Kind::DateTime;
                column.type = type;
            } else if (dataType == QLatin1String("numeric") && !query.value(3).isNull()) {
                type.kind = ColumnType::Kind::Decimal;
                type.precision = query.value(3).toInt();
                type.scale = query.value(4).toInt();
                column.type = type;
            }
            result.append(column);
        }
        return result;
    }

    QString tablesSql() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                              "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                              "ORDER BY table_name");
    }

    bool alterPlainColumn(const QSqlDatabase &db, const QString &table, const QString &column, const ColumnType &type,
                          QSqlError *error) const override
    {
        return Sql::execute(db, alterColumnSql(table, column, type), {}, error);
    }

    QVariant toDbValue(const QVariant &value) const override { return value; }

    bool beginWriting(const QSqlDatabase &db, QSqlError *error) const override
    {
        return transactionStep(db, &QSqlDatabase::transaction, error);
    }

    bool commit(const QSqlDatabase &db, QSqlError *error) const override
    {
        return transactionStep(db, &QSqlDatabase::commit, error);
    }

    bool beginExcludingReaders(const QSqlDatabase &db, QSqlError *error) const override
    {
        return beginWriting(db, error);
    }

    bool waitUntilWritable(const QSqlDatabase &db, const QStringList &tables, QSqlError *error) const override
    {
        // Without a limit, a held table would be waited for without end.
        if (!limitLockWaits(db, LockWaitScope::Transaction, nullptr, error))
            return false;
        // Tables are locked in list order; each name is checked before it is spliced into the
        // statement, because a table name cannot be bound.
        for (const QString &table : tables) {
            if (!isPlainIdentifier(table)) {
                if (error)
                    *error = identifierError(table);
                return false;
            }
            // ROW EXCLUSIVE is the lock UPDATE takes; PostgreSQL holds it until the transaction
            // ends, so after a later failure the earlier tables stay locked until then.
            if (!Sql::execute(db, QStringLiteral("LOCK TABLE %1 IN ROW EXCLUSIVE MODE").arg(table), {}, error))
                return false;
        }
        return true;
    }

    // lock_timeout bounds every lock wait of the server's lock manager, advisory locks included;
    // '0' is its "no limit".
    bool limitLockWaits(const QSqlDatabase &db, LockWaitScope scope, bool *set, QSqlError *error) const override
    {
        // A third argument of true makes the setting local to the transaction. The WHERE clause
        // returns no row when lock_timeout is already non-zero, so the session's own limit stays.
        // With 5000 the value is '5000ms'.
        const std::optional<QVariantList> changed = Sql::firstColumn(
            db,
            QStringLiteral("SELECT set_config('lock_timeout', ?, ?)"
                           " WHERE current_setting('lock_timeout') = '0'"),
            {QStringLiteral("%1ms").arg(lockWaitMilliseconds), scope == LockWaitScope::Transaction}, error);
        // A row back means the limit was set; a failed query leaves *set false.
        if (set)
            *set = changed && !changed->isEmpty();
        // Finding a limit already set counts as success; only a failed query returns false.
        return changed.has_value();
    }

    bool liftLockWaitLimit(const QSqlDatabase &db, QSqlError *error) const override
    {
        // Restores '0' for the whole session, the value limitLockWaits found; LockWaitLimit calls
        // this only when *set came back true.
        return Sql::execute(db, QStringLiteral("SELECT set_config('lock_timeout', '0', false)"), {}, error);
    }

    bool lockUntilEnd(const QSqlDatabase &db, qint64 key, QSqlError *error) const override
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // pg_advisory_xact_lock waits for the key and holds it until this transaction commits or
        // rolls back; lock_timeout bounds that wait when it is set.
        if (Sql::exec(query, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {key}))
            return true;
        if (error)
            *error = query.lastError();
        return false;
    }

    bool isConnectionLoss(const QSqlError &error) const override
    {
        const QString state = error.nativeErrorCode();
        return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
               state == QLatin1String("57P02") || state == QLatin1String("57P03");
    }

    // This is the code a wait cut off by lock_timeout reports.
    bool isHeldElsewhere(const QSqlError &error) const override
    {
        return error.nativeErrorCode() == QLatin1String("55P03");
    }
};

} // namespace

const SqlDialect &SqlDialect::of(const QSqlDatabase &db)
{
    return of(db.driver());
}

const SqlDialect &SqlDialect::of(const QSqlDriver *driver)
{
    // Both instances are built on the first call and live until the program ends; callers hold
    // references to them.
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (driver && driver->dbmsType() == QSqlDriver::PostgreSQL)
        return postgres;
    return sqlite;
}

std::optional<QStringList> SqlDialect::tables(const QSqlDatabase &db, QSqlError *error) const
{
    const std::optional<QVariantList> names = Sql::firstColumn(db, tablesSql(), {}, error);
    if (!names)
        return std::nullopt;
    QStringList result;
    for (const QVariant &name : *names)
        result.append(name.toString().toUpper());
    return result;
}

bool SqlDialect::alterColumn(const QSqlDatabase &db, const QString &table, const QString &column,
                             const ColumnType &type, QSqlError *error) const
{
    if (!isPlainIdentifier(table) || !isPlainIdentifier(column)) {
        if (error)
            *error = identifierError(isPlainIdentifier(table) ? column : table);
        return false;
    }
    return alterPlainColumn(db, table, column, type, error);
}

QString SqlDialect::typeSql(const ColumnType &type) const
{
    switch (type.kind) {
    case ColumnType::Kind::Text:
        // Text of length 10 gives VARCHAR(10); Decimal with precision 10 and scale 2 gives
        // NUMERIC(10,2).
        return QStringLiteral("VARCHAR(%1)").arg(type.length);
    case ColumnType::Kind::DateTime:
        return dateTimeTypeSql();
    case ColumnType::Kind::Decimal:
        return QStringLiteral("NUMERIC(%1,%2)").arg(type.precision).arg(type.scale);
    }
    return {};
}

QString SqlDialect::createTableSql(const QString &table, const QList<ColumnDefinition> &columns) const
{
    QStringList parts;
    // A column with a known type goes through columnSql, which adds SQLite's width check; a column
    // without one keeps its typeText as written.
    for (const ColumnDefinition &column : columns)
        parts.append(column.type ? columnSql(column.name, *column.type)
                                 : column.name + QLatin1Char(' ') + column.typeText);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, parts.join(QStringLiteral(", ")));
}

QString SqlDialect::addColumnSql(const QString &table, const ColumnDefinition &column) const
{
    const QString text =
        column.type ? columnSql(column.name, *column.type) : column.name + QLatin1Char(' ') + column.typeText;
    return QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, text);
}

QString SqlDialect::alterColumnSql(const QString &table, const QString &column, const ColumnType &type) const
{
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, typeSql(type));
}
