/*
 * Holds the process-wide state behind connection-loss handling: the installed service pointer and
 * the list of pending-work names, each a function-local static created on first use. isLost
 * decides per driver whether an error means the connection is gone, and notice passes such losses
 * to the service. PendingWork objects add their name to the list when built and remove it when
 * destroyed.
 */
#include "ConnectionLoss.h"

#include "SqlDialect.h"

#include <QFileInfo>
#include <QSqlDriver>

namespace {

ConnectionLossService *&installed()
{
    static ConnectionLossService *service = nullptr;
    return service;
}

QStringList &pending()
{
    static QStringList work;
    return work;
}

} // namespace

ConnectionLossService *ConnectionLossService::current()
{
    return installed();
}

void ConnectionLossService::install(ConnectionLossService *service)
{
    installed() = service;
}

namespace ConnectionLoss {

bool isLost(const QSqlDriver *driver, const QSqlError &error)
{
    if (!driver)
        return false;
    // A closed driver counts as lost whatever the error says, even an error of type NoError.
    if (!driver->isOpen())
        return true;
    switch (driver->dbmsType()) {
    case QSqlDriver::SQLite:
        // Qt's SQLite driver types every error of a stepping statement a connection error, a
        // constraint or a busy database as much as a file gone: only SQLite's code tells.
        return SqlDialect::of(driver).isConnectionLoss(error);
    case QSqlDriver::PostgreSQL:
        return error.type() == QSqlError::ConnectionError || SqlDialect::of(driver).isConnectionLoss(error);
    default:
        return error.type() == QSqlError::ConnectionError;
    }
}

bool notice(const QSqlDriver *driver, const QSqlError &error)
{
    if (!isLost(driver, error))
        return false;
    if (ConnectionLossService *service = ConnectionLossService::current())
        service->connectionLost(driver, error.type() == QSqlError::NoError ? closedError() : error);
    return true;
}

QSqlError closedError()
{
    return QSqlError(QStringLiteral("The database connection is closed"), QString(), QSqlError::ConnectionError);
}

QString serverName(const QSqlDatabase &db)
{
    if (!SqlDialect::of(db).isPostgres())
        return QFileInfo(db.databaseName()).absoluteFilePath();
    // A port of 0 or less counts as unset and becomes 5432, so host "db1" with no port gives
    // "db1:5432".
    const int port = db.port() > 0 ? db.port() : 5432;
    return db.hostName() + QLatin1Char(':') + QString::number(port);
}

PendingWork::PendingWork(const QString &what) : m_what(what)
{
    pending().append(m_what);
}

PendingWork::~PendingWork()
{
    // removeOne drops only the first equal entry, so two live objects with the same text each
    // account for one entry.
    pending().removeOne(m_what);
}

QStringList pendingWork()
{
    // A copy is returned, so later changes to the list do not affect it.
    return pending();
}

} // namespace ConnectionLoss
