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
// query.lastError() telling why; a failure that means the connection is gone is also told to
// the ConnectionLossService.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {});

// The error of a statement that failed on query (run without exec()): told to the
// ConnectionLossService when it means the connection is gone; never empty.
QSqlError failure(const QSqlQuery &query);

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
// SQLite); empty when the database gave none (never Qt's error class).
QString errorNumber(const QSqlError &error);
// The error's description: the database's text, else the driver's.
QString errorDescription(const QSqlError &error);
// Number, separator and description, as messages show them (the description alone when the
// error has no number).
QString errorMessage(const QSqlError &error, const QString &separator = QStringLiteral("  "));
// A refusal as the windows show it: the number in a signed number's place (a blank before a
// positive one), two blanks and the description; the description alone when no database gave it
// (a refusal of the typed values).
QString shownError(const QSqlError &error);
// A run's error box: "Error Message  : Err No. <number>  <description>", or
// "Error Message  : <description>" when there is no number.
QString runtimeErrorMessage(const QString &number, const QString &description);
QString runtimeErrorMessage(const QSqlError &error);

} // namespace Sql
