#pragma once

#include "platform/db/DbConnection.h"

#include <QString>
#include <QStringList>

// Runs the PostgreSQL client programs (pg_dump, pg_restore) against one server with an argument
// list, never through a shell; the password reaches them through the environment only.
class PostgresTools
{
public:
    explicit PostgresTools(DbTarget target)
        : m_target(std::move(target))
    {
    }

    // Writes database (target's unless named) to file in the custom archive format.
    bool dump(const QString &file, QString *error) const;
    // The archive's table of contents; false when file is no readable archive.
    bool list(const QString &file, QString *contents, QString *error) const;
    // Restores the archive into database in one transaction, stopping at the first error.
    bool restore(const QString &file, const QString &database, QString *error) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *output, QString *error) const;
    QStringList connectionArguments(const QString &database) const;

    DbTarget m_target;
};
