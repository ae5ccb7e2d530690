/*
 * Reads where the online database lives and opens a connection to it. load() takes both server
 * blocks from the data folder's settings file and keeps the shared config file, whose per-code
 * sections entry() reads for the database and its display name. connectOnlineDb() picks the wing,
 * the entry and the server from the session's institution code, stores them in the session, and
 * replaces the session's online connection with one under a new name.
 */
#include "OnlineDb.h"

#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"
#include "platform/files/IniFile.h"

#include <QSqlError>

namespace {

// Reads prefix + SERVER, PORT, USERNAME and PASSWORD from the ONLINE section; an empty prefix
// gives the hosted server and "OLD" the older one. A port that does not parse or lies outside
// 1..65535 keeps the default 3306.
OnlineDbSettings::Server readServer(const IniFile &ini, const QString &prefix)
{
    const QString section = OnlineDbSettings::section();
    OnlineDbSettings::Server server;
    server.host = ini.value(section, prefix + QStringLiteral("SERVER")).trimmed();
    bool ok = false;
    const int port = ini.value(section, prefix + QStringLiteral("PORT")).trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536)
        server.port = port;
    server.user = ini.value(section, prefix + QStringLiteral("USERNAME"));
    server.password = ini.value(section, prefix + QStringLiteral("PASSWORD"));
    return server;
}

QString markerFile()
{
    return QStringLiteral("CONVODIST.DBS");
}

} // namespace

std::optional<OnlineDbSettings> OnlineDbSettings::load(QString &missing)
{
    // When the shared config file cannot be had, missing holds the message and no settings come
    // back.
    const std::optional<QString> config = DataFolder::shared(configFile(), missing);
    if (!config)
        return std::nullopt;
    OnlineDbSettings settings;
    const IniFile ini(DataFolder::path(QStringLiteral("Quillora.INI")));
    settings.hosted = readServer(ini, QString());
    settings.older = readServer(ini, QStringLiteral("OLD"));
    // Kept inside the settings, so later entry() calls read this copy and not the shared folder.
    settings.m_config.emplace(*config);
    return settings;
}

std::optional<OnlineDbSettings::Entry> OnlineDbSettings::entry(const QString &unitCode, const QString &wing) const
{
    if (!m_config)
        return std::nullopt;
    // Unit "999" reads the "005" section under the name "Local"; unit "003" with wing "D" reads
    // WINGDATABASE and WINGNAME instead of DATABASE and NAME.
    const bool local = unitCode == QStringLiteral("999");
    const QString code = local ? QStringLiteral("005") : unitCode;
    const QString prefix = (code == QStringLiteral("003") && wing == QStringLiteral("D")) ? QStringLiteral("WING")
                                                                                           : QString();
    const QString database = m_config->value(code, prefix + QStringLiteral("DATABASE")).trimmed();
    // An empty code or a section without a database gives no entry; the caller then keeps the
    // session's database name as it was.
    if (code.isEmpty() || database.isEmpty())
        return std::nullopt;
    Entry entry;
    entry.database = database;
    entry.displayName =
        local ? QStringLiteral("Local") : m_config->value(code, prefix + QStringLiteral("NAME")).trimmed();
    return entry;
}

bool connectOnlineDb(Session &session, QString *error)
{
    const std::optional<OnlineDbSettings> settings = OnlineDbSettings::load(*error);
    // load() writes its message straight into *error, so error must point somewhere.
    return settings && connectOnlineDb(session, *settings, error);
}

bool connectOnlineDb(Session &session, const OnlineDbSettings &settings, QString *error)
{
    // The older server, without its user and password, is the start; every unit but "025" then
    // takes the hosted server instead.
    OnlineDbSettings::Server server = settings.older;
    server.user.clear();
    server.password.clear();
    // The second wing is chosen once per run; nothing here sets it back.
    if (session.gUnitCode == QStringLiteral("003") && !DataFolder::findNoCase(DataFolder::root(), markerFile()).isEmpty())
        session.gOnlineWing = QStringLiteral("D");
    if (const auto entry = settings.entry(session.gUnitCode, session.gOnlineWing)) {
        session.gOnlineDb = entry->database;
        session.onlineCompany = entry->displayName;
    }
    if (session.gUnitCode != QStringLiteral("025"))
        server = settings.hosted;
    session.gOnlineServer = server.host;
    session.gOnlineUser = server.user;

    // Every call makes a new connection; the one before is released.
    static int serial = 0;
    // The session lets go of its handle first, since Qt's removeDatabase expects no QSqlDatabase
    // copy of the connection to remain in use.
    const QString previous = session.gOnlineConn.connectionName();
    session.gOnlineConn = QSqlDatabase();
    if (!previous.isEmpty())
        QSqlDatabase::removeDatabase(previous);
    // A new name on each call, e.g. dqx_online_1 then dqx_online_2, so the new connection never
    // meets the name of one being removed.
    const QString name = QStringLiteral("dqx_online_%1").arg(++serial);
    {
        // The block ends this handle's life before removeDatabase(name) below, so a connection
        // that failed is removed with no handle left on it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        if (!db.isValid()) {
            *error = QStringLiteral("The MySQL driver of Qt is not installed");
        } else if (server.host.isEmpty()) {
            *error = QStringLiteral("No online database server is set in the settings file");
        } else {
            db.setHostName(server.host);
            db.setPort(server.port);
            db.setUserName(server.user);
            db.setPassword(server.password);
            db.setDatabaseName(session.gOnlineDb);
            // Matched rather than changed rows: an update that sets the values a row already holds still counts.
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15;CLIENT_FOUND_ROWS"));
            if (db.open()) {
                session.gOnlineConn = db;
                return true;
            }
            *error = Sql::errorMessage(db.lastError(), QStringLiteral(" "));
        }
    }
    // Reached only when the driver is missing, no host is set or the open fails.
    QSqlDatabase::removeDatabase(name);
    return false;
}
