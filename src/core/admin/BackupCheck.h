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
// True when a PostgreSQL archive's table of contents lists the data of CONTROL.
bool listsControl(const QString &contents);

} // namespace BackupCheck
