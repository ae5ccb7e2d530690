#include "DbConnection.h"

#include "ColumnType.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace {

// The PostgreSQL driver reports connection failures by libpq's text only, so the cause is
// read from the message.
OpenFailure classifyPostgres(const QSqlError &error)
{
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    const auto has = [&text](const char *words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    if (has("password authentication failed") || has("no password supplied") || has("no pg_hba.conf entry") ||
        (has("role \"") && has("does not exist")) || has("authentication failed"))
        return OpenFailure::LoginRefused;
    if (has("database \"") && has("does not exist"))
        return OpenFailure::MissingDatabase;
    if (has("could not connect") || has("connection refused") || has("could not translate host name") ||
        has("timeout expired") || has("no route to host") || has("network is unreachable") ||
        has("connection to server"))
        return OpenFailure::Unreachable;
    return OpenFailure::Other;
}

QString uniqueConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("dqx-admin-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool runOnMaintenance(const DbTarget &target, const QString &sql, QSqlError *error)
{
    DbTarget admin = target;
    admin.database = QStringLiteral("postgres");
    const QString name = uniqueConnectionName();
    bool ok = false;
    {
        OpenResult opened = openConnection(admin, name);
        if (!opened.ok()) {
            if (error)
                *error = opened.error;
        } else {
            ok = Sql::execute(opened.db, sql, {}, error);
        }
        opened.db.close();
    }
    closeConnection(name);
    return ok;
}

// Takes every right of the group and of others; the owner's are left as they are (a file made
// read-only stays so). Qt's "User" flags say what the running user may do, not the mode: left out.
bool restrictToOwner(const QString &path)
{
    constexpr QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions now = QFile::permissions(path);
    return !(now & others) || QFile::setPermissions(path, now & owner);
}

// The embedded database holds every candidate's data, like its backups: its folder and file are
// made for their owner alone, and tightened when they were left open to others. SQLite gives the
// side files it makes (-journal, -wal, -shm) the database file's mode.
void keepToOwner(const QString &sqliteFile)
{
    const QFileInfo info(sqliteFile);
    const QString folder = info.absolutePath();
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, ownerOnly | QFileDevice::ExeOwner);
    }
    if (!info.exists()) {
        QFile file(sqliteFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            file.close();
    }
    QStringList paths{folder, sqliteFile};
    for (const char *side : {"-journal", "-wal", "-shm"}) {
        if (QFileInfo::exists(sqliteFile + QLatin1String(side)))
            paths << sqliteFile + QLatin1String(side);
    }
    for (const QString &path : std::as_const(paths)) {
        if (!restrictToOwner(path))
            qWarning().noquote() << "Others may read" << QDir::toNativeSeparators(path)
                                 << ": its mode could not be narrowed to its owner";
    }
}

} // namespace

OpenResult openConnection(const DbTarget &target, const QString &connectionName)
{
    closeConnection(connectionName);
    OpenResult result;
    if (target.kind == DbTarget::Kind::Sqlite) {
        result.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        keepToOwner(target.sqliteFile);
        result.db.setDatabaseName(target.sqliteFile);
        result.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqlDialect::lockWaitMilliseconds));
    } else {
        result.db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        result.db.setHostName(target.host);
        result.db.setPort(target.port);
        result.db.setUserName(target.user);
        result.db.setPassword(target.password);
        result.db.setDatabaseName(target.database);
        result.db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!result.db.isValid()) {
        result.failure = OpenFailure::Other;
        result.error =
            QSqlError(QStringLiteral("The database driver is not installed"), QString(), QSqlError::ConnectionError);
        return result;
    }
    if (!result.db.open()) {
        result.error = result.db.lastError();
        result.failure = target.kind == DbTarget::Kind::Postgres ? classifyPostgres(result.error) : OpenFailure::Other;
        return result;
    }
    if (target.kind == DbTarget::Kind::Postgres) {
        // Dates travel as dates, texts as UTF-8 whatever the server's defaults.
        Sql::execute(result.db, QStringLiteral("SET client_encoding TO 'UTF8'"));
    } else {
        // A long run keeps its changed pages in memory until its commit: each page written out
        // before it would wait the whole busy time for any other program reading the file, so a
        // run under a reader would crawl for minutes before it failed at the commit anyway. The
        // rollback journal stays: the file may lie on a network share, where WAL is unsafe.
        Sql::execute(result.db, QStringLiteral("PRAGMA cache_spill = OFF"));
    }
    return result;
}

void closeConnection(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool createPostgresDatabase(const DbTarget &target, QSqlError *error)
{
    if (!isPlainIdentifier(target.database)) {
        if (error)
            *error = QSqlError(QStringLiteral("Not a plain database name: %1").arg(target.database), QString(),
                               QSqlError::StatementError);
        return false;
    }
    return runOnMaintenance(target,
                            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                           "LC_COLLATE 'C' LC_CTYPE 'C'")
                                .arg(target.database),
                            error);
}

bool dropPostgresDatabase(const DbTarget &target, QSqlError *error)
{
    if (!isPlainIdentifier(target.database)) {
        if (error)
            *error = QSqlError(QStringLiteral("Not a plain database name: %1").arg(target.database), QString(),
                               QSqlError::StatementError);
        return false;
    }
    return runOnMaintenance(target, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target.database),
                            error);
}
