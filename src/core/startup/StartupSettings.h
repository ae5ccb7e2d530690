#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The settings file "Quillora.INI" in the data folder: section "APATH" names the database
// ("DBASEPATH" = "SQLITE" or "PGSQL"; for PostgreSQL "SERVERNAME" = host[:port], "USERNAME",
// "PASSWORD" encoded; "UNITCODE" the institution code a new database's CONTROL row starts
// with; "SHAREDFOLDER" the folder several operators share); section "INSTITUTIONS" maps
// institution codes to display names.
namespace StartupSettings {

// The settings file's path in the data folder.
QString iniPath();

// The password encoding of the settings file: with n the length of the typed text, every
// character's code is raised by n. Nothing when a character would leave the 8-bit range.
std::optional<QString> encodePassword(const QString &typed);
QString decodePassword(const QString &stored);

// The settings file holds the server password: takes every right of other users from it. False
// when it keeps them (the file is not ours to change).
bool restrictToOwner(const QString &path);

struct Values
{
    QString dbPath;   // "DBASEPATH" as written
    QString server;   // "SERVERNAME" as written
    QString user;     // "USERNAME"; "dqx" when missing
    QString password; // "PASSWORD" decoded
    QString unitCode; // "UNITCODE" trimmed and in capitals; "9999" when missing
};
Values read(const QString &path);

// "SHAREDFOLDER" trimmed: the folder several operators share; empty when the operator shares nothing.
QString sharedFolder(const QString &path);

// An institution code the settings file may give: three letters or digits, or "9999".
bool isValidUnitCode(const QString &code);

// Writes the settings the dialog collected; the server, user and password only for PostgreSQL.
// False when the password cannot be encoded or the file cannot be written.
bool write(const QString &path, const QString &dbPath, const QString &server, const QString &user,
           const QString &typedPassword);

struct ServerAddress
{
    QString host;
    int port = 5432;
};
// "host", "host:port" or "[v6-address]:port"; nothing when the port is not a number.
std::optional<ServerAddress> parseServer(const QString &server);

// Institution code -> display name, from the section "INSTITUTIONS"; empty when absent.
QHash<QString, QString> institutionNames(const QString &path);

} // namespace StartupSettings
