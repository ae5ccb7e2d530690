/*
 * Writes a dated backup of the open database and can then delete candidates that have no
 * convocation code. write() checks the database name, makes the Backup folder and builds the day's
 * path, then hands over to writeTo(). writeTo() fills a temporary file beside that path and checks
 * it: for the server, pg_restore must be able to list the dump and the listing must hold CONTROL;
 * for SQLite, the copy must pass BackupCheck and hold as many CONVO rows as the live table. Only a
 * checked copy is renamed onto the final path. removeRowsWithoutConvocation() is meant to follow a
 * checked backup.
 */
#include "DatabaseBackup.h"

#include "BackupCheck.h"
#include "PostgresTools.h"
#include "platform/db/ColumnType.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

DbTarget targetOf(const QSqlDatabase &db)
{
    DbTarget target;
    // Only the driver name decides the kind: every driver other than QPSQL is treated as SQLite,
    // with databaseName() taken as the file path.
    if (db.driverName() == QLatin1String("QPSQL")) {
        target.kind = DbTarget::Kind::Postgres;
        target.host = db.hostName();
        // A port of 0 or less counts as unset, so the usual PostgreSQL port 5432 is used.
        target.port = db.port() > 0 ? db.port() : 5432;
        target.user = db.userName();
        target.password = db.password();
        target.database = db.databaseName();
    } else {
        target.kind = DbTarget::Kind::Sqlite;
        target.sqliteFile = db.databaseName();
    }
    return target;
}

DatabaseBackup::DatabaseBackup(QSqlDatabase db, QString databaseName)
    : m_db(std::move(db))
    , m_databaseName(std::move(databaseName))
{
}

QString DatabaseBackup::fileName(const QString &databaseName, const QDate &day)
{
    // E.g. "CONVO" on 5 March 2024 gives "CONVO05032024.bak", so a second backup on the same day
    // replaces the first.
    return databaseName + day.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".bak");
}

std::optional<QString> DatabaseBackup::write(const QDate &day, QString *error)
{
    // The name becomes part of a file name, so anything other than a plain name is refused before
    // any path is built.
    if (!DataFolder::isPlainName(m_databaseName)) {
        *error = QStringLiteral("Not a database name: %1").arg(m_databaseName);
        return std::nullopt;
    }
    const QString folder = DataFolder::ensureFolder(QStringLiteral("Backup"));
    // A failure to create the folder only shows here, as a path that is not a directory.
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("The folder %1 could not be created").arg(folder);
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(fileName(m_databaseName, day));
    if (!writeTo(path, error))
        return std::nullopt;
    return path;
}

bool DatabaseBackup::writeTo(const QString &path, QString *error)
{
    if (!m_db.isOpen()) {
        *error = QStringLiteral("The database is not open");
        return false;
    }
    // The temporary file sits in the same folder as path, so the final rename does not cross file
    // systems; Qt replaces the XXXXXX with a unique suffix.
    QTemporaryFile temporary(path + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        *error = QStringLiteral("%1: %2").arg(temporary.fileName(), temporary.errorString());
        return false;
    }
    // Closed so that pg_dump or VACUUM INTO can write the file under its name; until
    // setAutoRemove(false), QTemporaryFile still deletes it on every early return.
    temporary.close();
    const QString work = temporary.fileName();

    const DbTarget target = targetOf(m_db);
    if (target.kind == DbTarget::Kind::Postgres) {
        // The database name goes into the pg_dump arguments, so only a plain identifier is
        // accepted.
        if (!isPlainIdentifier(target.database)) {
            *error = QStringLiteral("Not a plain database name: %1").arg(target.database);
            return false;
        }
        const PostgresTools tools(target);
        QString contents;
        // Listing the archive that was just written proves it can be read back before it is
        // trusted.
        if (!tools.dump(work, error) || !tools.list(work, &contents, error))
            return false;
        if (!BackupCheck::listsControl(contents)) {
            *error = QStringLiteral("The backup holds no CONTROL table");
            return false;
        }
    } else {
        // VACUUM INTO writes a consistent copy while the database stays in use.
        QSqlError sqlError;
        if (!Sql::execute(m_db, QStringLiteral("VACUUM INTO ?"), {work}, &sqlError)) {
            *error = Sql::errorMessage(sqlError);
            return false;
        }
        if (!verifySqlite(work, error))
            return false;
    }

    std::error_code renameError;
    // std::filesystem::rename replaces an existing file at path, which is how the day's earlier
    // backup is overwritten.
    std::filesystem::rename(work.toStdString(), path.toStdString(), renameError);
    if (renameError) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(renameError.message()));
        return false;
    }
    // The temporary name no longer exists after the rename, so QTemporaryFile must not try to
    // remove it.
    temporary.setAutoRemove(false);
    return true;
}

bool DatabaseBackup::verifySqlite(const QString &file, QString *error)
{
    if (!BackupCheck::checkSqlite(file, error))
        return false;
    // The copy must hold every candidate the clean-up may delete.
    const std::optional<QVariant> here = Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM CONVO"));
    const std::optional<qint64> there = BackupCheck::sqliteCount(file, QStringLiteral("CONVO"));
    // If the live count cannot be read, the comparison is skipped. If it can, the copy must have a
    // readable and equal count: e.g. 1200 live rows against 1199 copied rows is refused.
    if (here && (!there || *there != here->toLongLong())) {
        *error = QStringLiteral("The backup does not hold the candidates of the database");
        return false;
    }
    return true;
}

std::optional<int> DatabaseBackup::removeRowsWithoutConvocation(QString *error)
{
    QSqlError sqlError;
    const std::optional<QStringList> tables = SqlDialect::of(m_db).tables(m_db, &sqlError);
    if (!tables) {
        *error = Sql::errorMessage(sqlError);
        return std::nullopt;
    }
    // A database without a CONVO table has nothing to delete, so 0 is returned and no transaction
    // is opened.
    if (!tables->contains(QStringLiteral("CONVO")))
        return 0;
    Transaction transaction(m_db);
    if (!transaction.isActive()) {
        *error = Sql::errorMessage(transaction.error());
        return std::nullopt;
    }
    // coalesce and trim make null, empty and all-space codes match alike.
    const int removed = Sql::executeCount(
        m_db, QStringLiteral("DELETE FROM CONVO WHERE coalesce(trim(FCONVOCODE), '') = ''"), {}, &sqlError);
    // A negative count means the DELETE failed; the function returns before commit, so nothing is
    // committed.
    if (removed < 0) {
        *error = Sql::errorMessage(sqlError);
        return std::nullopt;
    }
    if (!transaction.commit()) {
        *error = Sql::errorMessage(transaction.error());
        return std::nullopt;
    }
    return removed;
}
