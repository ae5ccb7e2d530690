/*
 * Creates and tears down per-test databases. The constructor picks either a SQLite file in its own
 * temporary folder or a freshly created PostgreSQL database, opens it under a connection name made
 * by nextName, and can build the schema. The destructor undoes these steps in reverse. Failures
 * are not thrown but kept as a message with the connection left closed, for the test to report.
 */
#include "TestDatabase.h"

#include "core/session/Session.h"
#include "core/startup/SchemaUpdater.h"
#include "platform/db/Sql.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Names look like "testdb_4211_0_583920": the process id and a per-process counter keep names
// apart between processes and between calls, and the random part adds further spread.
QString nextName(const char *prefix)
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1))
        .arg(QRandomGenerator::global()->bounded(1000000));
}

} // namespace

TestDatabase::TestDatabase(const QString &backend, Content content)
    : m_backend(backend), m_connectionName(nextName("testdb"))
{
    // PostgreSQL needs a server named in the environment and a new database on it; without
    // DQX_TEST_PG the object stays closed with the reason in m_error.
    if (backend == QLatin1String("postgres")) {
        m_target = postgresServer();
        if (m_target.host.isEmpty()) {
            m_error = QStringLiteral("DQX_TEST_PG is not set");
            return;
        }
        m_target.database = nextName("dqxtest");
        QSqlError error;
        if (!createPostgresDatabase(m_target, &error)) {
            m_error = Sql::errorMessage(error);
            return;
        }
        // Set only after the database exists, so the destructor drops nothing it did not make.
        m_created = true;
    } else {
        m_target.kind = DbTarget::Kind::Sqlite;
        // The file lies in m_dir, so it goes away with the temporary folder.
        m_target.sqliteFile = m_dir.filePath(QStringLiteral("CONVO.sqlite"));
    }
    OpenResult opened = openConnection(m_target, m_connectionName);
    if (!opened.ok()) {
        m_error = Sql::errorMessage(opened.error);
        return;
    }
    m_db = opened.db;
    if (content == Content::Schema) {
        QSqlError error;
        // On schema failure the connection is closed, so isOpen() reports the failure.
        if (!SchemaUpdater::createFullSchema(m_db, &error)) {
            m_error = Sql::errorMessage(error);
            m_db.close();
        }
    }
}

TestDatabase::~TestDatabase()
{
    // Detach the session's main connection when it is this one, so nothing goes on using it after
    // the close.
    Session &session = Session::current();
    if (session.gConn.connectionName() == m_connectionName)
        session.gConn = QSqlDatabase();
    m_db.close();
    // Every handle on the named connection is let go before closeConnection removes it.
    m_db = QSqlDatabase();
    closeConnection(m_connectionName);
    if (m_created)
        dropPostgresDatabase(m_target);
}

void TestDatabase::makeSessionConnection() const
{
    Session::current().gConn = m_db;
}

QString TestDatabase::executeElsewhere(const QString &sql, const QVariantList &values) const
{
    // The inner scope ends the life of the opened handle before closeConnection removes the
    // connection by name.
    const QString name = nextName("elsewhere");
    QString failure;
    {
        const OpenResult opened = openConnection(m_target, name);
        QSqlError error;
        if (!opened.ok())
            failure = Sql::errorMessage(opened.error);
        else if (!Sql::execute(opened.db, sql, values, &error))
            failure = Sql::errorMessage(error);
    }
    closeConnection(name);
    return failure;
}

QStringList TestDatabase::backends()
{
    QStringList result{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("DQX_TEST_PG"))
        result.append(QStringLiteral("postgres"));
    return result;
}

void TestDatabase::addBackendColumn()
{
    QTest::addColumn<QString>("backend");
    // Row names are the backend names, so results show as e.g. saves(postgres).
    for (const QString &backend : backends())
        QTest::newRow(backend.toUtf8().constData()) << backend;
}

DbTarget TestDatabase::postgresServer()
{
    DbTarget target;
    target.kind = DbTarget::Kind::Postgres;
    const QString server = qEnvironmentVariable("DQX_TEST_PG");
    // The last colon splits host from port, so "pg:6543" gives host pg and port 6543. With no
    // colon the whole text is the host and the port is 5432.
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    target.host = colon < 0 ? server : server.left(colon);
    target.port = colon < 0 ? 5432 : server.mid(colon + 1).toInt();
    target.user = qEnvironmentVariable("DQX_TEST_PG_USER", QStringLiteral("dqx"));
    target.password = qEnvironmentVariable("DQX_TEST_PG_PASSWORD");
    return target;
}
