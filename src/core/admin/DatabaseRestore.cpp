#include "DatabaseRestore.h"

#include "BackupCheck.h"
#include "DatabaseBackup.h"
#include "PostgresTools.h"
#include "core/session/Session.h"
#include "platform/db/ColumnType.h"
#include "platform/db/Sql.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

DatabaseRestore::DatabaseRestore(Session &session)
    : m_session(session)
    , m_target(targetOf(session.gConn))
{
}

bool DatabaseRestore::checkFile(const QString &file, QString *error) const
{
    if (m_target.kind == DbTarget::Kind::Sqlite)
        return BackupCheck::checkSqlite(file, error);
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
    return query.exec(QStringLiteral("SELECT FVERSION FROM CONTROL")) && query.next();
}

bool DatabaseRestore::restore(const QString &file, QString *error)
{
    if (!checkFile(file, error))
        return false;
    const bool restored =
        m_target.kind == DbTarget::Kind::Sqlite ? restoreSqlite(file, error) : restorePostgres(file, error);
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
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("%1: %2").arg(m_target.sqliteFile,
                                                  chunk.isEmpty() ? in.errorString() : out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    // A journal left by the replaced database must not be applied to the restored one.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString leftover = m_target.sqliteFile + QLatin1String(suffix);
        if (QFile::exists(leftover) && !QFile::remove(leftover)) {
            *error = QStringLiteral("%1 could not be removed").arg(leftover);
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("%1: %2").arg(m_target.sqliteFile, out.errorString());
        return false;
    }
    return true;
}

bool DatabaseRestore::restorePostgres(const QString &file, QString *error)
{
    if (!isPlainIdentifier(m_target.database)) {
        *error = QStringLiteral("Not a plain database name: %1").arg(m_target.database);
        return false;
    }
    DbTarget restored = m_target;
    restored.database = m_target.database + QStringLiteral("_restore");
    DbTarget replaced = m_target;
    replaced.database = m_target.database + QStringLiteral("_replaced");

    // The backup goes into a database of its own first; the working one is untouched until the
    // backup is completely in.
    QSqlError sqlError;
    if (!dropPostgresDatabase(restored, &sqlError) || !dropPostgresDatabase(replaced, &sqlError)
        || !createPostgresDatabase(restored, &sqlError)) {
        *error = Sql::errorMessage(sqlError);
        return false;
    }
    if (!PostgresTools(m_target).restore(file, restored.database, error)) {
        dropPostgresDatabase(restored);
        return false;
    }

    m_session.gConn.close();
    DbTarget maintenance = m_target;
    maintenance.database = QStringLiteral("postgres");
    const QString connection = QStringLiteral("dqx-restore");
    bool swapped = false;
    {
        OpenResult opened = openConnection(maintenance, connection);
        if (!opened.ok()) {
            sqlError = opened.error;
        } else if (opened.db.transaction()) {
            swapped = Sql::execute(opened.db,
                                   QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(m_target.database, replaced.database),
                                   {}, &sqlError)
                && Sql::execute(opened.db,
                                QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(restored.database, m_target.database),
                                {}, &sqlError);
            if (swapped && !opened.db.commit()) {
                sqlError = opened.db.lastError();
                swapped = false;
            }
            if (!swapped)
                opened.db.rollback();
        } else {
            sqlError = opened.db.lastError();
        }
        opened.db.close();
    }
    closeConnection(connection);
    if (!swapped) {
        dropPostgresDatabase(restored);
        *error = Sql::errorMessage(sqlError);
        return false;
    }
    dropPostgresDatabase(replaced);
    return true;
}
