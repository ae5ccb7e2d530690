#pragma once

#include "ColumnType.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlDriver;

// A column as the database's catalogue reports it.
struct CatalogColumn
{
    QString name;                   // upper case
    std::optional<ColumnType> type; // nothing when the declared type is not one of ours
};

// Everything that differs between the embedded database (SQLite) and the server (PostgreSQL).
// Table and column names passed in must be plain identifiers (the schema's own names); they are
// written unquoted, so both databases treat them without regard to case.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // The dialect of a connection (SQLite for any driver but QPSQL).
    static const SqlDialect &of(const QSqlDatabase &db);
    static const SqlDialect &of(const QSqlDriver *driver);

    virtual bool isPostgres() const = 0;

    // How long a statement waits for what another program holds before it fails: SQLite's
    // busy timeout, and the limit limitLockWaits puts on PostgreSQL's lock waits.
    static constexpr int lockWaitMilliseconds = 5000;

    // The database's own type text for a declared type (dates: DATETIME on SQLite, where they
    // are ISO text, TIMESTAMP on PostgreSQL; DECIMAL as NUMERIC).
    QString typeSql(const ColumnType &type) const;
    // A column's text in CREATE TABLE / ADD: name, type and, on SQLite, the width check.
    virtual QString columnSql(const QString &name, const ColumnType &type) const = 0;
    QString createTableSql(const QString &table, const QList<ColumnDefinition> &columns) const;
    QString addColumnSql(const QString &table, const ColumnDefinition &column) const;
    // A column's type change as one statement: what PostgreSQL runs (SQLite rebuilds the table).
    QString alterColumnSql(const QString &table, const QString &column, const ColumnType &type) const;

    // The table's columns in order; an empty list when the table does not exist; nothing
    // (and *error set) when the catalogue cannot be read.
    virtual std::optional<QList<CatalogColumn>> columns(const QSqlDatabase &db, const QString &table,
                                                        QSqlError *error) const = 0;
    // The names of the user tables, upper case.
    std::optional<QStringList> tables(const QSqlDatabase &db, QSqlError *error) const;
    // Gives an existing column a new declared type, keeping its data. Fails (and changes
    // nothing) when a stored value does not fit the new type.
    bool alterColumn(const QSqlDatabase &db, const QString &table, const QString &column, const ColumnType &type,
                     QSqlError *error) const;

    // A value as bound: SQLite keeps dates as ISO text ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss").
    virtual QVariant toDbValue(const QVariant &value) const = 0;

    // Begins a transaction that will write. SQLite takes the database's write lock at once
    // (BEGIN IMMEDIATE), so a second writer waits at its start instead of failing halfway;
    // PostgreSQL begins as usual.
    virtual bool beginWriting(const QSqlDatabase &db, QSqlError *error) const = 0;
    // Begins a writing transaction that also waits until no other program reads the database,
    // and keeps new readers out until it ends: SQLite's BEGIN EXCLUSIVE (the rollback journal's
    // writer must wait for every reader at its commit). PostgreSQL's readers never hold up a
    // writer, so it begins as beginWriting does.
    virtual bool beginExcludingReaders(const QSqlDatabase &db, QSqlError *error) const = 0;
    // Commits the connection's transaction. On failure *error carries the database's code, which
    // Qt's SQLite driver leaves out of its own commit error.
    virtual bool commit(const QSqlDatabase &db, QSqlError *error) const = 0;
    // Within a writing transaction, waits as a write to the tables would while another program
    // holds them, but no longer than SQLite's busy wait: PostgreSQL takes the lock an UPDATE
    // takes on each table under limitLockWaits for the transaction; on SQLite the writing
    // transaction holds the whole file already. Tables are plain names.
    virtual bool waitUntilWritable(const QSqlDatabase &db, const QStringList &tables, QSqlError *error) const = 0;

    enum class LockWaitScope { Transaction, Session };
    // Makes the connection wait for a lock another program holds (a row, a table, an advisory
    // lock) no longer than lockWaitMilliseconds, unless the session set a limit of its own:
    // PostgreSQL's lock_timeout, until the transaction ends or for the session (*set says whether
    // it was set, so that liftLockWaitLimit can put the session's setting back). SQLite's busy
    // timeout bounds its waits already: nothing is set there.
    virtual bool limitLockWaits(const QSqlDatabase &db, LockWaitScope scope, bool *set, QSqlError *error) const = 0;
    // Gives the session back the lock waits without limit that limitLockWaits found.
    virtual bool liftLockWaitLimit(const QSqlDatabase &db, QSqlError *error) const = 0;
    // Makes every other transaction that asks for the same key wait until this one ends:
    // PostgreSQL's transaction-level advisory lock; on SQLite a writing transaction already
    // excludes every other writer, so there is nothing to do.
    virtual bool lockUntilEnd(const QSqlDatabase &db, qint64 key, QSqlError *error) const = 0;

    // True when the database's code in error says the connection is gone: PostgreSQL's
    // connection exceptions (SQLSTATE class 08) and a server shut down or ending the session
    // (57P01-57P03); SQLite's file that can no longer be read or opened (I/O error, a disk image
    // read as malformed, cannot open, not a database, the file removed). A constraint, a busy or
    // read-only database or a full disk is no loss.
    virtual bool isConnectionLoss(const QSqlError &error) const = 0;
    // True when the database's code in error says another program held what the statement
    // needed for longer than it waits: PostgreSQL's lock not available (55P03), SQLite's busy database.
    virtual bool isHeldElsewhere(const QSqlError &error) const = 0;

protected:
    virtual QString dateTimeTypeSql() const = 0;
    virtual QString tablesSql() const = 0;
    // table and column are checked plain identifiers.
    virtual bool alterPlainColumn(const QSqlDatabase &db, const QString &table, const QString &column,
                                  const ColumnType &type, QSqlError *error) const = 0;
};
