/*
 * Puts a backup file in place of the working database, choosing the SQLite or PostgreSQL path by
 * the session connection's driver. restore() first clears the previous kept name and checks the
 * file, then dispatches, and reopens gConn when the restore fails. The SQLite path copies the
 * backup through a QSaveFile. It moves the old file and its journals to stamped names, then
 * commits the copy onto the database path. The server path restores into a separate database,
 * checks its version, and swaps names in one transaction on the maintenance database. m_kept
 * records where the replaced database now lives.
 */
#include "DatabaseRestore.h"

#include "BackupCheck.h"
#include "DatabaseBackup.h"
#include "PostgresTools.h"
#include "core/session/Session.h"
#include "platform/db/ColumnType.h"
#include "platform/db/Sql.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

DatabaseRestore::DatabaseRestore(Session &session)
    : m_session(session)
    , m_target(targetOf(session.gConn))
{
}

namespace {

// The date and time a restore adds to the name of the database it replaces.
QString restoreStamp(const QString &separator)
{
    // E.g. with separator "-" this gives "20240305-142530", year first so kept copies sort by
    // time.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd%1HHmmss").arg(separator));
}

} // namespace

bool DatabaseRestore::checkFile(const QString &file, QString *error) const
{
    if (m_target.kind == DbTarget::Kind::Sqlite) {
        // An SQLite backup must pass the structure check and have a readable version that is not
        // newer than the program's.
        if (!BackupCheck::checkSqlite(file, error))
            return false;
        const std::optional<QString> version = BackupCheck::sqliteVersion(file);
        if (!version) {
            *error = QStringLiteral("%1: the version of the backup cannot be read").arg(file);
            return false;
        }
        *error = BackupCheck::newerVersionRefusal(*version);
        // newerVersionRefusal returns an empty text when the version is acceptable, so an empty
        // error means the file passed.
        return error->isEmpty();
    }
    // A server installation refuses an SQLite file before handing it to pg_restore.
    if (BackupCheck::looksLikeSqlite(file)) {
        *error = QStringLiteral("%1 is a backup of an embedded database, not of the server's").arg(file);
        return false;
    }
    QString contents;
    if (!PostgresTools(m_target).list(file, &contents, error))
        return false;
    if (!BackupCheck::listsControl(contents)) {
        *error = QStringLiteral("%1 holds no CONTROL table").arg(file);
        return false;
    }
    return true;
}

bool DatabaseRestore::databaseExists() const
{
    QSqlQuery query(m_session.gConn);
    // A failed query (no table, unreadable database) and an empty table both count as no database.
    return query.exec(QStringLiteral("SELECT FVERSION FROM CONTROL")) && query.next();
}

bool DatabaseRestore::restore(const QString &file, QString *error)
{
    // Cleared so that kept() never reports the result of an earlier restore after this one fails.
    m_kept.clear();
    if (!checkFile(file, error))
        return false;
    const bool restored =
        m_target.kind == DbTarget::Kind::Sqlite ? restoreSqlite(file, error) : restorePostgres(file, error);
    // Only a failure reopens gConn; after success it stays closed and the program ends.
    if (!restored)
        reopen();
    return restored;
}

void DatabaseRestore::reopen()
{
    if (!m_session.gConn.isOpen())
        m_session.gConn.open();
}

bool DatabaseRestore::restoreSqlite(const QString &file, QString *error)
{
    // The backup is opened before gConn is closed, so an unreadable file fails while the working
    // database is still in use.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(file, in.errorString());
        return false;
    }
    m_session.gConn.close();

    // The copy is written beside the database and renamed over it only when complete.
    QSaveFile out(m_target.sqliteFile);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(m_target.sqliteFile, out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        // Copied in 1 MiB pieces; an empty read before atEnd() means a read error, not the end of
        // the file.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("%1: %2").arg(m_target.sqliteFile,
                                                  chunk.isEmpty() ? in.errorString() : out.errorString());
            // cancelWriting discards the half-written copy; the database file itself was never
            // touched.
            out.cancelWriting();
            return false;
        }
    }
    // The replaced database is kept, its journals with it (they belong to it and must not be
    // applied to the restored one).
    const QString kept = m_target.sqliteFile + QStringLiteral(".before-restore-") + restoreStamp(QStringLiteral("-"));
    QStringList moved;
    // putBack undoes only the renames that succeeded, in the order they were made.
    const auto putBack = [&moved, &kept, this] {
        for (const QString &suffix : std::as_const(moved))
            QFile::rename(kept + suffix, m_target.sqliteFile + suffix);
    };
    // The empty suffix is the database file itself. E.g. CONVO.sqlite-wal becomes
    // CONVO.sqlite.before-restore-20240305-142530-wal, and suffixes that do not exist are skipped.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString from = m_target.sqliteFile + suffix;
        if (!QFile::exists(from))
            continue;
        if (!QFile::rename(from, kept + suffix)) {
            *error = QStringLiteral("%1 could not be renamed to %2").arg(from, kept + suffix);
            putBack();
            out.cancelWriting();
            return false;
        }
        moved << suffix;
    }
    // commit() renames the finished copy onto the database path; if that fails, the old files are
    // given back their names.
    if (!out.commit()) {
        *error = QStringLiteral("%1: %2").arg(m_target.sqliteFile, out.errorString());
        putBack();
        return false;
    }
    // kept() names a file only when the database file itself existed and was moved aside.
    if (moved.contains(QString()))
        m_kept = kept;
    return true;
}

bool DatabaseRestore::restorePostgres(const QString &file, QString *error)
{
    // The name is pasted into ALTER DATABASE statements and tool arguments, so only a plain
    // identifier goes on.
    if (!isPlainIdentifier(m_target.database)) {
        *error = QStringLiteral("Not a plain database name: %1").arg(m_target.database);
        return false;
    }
    DbTarget restored = m_target;
    // E.g. "convo" gives the scratch database "convo_restore" and the keep name
    // "convo_before_restore_20240305_142530".
    restored.database = m_target.database + QStringLiteral("_restore");
    DbTarget replaced = m_target;
    replaced.database = m_target.database + QStringLiteral("_before_restore_") + restoreStamp(QStringLiteral("_"));

    // The backup goes into a database of its own first; the working one is untouched until the
    // backup is completely in.
    QSqlError sqlError;
    // A scratch database left over from an earlier attempt is dropped before a fresh one is
    // created.
    if (!dropPostgresDatabase(restored, &sqlError) || !createPostgresDatabase(restored, &sqlError)) {
        *error = Sql::errorMessage(sqlError);
        return false;
    }
    // When the restore or the version check fails, only the scratch database is dropped; the
    // working database and gConn are untouched.
    if (!PostgresTools(m_target).restore(file, restored.database, error) || !checkRestoredVersion(restored, error)) {
        dropPostgresDatabase(restored);
        return false;
    }

    // PostgreSQL refuses to rename a database that has sessions connected to it, so the program's
    // own connection is closed first.
    m_session.gConn.close();
    DbTarget maintenance = m_target;
    // The renames run from the postgres database, because neither database being renamed may be
    // the connection's current one.
    maintenance.database = QStringLiteral("postgres");
    const QString connection = QStringLiteral("dqx-restore");
    bool swapped = false;
    {
        OpenResult opened = openConnection(maintenance, connection);
        if (!opened.ok()) {
            sqlError = opened.error;
        } else if (opened.db.transaction()) {
            // Both renames sit in one transaction, so either the backup takes the working name and
            // the old database the stamped name, or neither changes.
            swapped = Sql::execute(opened.db,
                                   QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(m_target.database, replaced.database),
                                   {}, &sqlError)
                && Sql::execute(opened.db,
                                QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(restored.database, m_target.database),
                                {}, &sqlError);
            // A failed commit counts as no swap, so the rollback and clean-up below still run.
            if (swapped && !opened.db.commit()) {
                sqlError = opened.db.lastError();
                swapped = false;
            }
            if (!swapped)
                opened.db.rollback();
        } else {
            sqlError = opened.db.lastError();
        }
        // The scope ends here, so the connection handle is gone before closeConnection removes the
        // named connection.
        opened.db.close();
    }
    closeConnection(connection);
    if (!swapped) {
        // Without a swap the working database still has its name, so only the restored copy is
        // dropped; restore() then reopens gConn.
        dropPostgresDatabase(restored);
        *error = Sql::errorMessage(sqlError);
        return false;
    }
    m_kept = replaced.database;
    return true;
}

bool DatabaseRestore::checkRestoredVersion(const DbTarget &restored, QString *error) const
{
    const QString connection = QStringLiteral("dqx-restore-check");
    std::optional<QVariantList> rows;
    QSqlError sqlError;
    {
        const OpenResult opened = openConnection(restored, connection);
        // The check uses its own named connection to the scratch database; gConn stays on the
        // working one.
        if (opened.ok())
            rows = Sql::firstColumn(opened.db, QStringLiteral("SELECT FVERSION FROM CONTROL"), {}, &sqlError);
        else
            sqlError = opened.error;
    }
    closeConnection(connection);
    if (!rows) {
        *error = QStringLiteral("The version of the backup cannot be read: %1").arg(Sql::errorMessage(sqlError));
        return false;
    }
    *error = BackupCheck::newerVersionRefusal(rows->isEmpty() ? QString() : rows->first().toString().trimmed());
    return error->isEmpty();
}
