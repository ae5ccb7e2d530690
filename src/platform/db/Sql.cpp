/*
 * Runs statements for the stores and turns database values and errors into the forms the program
 * binds and shows. Each runner here goes through exec, which binds values through the connection's
 * dialect and, on failure, tells ConnectionLoss before returning false. The cause reaches callers
 * through an optional QSqlError, which nonEmpty never leaves empty. The date readers and error
 * formatters depend only on their arguments.
 */
#include "Sql.h"

#include "ConnectionLoss.h"
#include "SqlDialect.h"

namespace Sql {

namespace {

// Qt leaves a statement's error empty when the connection was already closed.
QSqlError nonEmpty(const QSqlError &error)
{
    // A failed statement whose error has type NoError becomes ConnectionLoss's closed-connection
    // error.
    return error.type() == QSqlError::NoError ? ConnectionLoss::closedError() : error;
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // PostgreSQL cannot prepare DDL, so a statement without values runs directly.
    if (values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    // The query's own driver picks the dialect, so dates bind as ISO text on SQLite; values fill
    // the '?' placeholders in list order.
    const SqlDialect &dialect = SqlDialect::of(query.driver());
    for (const QVariant &value : values)
        query.addBindValue(dialect.toDbValue(value));
    return query.exec();
}

std::optional<QSqlQuery> runForward(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                    QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ok = exec(query, sql, values);
    // Cleared on success, so a caller can tell a query that ran without rows from one that failed.
    if (error)
        *error = ok ? QSqlError() : nonEmpty(query.lastError());
    if (!ok)
        return std::nullopt;
    return query;
}

} // namespace

bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (run(query, sql, values))
        return true;
    // Called for its notice to ConnectionLoss; the cause stays in query.lastError() for the
    // caller.
    failure(query);
    return false;
}

QSqlError failure(const QSqlQuery &query)
{
    ConnectionLoss::notice(query.driver(), query.lastError());
    return nonEmpty(query.lastError());
}

bool execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QSqlError *error)
{
    return executeCount(db, sql, values, error) >= 0;
}

int executeCount(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QSqlError *error)
{
    QSqlQuery query(db);
    if (!exec(query, sql, values)) {
        if (error)
            *error = nonEmpty(query.lastError());
        return -1;
    }
    if (error)
        *error = QSqlError();
    // numRowsAffected is -1 when the driver cannot tell the count; clamping to 0 keeps -1 meaning
    // failure alone.
    return std::max(query.numRowsAffected(), 0);
}

std::optional<QVariant> scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QSqlError *error)
{
    std::optional<QSqlQuery> query = runForward(db, sql, values, error);
    if (!query || !query->next())
        return std::nullopt;
    return query->value(0);
}

std::optional<QVariantList> firstColumn(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                        QSqlError *error)
{
    std::optional<QSqlQuery> query = runForward(db, sql, values, error);
    if (!query)
        return std::nullopt;
    QVariantList result;
    while (query->next())
        result.append(query->value(0));
    return result;
}

QVariant toDbValue(const QSqlDatabase &db, const QVariant &value)
{
    return SqlDialect::of(db).toDbValue(value);
}

QDate toDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Text such as 'yyyy-MM-dd HH:mm:ss' keeps its first ten characters, the date part; text that
    // is not ISO gives an invalid date.
    const QString text = value.toString().trimmed();
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString().trimmed();
    // Ten characters are a date alone, taken at the start of that day.
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    // The T lets SQLite's 'yyyy-MM-dd HH:mm:ss' text parse as ISO, with or without milliseconds.
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

QString errorNumber(const QSqlError &error)
{
    return error.nativeErrorCode().trimmed();
}

QString errorDescription(const QSqlError &error)
{
    QString database = error.databaseText().trimmed();
    // Qt's PostgreSQL driver ends the server's text with "(SQLSTATE)", "()" when there is none;
    // the number is shown on its own.
    const QString stateSuffix = QLatin1Char('(') + error.nativeErrorCode() + QLatin1Char(')');
    // For a code C the suffix is '(C)', which is chopped off together with the blanks before it.
    if (database.endsWith(stateSuffix))
        database = database.chopped(stateSuffix.size()).trimmed();
    return database.isEmpty() ? error.driverText().trimmed() : database;
}

QString errorMessage(const QSqlError &error, const QString &separator)
{
    const QString number = errorNumber(error);
    return number.isEmpty() ? errorDescription(error) : number + separator + errorDescription(error);
}

QString shownError(const QSqlError &error)
{
    if (error.nativeErrorCode().trimmed().isEmpty())
        return errorDescription(error);
    QString number = errorNumber(error);
    bool numeric = false;
    const qlonglong n = number.toLongLong(&numeric);
    // Only a number that parses as negative goes without the blank: '-1' stays as it is, '19'
    // becomes ' 19', and a code with letters also gets the blank.
    if (!numeric || n >= 0)
        number = QLatin1Char(' ') + number; // the sign's place of a positive number
    return number + QStringLiteral("  ") + errorDescription(error);
}

QString runtimeErrorMessage(const QString &number, const QString &description)
{
    // A number made only of blanks counts as none.
    const QString shown = number.trimmed();
    return QStringLiteral("Error Message  : ") +
           (shown.isEmpty() ? description : QStringLiteral("Err No. ") + shown + QStringLiteral("  ") + description);
}

QString runtimeErrorMessage(const QSqlError &error)
{
    return runtimeErrorMessage(errorNumber(error), errorDescription(error));
}

} // namespace Sql
