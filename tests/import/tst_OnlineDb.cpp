/*
 * Tests OpenOnlineDb, which chooses the online database and display name from the institution code
 * using the project's config/online.ini and the server keys in Quillora.INI, and then connects.
 * Most tests point both server entries at closed loopback ports. The choice is still recorded in
 * the Session while the connection fails with a critical kFailure message, and the program is not
 * ended. connectsToTheServer needs a real MySQL server from the environment and is skipped without
 * one. initTestCase builds a per-process database from online_schema.sql for it, and
 * cleanupTestCase drops that database.
 */
#include "core/session/Session.h"
#include "import/data/OnlineDb.h"
#include "import/windows/OpenOnlineDb.h"
#include "platform/delimited/DelimitedWriter.h"
#include "platform/files/IniFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/MySqlServer.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The single message every failing case expects, shown with a critical icon.
const QString kFailure = QStringLiteral("Error in connecting to database!!");

// The sample configuration of the project, copied into the test's data folder.
void installSampleConfig(const TestDataFolder &home)
{
    // Read from the source tree, so the tests check the project's own institution mapping and not
    // a copy.
    QFile sample(TestDataFolder::sourceDir() + QStringLiteral("/config/online.ini"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    home.write(QStringLiteral("config/online.ini"), sample.readAll());
}

void setServer(const TestDataFolder &home, const QString &host, int port, const QString &user,
               const QString &password, const QString &prefix = QString())
{
    // All keys live in the ONLINE group; a prefix such as "OLD" writes the second server entry
    // (OLDSERVER, OLDPORT, and so on).
    IniFile ini(home.file(QStringLiteral("Quillora.INI")));
    ini.setValue(QStringLiteral("ONLINE"), prefix + QStringLiteral("SERVER"), host);
    ini.setValue(QStringLiteral("ONLINE"), prefix + QStringLiteral("PORT"), QString::number(port));
    ini.setValue(QStringLiteral("ONLINE"), prefix + QStringLiteral("USERNAME"), user);
    ini.setValue(QStringLiteral("ONLINE"), prefix + QStringLiteral("PASSWORD"), password);
}

// A loopback port nobody listens on: bound once by us, then released.
int closedPort()
{
    // The zero-initialised address asks for port 0, so the kernel picks a free loopback port.
    // getsockname reads that port back, and once the socket is closed, a connect to that port is
    // refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace

class tst_OnlineDb : public QObject
{
    Q_OBJECT

private:
    MySqlServer m_server = MySqlServer::fromEnvironment();
    // The process id keeps concurrent test runs on separate databases.
    QString m_database = QStringLiteral("dqx_online_test_%1").arg(QCoreApplication::applicationPid());
    QString m_admin = QStringLiteral("dqx_online_admin");

    // Runs statements as the test user on the server, outside any database.
    bool adminExec(const QStringList &statements)
    {
        // After the first failure, ok stays false and the remaining statements are skipped, though
        // the loop still walks them.
        bool ok = true;
        {
            QSqlDatabase db = m_server.connection(m_admin);
            if (!db.open()) {
                qWarning() << db.lastError().text();
                ok = false;
            }
            for (const QString &statement : statements) {
                QSqlQuery query(db);
                if (ok && !query.exec(statement)) {
                    qWarning() << statement << query.lastError().text();
                    ok = false;
                }
            }
        }
        // Runs after the inner scope has destroyed the handle and queries, since Qt expects a
        // connection to be unused when it is removed.
        QSqlDatabase::removeDatabase(m_admin);
        return ok;
    }

private slots:
    void initTestCase()
    {
        // Without a server nothing is prepared, and the tests that need one skip.
        if (!m_server.present())
            return;
        QFile schema(TestDataFolder::sourceDir() + QStringLiteral("/tests/import/online_schema.sql"));
        QVERIFY(schema.open(QIODevice::ReadOnly));
        QStringList statements{QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database),
                               QStringLiteral("CREATE DATABASE %1").arg(m_database)};
        QString text;
        // Lines starting with "--" are dropped before splitting, so a semicolon inside a comment
        // cannot cut a statement.
        for (const QString &line : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                text += line + QLatin1Char('\n');
        }
        // Splitting on ';' requires that no statement contain a semicolon. For "CREATE TABLE a(x
        // int);\n", the pieces are the CREATE and a lone newline, and the newline is dropped by
        // the empty check below.
        for (const QString &statement : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                statements << QStringLiteral("USE %1").arg(m_database) << statement;
        }
        QVERIFY(adminExec(statements));
    }

    void cleanupTestCase()
    {
        if (m_server.present())
            QVERIFY(adminExec({QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database)}));
    }

    // The database and display name follow the institution code; nothing is tried without a server.
    void choosesDatabaseByInstitution_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("server");
        // "003" with the marker file selects the distance database. "999" maps to online_005 but
        // is named "Local". "001" has no entry, so both stay empty. "025" takes the OLD server
        // entry.
        QTest::newRow("008") << "008" << false << "online_008" << "Institution 008" << "hosted";
        QTest::newRow("003 first wing") << "003" << false << "online_003" << "Institution 003" << "hosted";
        QTest::newRow("003 second wing") << "003" << true << "online_003_dist"
                                         << "Institution 003, Distance Education" << "hosted";
        QTest::newRow("marker only counts for 003") << "005" << true << "online_005" << "Institution 005" << "hosted";
        QTest::newRow("999 is local") << "999" << false << "online_005" << "Local" << "hosted";
        QTest::newRow("no entry keeps values") << "001" << false << "" << "" << "hosted";
        QTest::newRow("025 uses the older host") << "025" << false << "" << "" << "older";
    }

    void choosesDatabaseByInstitution()
    {
        QFETCH(QString, unit);
        QFETCH(bool, marker);
        QFETCH(QString, database);
        QFETCH(QString, company);
        QFETCH(QString, server);
        TestDataFolder home;
        installSampleConfig(home);
        // Servers on closed ports: the choice is made, the connection fails.
        setServer(home, QStringLiteral("127.0.0.1"), closedPort(), QStringLiteral("hosteduser"), QStringLiteral("pw"));
        setServer(home, QStringLiteral("::1"), closedPort(), QStringLiteral("olduser"), QStringLiteral("pw"),
                  QStringLiteral("OLD"));
        // The marker is an empty file in the data folder, and only unit 003 reacts to it.
        if (marker)
            home.write(QStringLiteral("convodist.dbs"));
        Session session;
        session.gUnitCode = unit;
        session.gCompany = QStringLiteral("Our University");
        ScriptedDialogs dialogs;
        QVERIFY(!OpenOnlineDb(session));
        QCOMPARE(dialogs.texts(), QStringList{kFailure});
        QCOMPARE(dialogs.shown().first().icon, MsgIcon::Critical);
        QVERIFY(!dialogs.programEnded());
        QCOMPARE(session.gOnlineDb, database);
        QCOMPARE(session.onlineCompany, company);
        // The display name goes to onlineCompany; gCompany keeps what the caller set.
        QCOMPARE(session.gCompany, QStringLiteral("Our University"));
        QCOMPARE(session.gOnlineServer, server == QStringLiteral("hosted") ? QStringLiteral("127.0.0.1")
                                                                           : QStringLiteral("::1"));
        // With the older host, gOnlineUser stays empty even though OLDUSERNAME was written.
        QCOMPARE(session.gOnlineUser, server == QStringLiteral("hosted") ? QStringLiteral("hosteduser") : QString());
        QVERIFY(!session.gOnlineConn.isOpen());
    }

    void secondWingStaysForTheRun()
    {
        TestDataFolder home;
        installSampleConfig(home);
        // Upper-case marker name: it is detected just like the lower-case one.
        home.write(QStringLiteral("CONVODIST.DBS"));
        Session session;
        session.gUnitCode = QStringLiteral("003");
        ScriptedDialogs dialogs;
        QVERIFY(!OpenOnlineDb(session)); // no server set: refused before any connection
        QCOMPARE(session.gOnlineWing, QStringLiteral("D"));
        // With the marker gone, the second call still picks the distance database, because the
        // wing "D" is kept in the Session.
        QFile::remove(home.file(QStringLiteral("CONVODIST.DBS")));
        QVERIFY(!OpenOnlineDb(session));
        QCOMPARE(session.gOnlineDb, QStringLiteral("online_003_dist"));
        QCOMPARE(dialogs.texts(), QStringList({kFailure, kFailure}));
    }

    void connectsToTheServer_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("opens");
        // An empty password column means the server's real password is used.
        QTest::newRow("open") << QString() << false << true;
        QTest::newRow("wrong password") << QStringLiteral("not-the-password") << false << false;
        QTest::newRow("unreachable") << QString() << true << false;
    }

    void connectsToTheServer()
    {
        if (!m_server.present())
            QSKIP("DQX_TEST_MYSQL is not set");
        QFETCH(QString, password);
        QFETCH(bool, closed);
        QFETCH(bool, opens);
        TestDataFolder home;
        // A one-section config, so unit 008 maps straight to the test database under the name
        // "Ours".
        home.write(QStringLiteral("config/online.ini"), "[008]\nDATABASE=" + m_database.toLatin1() + "\nNAME=Ours\n");
        setServer(home, m_server.host, closed ? closedPort() : m_server.port, m_server.user,
                  password.isEmpty() ? m_server.password : password);
        Session session;
        session.gUnitCode = QStringLiteral("008");
        ScriptedDialogs dialogs;
        QCOMPARE(OpenOnlineDb(session), opens);
        QVERIFY(!dialogs.programEnded());
        if (!opens) {
            QCOMPARE(dialogs.texts(), QStringList{kFailure});
            // A failed open leaves no valid connection in the Session.
            QVERIFY(!session.gOnlineConn.isValid());
            return;
        }
        QVERIFY(dialogs.texts().isEmpty());
        QSqlQuery query(session.gOnlineConn);
        QVERIFY2(query.exec(QStringLiteral("select count(*) from dcstud")), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        // A second call replaces the connection by a new one.
        const QString first = session.gOnlineConn.connectionName();
        // Released so the old connection has no live query when the second call drops it.
        query = QSqlQuery();
        QVERIFY(OpenOnlineDb(session));
        QVERIFY(session.gOnlineConn.connectionName() != first);
        // The earlier connection name is removed from Qt's registry, not just left unused.
        QVERIFY(!QSqlDatabase::contains(first));
        QCOMPARE(session.onlineCompany, QStringLiteral("Ours"));

        // The upload file as the "|" writer makes it loads into dcstud column by column.
        home.write(QStringLiteral("CSV/.keep"));
        const QString path = home.file(QStringLiteral("CSV/CNVAPPDATA.csv"));
        DelimitedWriter writer;
        QVERIFY(writer.open(path));
        // A backtick and an accented letter check the latin1 load. The empty seventh field checks
        // that fcertno loads empty.
        QVERIFY(writer.writeLine({u"R1"_qs, u"D`Souza José"_qs, u"C01"_qs, u"BSC"_qs, u"GM"_qs, u"C24"_qs, u""_qs,
                                  u"First Class"_qs, u"2024"_qs, u"May 2024"_qs, u"600"_qs, u"512.5"_qs, u"F"_qs}));
        QVERIFY(writer.close());
        QSqlQuery load(session.gOnlineConn);
        // The load expects "|" separators and "\r\n" line ends in column order, so it matches only
        // if DelimitedWriter writes exactly that.
        QVERIFY2(load.exec(QStringLiteral("LOAD DATA local INFILE '%1' INTO TABLE dcstud CHARACTER SET latin1 FIELDS TERMINATED BY '|' "
                                          "LINES TERMINATED BY '\\r\\n' (fregno, fname, fcollcode, fdegree, fcaste, "
                                          "fcnvno, fcertno, fclass, fcyear, fcexam, ftotmax, ftotsec, fdeleted)")
                               .arg(path)),
                 qPrintable(load.lastError().text()));
        QVERIFY(load.exec(QStringLiteral("select fname, fcertno, ftotsec, fdeleted from dcstud where fregno = 'R1'")));
        QVERIFY(load.next());
        QCOMPARE(load.value(0).toString(), u"D`Souza José"_qs);
        // The empty field reads back as an empty string.
        QCOMPARE(load.value(1).toString(), QString());
        QCOMPARE(load.value(2).toString(), u"512.5"_qs);
        QCOMPARE(load.value(3).toString(), u"F"_qs);
    }
};

QTEST_GUILESS_MAIN(tst_OnlineDb)
#include "tst_OnlineDb.moc"
