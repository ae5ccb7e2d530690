#pragma once

#include "platform/db/DbConnection.h"

#include <QString>

class Session;

// Puts a backup in place of the working database (the one gConn is open on). The backup is
// checked first; the working database is replaced in one step, so a failed restore leaves it
// as it was, with gConn open on it again.
class DatabaseRestore
{
public:
    explicit DatabaseRestore(Session &session);

    // True when the file is a backup this installation's database can be restored from.
    bool checkFile(const QString &file, QString *error) const;
    // True when the working database holds a CONTROL row, which a restore would overwrite; a
    // database that cannot be read counts as missing.
    bool databaseExists() const;
    // Replaces the working database with the backup; gConn stays closed after a success (the
    // program ends then).
    bool restore(const QString &file, QString *error);

private:
    bool restoreSqlite(const QString &file, QString *error);
    bool restorePostgres(const QString &file, QString *error);
    void reopen();

    Session &m_session;
    DbTarget m_target;
};
