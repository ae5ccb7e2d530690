#pragma once

#include "platform/files/IniFile.h"

#include <QString>
#include <optional>

class Session;

// Where the institution's online database is: the hosted server (host, port, user, password in the
// settings file, section "ONLINE") and, per institution code, the database and its display name
// (the installation's config/online.ini). Nothing of it is built into the program.
class OnlineDbSettings
{
public:
    struct Server
    {
        QString host;
        int port = 3306;
        QString user;
        QString password;
    };
    struct Entry
    {
        QString database;
        QString displayName;
    };

    static QString section() { return QStringLiteral("ONLINE"); }
    static QString configFile() { return QStringLiteral("config/online.ini"); }

    // Reads both files: the settings file from the data folder, config/online.ini from the shared
    // folder when one is set; nothing, with the message, while that is gone. Once read, a share
    // that drops takes nothing of them away.
    static std::optional<OnlineDbSettings> load(QString &missing);

    // The entry of an institution code; the wing "D" selects the second database of "003".
    // "999" uses the database of "005" under the name "Local".
    std::optional<Entry> entry(const QString &unitCode, const QString &wing) const;

    Server hosted;
    Server older; // used by institution "025" alone

private:
    std::optional<IniFile> m_config;
};

// The steps of OpenOnlineDb without its message: chooses the database by gUnitCode, replaces
// gOnlineConn by a new connection and opens it. False with the driver's reason in error.
bool connectOnlineDb(Session &session, QString *error);
// The same with the settings read before, so that a shared folder gone since is not met again.
bool connectOnlineDb(Session &session, const OnlineDbSettings &settings, QString *error);
