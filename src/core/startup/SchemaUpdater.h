#pragma once

#include "Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <optional>

// An index of the schema that the database lacks, and the refusal of the statement that would
// have created it.
struct MissingIndex
{
    QString name;
    QSqlError error;
};

// What one schema update did.
struct SchemaUpdateResult
{
    bool failed = false; // stopped by an error it could not pass over (see error)
    QSqlError error;
    QStringList created;    // tables created
    QStringList added;      // "TABLE.COLUMN" added
    QStringList altered;    // "TABLE.COLUMN" given its declared type
    QStringList indexed;    // indexes created
    QStringList passedOver; // "TABLE.COLUMN: reason" for statements passed over (see below)
    QList<MissingIndex> missingIndexes; // indexes left unbuilt (also in passedOver)
    QString failedAt;        // "TABLE", "TABLE.COLUMN" or the index whose statement failed
    QString failedStatement; // that statement (a type change as PostgreSQL writes it)

    // Whether the update changed the database before it stopped.
    bool changedAnything() const;
};

// A key that several rows hold where a unique index allows one, and those rows.
struct RepeatedKey
{
    QStringList key;     // the values of the index's keys
    QStringList holders; // each row as its index's holder columns name it, trimmed, joined by " "
};

// Brings a database to the program's schema: creates missing tables, adds missing columns,
// gives a column whose type or width differs its declared type, and creates the indexes the
// catalogue does not list. Only two refusals are passed over: something that already exists,
// and a narrower width (or a unique index) that the stored values do not allow; the column
// keeps what it had, the index stays missing. Any other refusal (no right to change a table, a
// lost connection, ...) and a failure to read the catalogue stop the update. Tables, columns
// and indexes that are already as declared are left alone, so a role that does not own the
// tables runs no statement on a database that is up to date.
class SchemaUpdater
{
public:
    static SchemaUpdateResult update(const QSqlDatabase &db);

    // Every start's try at the indexes an earlier update left missing: creates those the
    // catalogue does not list, and passes over any refusal but a lost connection (the index
    // stays missing, in missingIndexes), also another program's hold on a table that lasts
    // longer than a lock wait (see LockWaitLimit). Fails only when the catalogue cannot be read.
    static SchemaUpdateResult createMissingIndexes(const QSqlDatabase &db);

    // The keys that rows repeat where the unique index allows one (within the index's WHERE),
    // in key order; nothing on an error.
    static std::optional<QList<RepeatedKey>> repeatedKeys(const QSqlDatabase &db, const Schema::Index &index,
                                                          QSqlError *error = nullptr);

    // True when the database refused a statement because the role may not run it
    // (PostgreSQL's insufficient privilege: the role does not own the table).
    static bool isRoleRefusal(const QSqlError &error);

    // storeVersionStatement() with the program's version (or the one given).
    static bool storeVersion(const QSqlDatabase &db, const QString &version, QSqlError *error = nullptr);
    static QString storeVersionStatement();

    // Creates the table CONTROL, empty, as an installation's database is delivered. Does
    // nothing when it exists.
    static bool createControlTable(const QSqlDatabase &db, QSqlError *error = nullptr);

    // Builds every table on a database (empty or older), inserts the first-start CONTROL row
    // when the table is empty and stores the program's version; what a first start leaves.
    static bool createFullSchema(const QSqlDatabase &db, QSqlError *error = nullptr);

    // The first-start row: the institution code ("9999" when the settings give none), "Quenmar"
    // and the program's version.
    static bool insertFirstRow(const QSqlDatabase &db, QSqlError *error = nullptr,
                               const QString &unitCode = QStringLiteral("9999"));
};
