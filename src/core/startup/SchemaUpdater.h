#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

// What one schema update did.
struct SchemaUpdateResult
{
    bool failed = false; // stopped by an error it could not pass over (see error)
    QSqlError error;
    QStringList created;    // tables created
    QStringList added;      // "TABLE.COLUMN" added
    QStringList altered;    // "TABLE.COLUMN" given its declared type
    QStringList passedOver; // "TABLE.COLUMN: reason" for statements passed over (see below)
    QString failedAt;       // "TABLE", "TABLE.COLUMN" or the index whose statement failed
};

// Brings a database to the program's schema: creates missing tables, adds missing columns,
// gives a column whose type or width differs its declared type, and creates the indexes.
// Only two refusals are passed over: something that already exists, and a narrower width (or
// a unique index) that the stored values do not allow; the column keeps what it had. Any other
// refusal (no right to change a table, a lost connection, ...) and a failure to read the
// catalogue stop the update. Columns whose type already matches are left alone.
class SchemaUpdater
{
public:
    static SchemaUpdateResult update(const QSqlDatabase &db);

    // "update control set fversion = ?" with the program's version (or the one given).
    static bool storeVersion(const QSqlDatabase &db, const QString &version, QSqlError *error = nullptr);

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
