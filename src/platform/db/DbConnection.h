#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Where a database lives: a SQLite file, or a database on a PostgreSQL server.
struct DbTarget
{
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString sqliteFile; // SQLite: the database file
    QString host;       // PostgreSQL
    int port = 5432;
    QString user;
    QString password;
    QString database; // PostgreSQL: the database name
};

// Why opening a connection failed, in the terms start-up reacts to.
enum class OpenFailure {
    None,
    LoginRefused,    // the server refused the user or password
    Unreachable,     // no server answers at host:port
    MissingDatabase, // the server answers but has no such database
    Other,
};

struct OpenResult
{
    QSqlDatabase db;
    OpenFailure failure = OpenFailure::None;
    QSqlError error;
    bool ok() const { return failure == OpenFailure::None; }
};

// Opens a named connection (replacing one of the same name). A SQLite file is created when
// missing; callers that must not create one check for the file first. A SQLite file and the
// folder it lies in are made, and kept, readable by their owner only (0600 and 0700): give the
// file a folder of its own. A SQLite connection writes a transaction's pages to the file only at
// its commit, so another program's read is met there once.
OpenResult openConnection(const DbTarget &target, const QString &connectionName);

// Closes and removes a named connection.
void closeConnection(const QString &connectionName);

// PostgreSQL: creates target.database (UTF-8, byte-order "C" collation) through the server's
// maintenance database "postgres". The name must be a plain identifier.
bool createPostgresDatabase(const DbTarget &target, QSqlError *error = nullptr);
// PostgreSQL: drops target.database when it exists (test databases).
bool dropPostgresDatabase(const DbTarget &target, QSqlError *error = nullptr);
