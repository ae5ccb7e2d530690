#include "LostConnection.h"

#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/dialogs/Program.h"

LostConnection::LostConnection(Session &session) : m_session(session)
{
    ConnectionLossService::install(this);
}

LostConnection::~LostConnection()
{
    if (ConnectionLossService::current() == this)
        ConnectionLossService::install(nullptr);
}

void LostConnection::connectionLost(const QSqlDriver *driver, const QSqlError &error)
{
    // Another connection (the online database, a second test connection) is its run's affair;
    // a program already ending on its own closes its connection on purpose.
    if (m_reported || ProgramEnding() || !m_session.gConn.isValid() || driver != m_session.gConn.driver())
        return;
    m_reported = true;
    const QString where = (SqlDialect::of(m_session.gConn).isPostgres() ? QStringLiteral("database server ")
                                                                         : QStringLiteral("database file ")) +
                          ConnectionLoss::serverName(m_session.gConn);
    EndProgramAfterFault(messageText(where, error, ConnectionLoss::pendingWork()));
}

QString LostConnection::messageText(const QString &where, const QSqlError &error, const QStringList &pending)
{
    // The database's first line says what happened; libpq's further lines are guesses.
    const QString description = Sql::errorDescription(error).section(QLatin1Char('\n'), 0, 0).simplified();
    const QString number = Sql::errorNumber(error);
    const QString cause = number.isEmpty() ? description : number + QLatin1Char(' ') + description;
    const QString unsaved = pending.isEmpty() ? QStringLiteral("the change in progress, if any.")
                                              : pending.join(QStringLiteral("; ")) + QLatin1Char('.');
    return QStringLiteral("The connection to the %1 was lost (%2).\n\nWork not saved: %3\n\nDQX ends now; start it "
                          "again.")
        .arg(where, cause, unsaved);
}
