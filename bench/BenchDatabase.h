#pragma once

#include "core/startup/SchemaUpdater.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sched.h>

// A fresh SQLite database "CONVO.sqlite" in dir with the program's tables, filled by fill; an
// invalid connection, the reason on stderr, when a step fails.
inline QSqlDatabase benchDatabase(const QTemporaryDir &dir, const std::function<bool(const QSqlDatabase &)> &fill)
{
    DbTarget target;
    target.sqliteFile = dir.filePath(QStringLiteral("CONVO.sqlite"));
    const OpenResult opened = openConnection(target, QStringLiteral("bench"));
    QSqlError error;
    if (!opened.ok() || !SchemaUpdater::createFullSchema(opened.db, &error) || !fill(opened.db)) {
        std::fprintf(stderr, "could not build the data %s\n",
                     qPrintable(Sql::errorMessage(opened.ok() ? error : opened.error)));
        return {};
    }
    return opened.db;
}

// The degree BSC (Bachelor of Science, Physics) and colleges "0001" .. of one town, "College
// number 1" ..; false when a row cannot be written.
inline bool addScienceColleges(const QSqlDatabase &db, int collegeCount)
{
    if (!Sql::execute(db, QStringLiteral("INSERT INTO degree (fdegree, fdescpn, fspecial) VALUES ('BSC', "
                                         "'Bachelor of Science', 'Physics')")))
        return false;
    QSqlQuery rows(db);
    rows.prepare(QStringLiteral("INSERT INTO college (fcollcode, fcollname, ftown) VALUES (?, ?, 'Mysuru')"));
    for (int c = 0; c < collegeCount; ++c) {
        rows.addBindValue(QStringLiteral("%1").arg(c + 1, 4, 10, QLatin1Char('0')));
        rows.addBindValue(QStringLiteral("College number %1").arg(c + 1));
        if (!rows.exec())
            return false;
    }
    return true;
}

// Keeps the process on the core it started on: the targets are quoted for one core.
inline void pinToOneCore()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(std::max(0, sched_getcpu()), &cpus);
    sched_setaffinity(0, sizeof cpus, &cpus);
}
