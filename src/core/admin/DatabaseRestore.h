#pragma once

#include "platform/db/DbConnection.h"

#include <QString>

class Session;

// Puts a backup in place of the working database (the one gConn is open on). The backup is
// checked first (a backup made by a newer program is refused); the working database is
// replaced in one step, so a failed restore leaves it as it was, with gConn open on it again.
// The replaced database is kept under a name with the date and time of the restore.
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
    // Where the replaced database was kept by the last restore: the SQLite file
    // (DATABASE/CONVO.sqlite.before-restore-yyyyMMdd-HHmmss) or the server database
    // (convo_before_restore_yyyyMMdd_HHmmss); empty when there was none.
    QString kept() const { return m_kept; }

private:
    bool restoreSqlite(const QString &file, QString *error);
    bool restorePostgres(const QString &file, QString *error);
    // Refuses a restored server database whose stored version is newer than the program's.
    bool checkRestoredVersion(const DbTarget &restored, QString *error) const;
    void reopen();

    Session &m_session;
    DbTarget m_target;
    QString m_kept;
};
