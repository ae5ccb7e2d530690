#pragma once

#include <QString>
#include <optional>

// Checks that a file is a usable backup before anything relies on it.
namespace BackupCheck {

// True when the file starts like a SQLite database.
bool looksLikeSqlite(const QString &file);
// A SQLite backup: a sound database file that holds the CONTROL table.
bool checkSqlite(const QString &file, QString *error);
// Rows of table in a SQLite file; nothing when it cannot be read.
std::optional<qint64> sqliteCount(const QString &file, const QString &table);
// CONTROL.FVERSION of a SQLite file (empty when null or without a row); nothing when unreadable.
std::optional<QString> sqliteVersion(const QString &file);
// The refusal of a backup whose stored version is newer than the program's, else empty.
QString newerVersionRefusal(const QString &backupVersion);
// True when a PostgreSQL archive's table of contents lists the data of CONTROL.
bool listsControl(const QString &contents);

} // namespace BackupCheck
