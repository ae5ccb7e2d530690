#pragma once

#include "platform/db/DbConnection.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Where a connection's database lives, read back from the open connection.
DbTarget targetOf(const QSqlDatabase &db);

// The user backup: one file a database and day in the data folder's Backup folder, written under
// a temporary name, checked, and only then put in place of that day's earlier file.
class DatabaseBackup
{
public:
    DatabaseBackup(QSqlDatabase db, QString databaseName);

    // "<database><ddmmyyyy>.bak", e.g. CONVO05032024.bak.
    static QString fileName(const QString &databaseName, const QDate &day);

    // Writes and checks the backup of day; its path, or nothing with *error set.
    std::optional<QString> write(const QDate &day, QString *error);
    // Writes and checks a backup at path (through a temporary file beside it).
    bool writeTo(const QString &path, QString *error);
    // Deletes the candidates that have no convocation, in one transaction: how many, or nothing
    // with *error set. Run only after a checked backup.
    std::optional<int> removeRowsWithoutConvocation(QString *error);

private:
    bool verifySqlite(const QString &file, QString *error);

    QSqlDatabase m_db;
    QString m_databaseName;
};
