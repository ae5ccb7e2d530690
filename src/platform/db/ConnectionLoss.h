#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

class QSqlDriver;

// What the program does when its database connection is gone. Every statement and transaction
// that fails asks ConnectionLoss::notice(), so a lost connection is noticed wherever it happens;
// the program installs a service that reports it once and ends (tests install their own).
class ConnectionLossService
{
public:
    virtual ~ConnectionLossService() = default;
    // A statement on driver's connection failed because the connection is gone.
    virtual void connectionLost(const QSqlDriver *driver, const QSqlError &error) = 0;

    // The service in force; none (nullptr) unless one was installed.
    static ConnectionLossService *current();
    // Installs a service (nullptr removes it); the caller keeps ownership.
    static void install(ConnectionLossService *service);
};

namespace ConnectionLoss {

// True when error (from a statement on driver's connection) means the connection is gone: the
// driver has closed it (Qt's PostgreSQL driver does when the server went away, and then refuses
// every statement with an empty error), or the database's code says so (see SqlDialect). On
// PostgreSQL a connection error is a loss too; on SQLite only the code counts, as Qt gives the
// connection-error type to ordinary refusals there.
bool isLost(const QSqlDriver *driver, const QSqlError &error);

// Tells the installed service when error means driver's connection is gone; true then.
bool notice(const QSqlDriver *driver, const QSqlError &error);

// The error a statement on a closed connection reports in place of Qt's empty one.
QSqlError closedError();

// Where the connection leads, as the operator knows it: "host:port" on the server, the file on
// SQLite.
QString serverName(const QSqlDatabase &db);

// Work done outside the database that it does not yet record (a printed sheet whose number is
// being written back): named in the loss message while the object lives.
class PendingWork
{
public:
    explicit PendingWork(const QString &what);
    ~PendingWork();
    PendingWork(const PendingWork &) = delete;
    PendingWork &operator=(const PendingWork &) = delete;

private:
    QString m_what;
};

// The pending work, oldest first.
QStringList pendingWork();

} // namespace ConnectionLoss
