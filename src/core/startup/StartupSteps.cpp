/*
 * Holds the connection and CONTROL steps that Startup runs in order. connectMain picks SQLite or
 * PostgreSQL from the settings, takes the database name from a marker file in the data folder,
 * opens the main connection (creating a missing server database once) and gives a database with no
 * tables its empty CONTROL table. checkVersion compares the stored version with the program's and
 * inserts the first row when CONTROL is empty. loadControl copies the first CONTROL row into the
 * session. Every step reports a status or a QSqlError instead of showing messages, so the caller
 * makes the choices the user sees.
 */
#include "StartupSteps.h"

#include "ProgramVersion.h"
#include "SchemaUpdater.h"

#include "core/session/Session.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/files/DataFolder.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace StartupSteps {

namespace {

// MissingDatabase can still arrive after the database was created and opened again, and it is then
// counted as a plain failure.
ConnectStatus statusOf(OpenFailure failure)
{
    switch (failure) {
    case OpenFailure::None:
        return ConnectStatus::Ok;
    case OpenFailure::LoginRefused:
        return ConnectStatus::LoginRefused;
    case OpenFailure::Unreachable:
        return ConnectStatus::Unreachable;
    case OpenFailure::MissingDatabase:
    case OpenFailure::Other:
        break;
    }
    return ConnectStatus::Failed;
}

// A database with no table at all is a new one: it gets the empty CONTROL table. On the server
// the catalogue lists only the tables the role may use, so CONTROL is looked up by name: a role
// without rights on it then reads "permission denied" instead of making a database anew.
void prepareEmptyDatabase(ConnectResult &result)
{
    QSqlError error;
    // SQLite skips this lookup, so there the table list alone decides.
    if (SqlDialect::of(result.db).isPostgres()) {
        const std::optional<QVariant> control =
            Sql::scalar(result.db, QStringLiteral("SELECT to_regclass('control') IS NOT NULL"), {}, &error);
        if (!control) {
            result.status = ConnectStatus::Failed;
            result.error = error;
            return;
        }
        if (control->toBool())
            return;
    }
    const std::optional<QStringList> tables = SqlDialect::of(result.db).tables(result.db, &error);
    // Any table at all means the database is not new, and it is left alone.
    if (tables && !tables->isEmpty())
        return;
    // A failed table list and a failed creation both end in Failed, with the error of whichever
    // step failed.
    if (tables && SchemaUpdater::createControlTable(result.db, &error)) {
        result.created = true;
        return;
    }
    result.status = ConnectStatus::Failed;
    result.error = error;
}

} // namespace

QString mainConnectionName()
{
    return QStringLiteral("dqx-main");
}

QString databaseName()
{
    // CONVO is checked before CONVODIST, so CONVO wins when both marker files exist; findNoCase
    // matches the file name whatever its letter case.
    for (const QString &name : {QStringLiteral("CONVO"), QStringLiteral("CONVODIST")}) {
        if (!DataFolder::findNoCase(DataFolder::root(), name + QStringLiteral(".DBS")).isEmpty())
            return name;
    }
    return {};
}

ConnectResult connectMain(const StartupSettings::Values &settings, const ConnectOptions &options)
{
    ConnectResult result;
    // The type is compared after trimming but with case, so "sqlite" is an unknown type.
    const QString type = settings.dbPath.trimmed();
    DbTarget target;
    if (type == QLatin1String("SQLITE")) {
        target.kind = DbTarget::Kind::Sqlite;
    } else if (type == QLatin1String("PGSQL")) {
        target.kind = DbTarget::Kind::Postgres;
    } else {
        result.status = ConnectStatus::UnknownType;
        return result;
    }
    result.databaseName = databaseName();
    if (result.databaseName.isEmpty()) {
        result.status = ConnectStatus::NoDatabaseName;
        return result;
    }

    if (target.kind == DbTarget::Kind::Sqlite) {
        // The SQLite file is DATABASE/<name>.sqlite in the data folder, and the folder is created
        // when missing.
        target.sqliteFile = DataFolder::ensureFolder(QStringLiteral("DATABASE")) + QLatin1Char('/') +
                            result.databaseName + QStringLiteral(".sqlite");
    } else {
        // A server text that parseServer refuses is reported as Unreachable, which makes the
        // caller reopen the settings.
        const std::optional<StartupSettings::ServerAddress> address = StartupSettings::parseServer(settings.server);
        if (!address) {
            result.status = ConnectStatus::Unreachable;
            result.error = QSqlError(QStringLiteral("Not a server name: %1").arg(settings.server), QString(),
                                     QSqlError::ConnectionError);
            return result;
        }
        target.host = address->host;
        target.port = address->port;
        target.user = settings.user.trimmed();
        target.password = settings.password.trimmed();
        // The server database is the marker name in lower case (CONVO gives convo), unless the
        // options name another.
        target.database = options.postgresDatabase.isEmpty() ? result.databaseName.toLower() : options.postgresDatabase;
    }

    OpenResult opened = openConnection(target, mainConnectionName());
    // A missing database is created once and then opened a second time; a failed creation returns
    // here with its error.
    if (opened.failure == OpenFailure::MissingDatabase) {
        QSqlError error;
        if (!createPostgresDatabase(target, &error)) {
            result.error = error;
            return result;
        }
        opened = openConnection(target, mainConnectionName());
    }
    result.db = opened.db;
    result.error = opened.error;
    result.status = statusOf(opened.failure);
    if (result.status != ConnectStatus::Ok)
        return result;
    // Only a connection that opened gets the empty-database check, and that check can still set
    // the status to Failed.
    prepareEmptyDatabase(result);
    return result;
}

VersionResult checkVersion(const QSqlDatabase &db, const QString &unitCode)
{
    VersionResult result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, QStringLiteral("select fversion from control"))) {
        result.error = query.lastError();
        return result;
    }
    // Only the first row's version is read. With no row, the first row is inserted with the
    // settings' unit code and stored stays empty for the comparison.
    if (query.next()) {
        result.stored = query.value(0).toString();
    } else if (!SchemaUpdater::insertFirstRow(db, &result.error, unitCode)) {
        return result;
    }
    const int order = compareVersions(result.stored, ProgramVersion::text());
    // A negative order means the database is older than the program; a positive one means the
    // program is older than the database.
    result.status = order < 0 ? VersionStatus::Older : order > 0 ? VersionStatus::Newer : VersionStatus::Same;
    return result;
}

bool loadControl(const QSqlDatabase &db, Session &session, const QHash<QString, QString> &names, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, QStringLiteral("Select * From Control"))) {
        if (error)
            *error = query.lastError();
        return false;
    }
    // An empty CONTROL table leaves the session untouched and still counts as success.
    if (!query.next())
        return true;
    const QSqlRecord row = query.record();
    session.gControlRs = row;
    const QVariant unit = row.value(QStringLiteral("funitcode"));
    // A NULL unit code becomes a single space, which trims to an empty key for the name lookup.
    session.gUnitCode = unit.isNull() ? QStringLiteral(" ") : unit.toString();
    // The lookup uses the trimmed code, matching institutionNames, which trims its keys; with no
    // match gCompany keeps its value.
    const auto name = names.constFind(session.gUnitCode.trimmed());
    if (name != names.cend())
        session.gCompany = *name;
    session.gAdd1 = row.value(QStringLiteral("fadd1")).toString();
    session.gAdd2 = row.value(QStringLiteral("fadd2")).toString();
    session.gAdd3 = row.value(QStringLiteral("fadd3")).toString();
    session.gAdd4 = row.value(QStringLiteral("fadd4")).toString();
    return true;
}

} // namespace StartupSteps
