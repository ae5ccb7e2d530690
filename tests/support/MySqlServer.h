#pragma once

#include <QSqlDatabase>
#include <QString>

// The MariaDB test server named by DQX_TEST_MYSQL (host:port), DQX_TEST_MYSQL_USER and
// DQX_TEST_MYSQL_PASSWORD; not present when the variable is unset.
struct MySqlServer
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    bool present() const { return !host.isEmpty(); }

    static MySqlServer fromEnvironment()
    {
        MySqlServer server;
        const QString spec = qEnvironmentVariable("DQX_TEST_MYSQL");
        if (spec.isEmpty())
            return server;
        server.host = spec.section(QLatin1Char(':'), 0, 0);
        server.port = spec.section(QLatin1Char(':'), 1, 1).toInt();
        server.user = qEnvironmentVariable("DQX_TEST_MYSQL_USER");
        server.password = qEnvironmentVariable("DQX_TEST_MYSQL_PASSWORD");
        return server;
    }

    // A connection of the given name to the server, outside any database; not yet open.
    QSqlDatabase connection(const QString &name) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        return db;
    }
};
