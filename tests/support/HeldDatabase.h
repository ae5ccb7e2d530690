#pragma once

#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QStringList>

// Another operator's program holding part of the database in an open transaction, from
// construction until release() or the end of the object.
class HeldDatabase
{
public:
    enum class Hold {
        // The database for writing, as a long import does: SQLite's write lock, on PostgreSQL an
        // exclusive lock on the table.
        Writing,
        // An open read of the table (a long register, an sqlite3 shell): on SQLite the file's
        // shared lock, which a writer's commit waits for.
        Reading,
    };

    HeldDatabase(const DbTarget &target, const QString &table, Hold hold = Hold::Writing)
        : HeldDatabase(target, steps(target, table, hold))
    {
    }
    // Holds what the statements take (a row changed and not committed, an advisory lock); the
    // first begins the transaction.
    HeldDatabase(const DbTarget &target, const QStringList &statements)
    {
        static QAtomicInteger<int> counter;
        m_name = QStringLiteral("dqx-holder-%1-%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(counter.fetchAndAddRelaxed(1));
        const OpenResult opened = openConnection(target, m_name);
        if (!opened.ok())
            return;
        m_db = opened.db;
        m_held = true;
        // A program that waits without end fails its test after a minute instead of hanging it:
        // the server then ends this session and its locks.
        if (SqlDialect::of(m_db).isPostgres())
            m_held = Sql::execute(m_db, QStringLiteral("SET idle_in_transaction_session_timeout = '60s'"));
        for (const QString &step : statements)
            m_held = m_held && Sql::execute(m_db, step);
    }
    ~HeldDatabase()
    {
        release();
        m_db = QSqlDatabase();
        closeConnection(m_name);
    }
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;

    bool isHeld() const { return m_held; }
    void release()
    {
        if (m_held)
            Sql::execute(m_db, QStringLiteral("ROLLBACK"));
        m_held = false;
    }

    // Makes db give up waiting for a held database soon (the busy timeout of SQLite, the lock
    // timeout of PostgreSQL), so that a test need not wait the program's own time.
    static bool waitBriefly(const QSqlDatabase &db)
    {
        return Sql::execute(db, SqlDialect::of(db).isPostgres() ? QStringLiteral("SET lock_timeout = 200")
                                                                : QStringLiteral("PRAGMA busy_timeout = 200"));
    }

private:
    static QStringList steps(const DbTarget &target, const QString &table, Hold hold)
    {
        if (hold == Hold::Reading)
            return {QStringLiteral("BEGIN"), QStringLiteral("SELECT count(*) FROM %1").arg(table)};
        if (target.kind == DbTarget::Kind::Postgres)
            return {QStringLiteral("BEGIN"), QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table)};
        return {QStringLiteral("BEGIN IMMEDIATE")};
    }

    QString m_name;
    QSqlDatabase m_db;
    bool m_held = false;
};
