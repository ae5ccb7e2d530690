/*
 * Checks candidate backup files: a SQLite file by its header, integrity and CONTROL table, its row
 * counts and stored program version, and a PostgreSQL archive listing by whether it carries
 * CONTROL's data. Each SQLite read runs through withSqliteFile, on a read-only connection of its
 * own that is closed and removed afterwards.
 */
#include "BackupCheck.h"

#include "core/startup/ProgramVersion.h"
#include "platform/db/ColumnType.h"
#include "platform/db/Sql.h"

#include <QAtomicInteger>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace {

// Runs work on a read-only connection of its own to a SQLite file.
template<typename Work>
auto withSqliteFile(const QString &file, Work work) -> decltype(work(QSqlDatabase()))
{
    // The counter gives each call a connection name of its own, so calls from several threads
    // never share or replace one another's connection.
    static QAtomicInteger<int> counter;
    const QString name = QStringLiteral("dqx-backup-check-%1").arg(counter.fetchAndAddRelaxed(1));
    // Stays default-constructed (an empty string, or nothing) when the file will not open, which
    // callers read as unreadable.
    decltype(work(QSqlDatabase())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            result = work(db);
        db.close();
    }
    // The handle db went out of scope with the block above, so the connection is no longer held
    // when it is removed.
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

namespace BackupCheck {

bool looksLikeSqlite(const QString &file)
{
    QFile in(file);
    // The first 16 bytes of every SQLite database are the text "SQLite format 3" and a zero byte;
    // the QByteArray of length 16 includes that terminator.
    return in.open(QIODevice::ReadOnly) && in.read(16) == QByteArray("SQLite format 3", 16);
}

bool checkSqlite(const QString &file, QString *error)
{
    if (!looksLikeSqlite(file)) {
        *error = QStringLiteral("%1 is not a backup of an embedded database").arg(file);
        return false;
    }
    // The lambda returns "ok" or a message; withSqliteFile returns an empty string when the file
    // will not open, which becomes the "could not be opened" error below.
    const QString problem = withSqliteFile(file, [](const QSqlDatabase &db) {
        QSqlError sqlError;
        const std::optional<QVariant> check = Sql::scalar(db, QStringLiteral("PRAGMA integrity_check"), {}, &sqlError);
        if (!check)
            return Sql::errorMessage(sqlError);
        if (check->toString() != QLatin1String("ok"))
            return QStringLiteral("The file is damaged: %1").arg(check->toString());
        const std::optional<QVariant> control = Sql::scalar(
            db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = 'CONTROL'"));
        // Exactly one table named CONTROL, in any letter case, must exist.
        if (!control || control->toInt() != 1)
            return QStringLiteral("The file holds no CONTROL table");
        return QStringLiteral("ok");
    });
    if (problem == QLatin1String("ok"))
        return true;
    *error = problem.isEmpty() ? QStringLiteral("%1 could not be opened").arg(file) : problem;
    return false;
}

std::optional<qint64> sqliteCount(const QString &file, const QString &table)
{
    // The name is set into the SQL text, so only a plain identifier is let through.
    if (!isPlainIdentifier(table))
        return std::nullopt;
    return withSqliteFile(file, [&table](const QSqlDatabase &db) -> std::optional<qint64> {
        const std::optional<QVariant> count = Sql::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table));
        if (!count)
            return std::nullopt;
        return count->toLongLong();
    });
}

std::optional<QString> sqliteVersion(const QString &file)
{
    return withSqliteFile(file, [](const QSqlDatabase &db) -> std::optional<QString> {
        QSqlError error;
        const std::optional<QList<QVariant>> rows =
            Sql::firstColumn(db, QStringLiteral("SELECT FVERSION FROM CONTROL"), {}, &error);
        if (!rows)
            return std::nullopt;
        return rows->isEmpty() ? QString() : rows->first().toString().trimmed();
    });
}

QString newerVersionRefusal(const QString &backupVersion)
{
    if (compareVersions(backupVersion, ProgramVersion::text()) <= 0)
        return {};
    return QStringLiteral("The backup was made by version %1 of the program: install that version first.")
        .arg(backupVersion);
}

bool listsControl(const QString &contents)
{
    // Example: a pg_restore listing line such as "215; 0 16390 TABLE DATA public control owner"
    // matches, while a definition line "TABLE public control" does not.
    static const QRegularExpression control(QStringLiteral("^\\d+;.*\\bTABLE DATA \\S+ control\\b"),
                                            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return control.match(contents).hasMatch();
}

} // namespace BackupCheck
