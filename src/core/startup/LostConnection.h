#pragma once

#include "platform/db/ConnectionLoss.h"

#include <QStringList>

class Session;

// Reports a lost main connection (gConn) once, naming the server, the error and the work not
// saved, and ends the program as a failed start does: nothing runs on over a closed
// connection. Installed for its lifetime; main() keeps one for the program's life.
class LostConnection final : public ConnectionLossService
{
public:
    explicit LostConnection(Session &session);
    ~LostConnection() override;
    LostConnection(const LostConnection &) = delete;
    LostConnection &operator=(const LostConnection &) = delete;

    void connectionLost(const QSqlDriver *driver, const QSqlError &error) override;

    // "The connection to the database server <where> was lost (<error>). Work not saved: ...
    // DQX ends now; start it again."
    static QString messageText(const QString &where, const QSqlError &error, const QStringList &pending);

private:
    Session &m_session;
    bool m_reported = false;
};
