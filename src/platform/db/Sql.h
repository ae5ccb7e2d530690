#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>
#include <optional>

// Small helpers every store uses: each value is bound as a parameter ('?' placeholders, in
// order), dates are converted for the connection's database, and errors are reported, never lost.
namespace Sql {

// Prepares sql on query's connection, binds values and runs it. False on failure, with
// query.lastError() telling why.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {});

// Runs one statement that returns no rows. On failure, false and the cause in *error.
bool execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {}, QSqlError *error = nullptr);

// Runs a statement and returns the number of rows it changed, or -1 on failure.
int executeCount(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                 QSqlError *error = nullptr);

// The first column of the first row; nothing when there is no row or the query failed
// (then *error is set).
std::optional<QVariant> scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                               QSqlError *error = nullptr);

// The first column of every row; nothing when the query failed (then *error is set).
std::optional<QVariantList> firstColumn(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                                        QSqlError *error = nullptr);

// A value as bound on db: dates become ISO text on SQLite, stay dates on PostgreSQL.
QVariant toDbValue(const QSqlDatabase &db, const QVariant &value);

// A date or moment read from either database (QDate/QDateTime or ISO text); null when empty.
QDate toDate(const QVariant &value);
QDateTime toDateTime(const QVariant &value);

// The error's number as the database reports it (SQLSTATE on PostgreSQL, result code on
// SQLite), or the error type's number when the driver gives none.
QString errorNumber(const QSqlError &error);
// The error's description: the database's text, else the driver's.
QString errorDescription(const QSqlError &error);
// Number, separator and description, as messages show them.
QString errorMessage(const QSqlError &error, const QString &separator = QStringLiteral("  "));

} // namespace Sql
