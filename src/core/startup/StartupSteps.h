#pragma once

#include "StartupSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class Session;

// The steps of start-up that need no window: choose and open the database, compare the
// schema version, load the institution's CONTROL row into the session.
namespace StartupSteps {

// The name of the main connection (gConn).
QString mainConnectionName();

// "CONVO" when the marker file CONVO.DBS is in the data folder, else "CONVODIST" for
// CONVODIST.DBS, else empty.
QString databaseName();

enum class ConnectStatus {
    Ok,
    UnknownType,    // "DBASEPATH" names a database this program cannot reach
    NoDatabaseName, // neither marker file exists
    LoginRefused,
    Unreachable,
    Failed,
};

struct ConnectResult
{
    ConnectStatus status = ConnectStatus::Failed;
    QSqlDatabase db;
    QSqlError error;
    QString databaseName; // "CONVO" / "CONVODIST"
    bool created = false; // a new database holding the empty CONTROL table was made
};

struct ConnectOptions
{
    QString postgresDatabase; // overrides the name on the server (tests); empty: convo/convodist
};

// Opens the main connection for the settings read. A missing SQLite file, a missing PostgreSQL
// database, or one without any table, is created holding the empty CONTROL table.
ConnectResult connectMain(const StartupSettings::Values &settings, const ConnectOptions &options = {});

enum class VersionStatus { Same, Older, Newer, Failed };

struct VersionResult
{
    VersionStatus status = VersionStatus::Failed;
    QString stored; // the stored version; empty for a null or a first start
    QSqlError error;
};

// Reads CONTROL.FVERSION and compares it with the program's version as numbers. An empty
// CONTROL first receives the first-start row with unitCode; its version then counts as empty (older).
VersionResult checkVersion(const QSqlDatabase &db, const QString &unitCode = QStringLiteral("9999"));

// Loads the CONTROL row into gControlRs, gUnitCode (" " when null), gCompany (from names;
// left as it is for a code not named), gAdd1..gAdd4. False with *error when it cannot be read.
bool loadControl(const QSqlDatabase &db, Session &session, const QHash<QString, QString> &names,
                 QSqlError *error = nullptr);

} // namespace StartupSteps
