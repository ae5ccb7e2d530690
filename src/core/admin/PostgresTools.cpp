/*
 * Runs pg_dump and pg_restore for one server target. dump(), list() and restore() each build an
 * argument list and pass it to run(). run() prepares the child environment, starts the program
 * with no shell, waits up to a fixed limit, collects standard output when asked, and turns a
 * failure into a message.
 */
#include "PostgresTools.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {
// 30 minutes, i.e. 1,800,000 ms, for a whole dump or restore.
constexpr int RunLimitMs = 30 * 60 * 1000;
}

QStringList PostgresTools::connectionArguments(const QString &database) const
{
    // Callers pass plain identifiers only, which pg_dump cannot read as connection strings.
    return {QStringLiteral("--host=") + m_target.host, QStringLiteral("--port=") + QString::number(m_target.port),
            QStringLiteral("--username=") + m_target.user, QStringLiteral("--no-password"),
            QStringLiteral("--dbname=") + database};
}

bool PostgresTools::run(const QString &program, const QStringList &arguments, QString *output, QString *error) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password goes in PGPASSWORD instead of the arguments, and --no-password stops the tools
    // from prompting when it is wrong.
    environment.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    // Limits each connection attempt to 10 seconds, so an unreachable server fails long before
    // RunLimitMs.
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // PGSERVICE is removed so that a service definition in the user's environment cannot redirect
    // the explicit host, port and database.
    environment.remove(QStringLiteral("PGSERVICE"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("%1 could not be started (%2); the PostgreSQL client programs are needed")
                     .arg(program, process.errorString());
        return false;
    }
    // When the limit is reached, the child is killed and waited for, so no process is left
    // running.
    if (!process.waitForFinished(RunLimitMs)) {
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("%1 did not finish").arg(program);
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    // A crash or a non-zero exit fails the run; the tool's own stderr text is preferred, else e.g.
    // "pg_dump failed with code 1".
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString reason = QString::fromUtf8(process.readAllStandardError()).trimmed();
        *error = reason.isEmpty() ? QStringLiteral("%1 failed with code %2").arg(program).arg(process.exitCode()) : reason;
        return false;
    }
    return true;
}

bool PostgresTools::dump(const QString &file, QString *error) const
{
    // The grants go with the tables, so the operators' roles keep their rights after a restore.
    QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                          QStringLiteral("--file=") + file};
    arguments << connectionArguments(m_target.database);
    return run(QStringLiteral("pg_dump"), arguments, nullptr, error);
}

bool PostgresTools::list(const QString &file, QString *contents, QString *error) const
{
    // Listing reads only the archive and needs no connection; "--" makes a file name that starts
    // with "-" count as a file.
    return run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), QStringLiteral("--"), file}, contents, error);
}

bool PostgresTools::restore(const QString &file, const QString &database, QString *error) const
{
    // --single-transaction together with --exit-on-error means a failing restore leaves no partly
    // filled database behind.
    QStringList arguments{QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                          QStringLiteral("--no-owner")};
    arguments << connectionArguments(database) << QStringLiteral("--") << file;
    return run(QStringLiteral("pg_restore"), arguments, nullptr, error);
}
