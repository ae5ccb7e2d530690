#pragma once

#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"

#include <QDeadlineTimer>
#include <QThread>

// Ends db's PostgreSQL session from a second connection, as a server stopped or restarted
// under the program does, and waits until the server has let it go. False when it could not.
inline bool killPostgresSession(const QSqlDatabase &db, const DbTarget &target)
{
    const std::optional<QVariant> pid = Sql::scalar(db, QStringLiteral("SELECT pg_backend_pid()"));
    if (!pid)
        return false;
    const QString name = QStringLiteral("dqx-killer");
    bool gone = false;
    {
        const OpenResult killer = openConnection(target, name);
        if (killer.ok() && Sql::scalar(killer.db, QStringLiteral("SELECT pg_terminate_backend(?)"), {*pid})) {
            const QDeadlineTimer deadline(10000);
            while (!gone && !deadline.hasExpired()) {
                const std::optional<QVariant> left = Sql::scalar(
                    killer.db, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {*pid});
                gone = left && left->toInt() == 0;
                if (!gone)
                    QThread::msleep(20);
            }
        }
    }
    closeConnection(name);
    return gone;
}
