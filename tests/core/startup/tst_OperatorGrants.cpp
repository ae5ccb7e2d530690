#include "core/admin/ControlStore.h"
#include "core/signin/UserStore.h"
#include "core/startup/StartupSettings.h"
#include "core/startup/StartupSteps.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The operator's rights the README gives (config/samples/operator-grants.sql) are enough for the
// program's daily work and no more: an operator role starts, signs in, changes his password and
// the candidates, and is refused the writes that belong to the owner or to ADMIN.
class tst_OperatorGrants : public QObject
{
    Q_OBJECT

private slots:
    void operatorRoleWorksWithinItsGrants()
    {
        if (qEnvironmentVariableIsEmpty("DQX_TEST_PG"))
            QSKIP("DQX_TEST_PG is not set");
        QFile file(TestDataFolder::sourceDir() + QStringLiteral("/config/samples/operator-grants.sql"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into masuser(fusername, fpasswd, fpermission) "
                                                      "values('CLERK', 'old', 'N1')")));
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into convo(fregno, fdegree, fconvocode, fname) "
                                                      "values('R1', 'BSC', '01', 'OLD')")));

        // Role names are cluster-wide: make them this run's own.
        const QString suffix = QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
        const QString group = QStringLiteral("dqx_operators") + suffix;
        const QString clerk = QStringLiteral("dqx_clerk") + suffix;
        QString script = QString::fromUtf8(file.readAll());
        script.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        script.replace(QStringLiteral("dqx_operators"), group);
        for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            QSqlError error;
            QVERIFY2(Sql::execute(tdb.db(), statement, {}, &error), qPrintable(Sql::errorMessage(error)));
        }
        QVERIFY(Sql::execute(tdb.db(),
                             QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk' IN ROLE %2").arg(clerk, group)));
        const auto dropRoles = qScopeGuard([&] {
            closeConnection(StartupSteps::mainConnectionName());
            for (const QString &role : {clerk, group}) {
                Sql::execute(tdb.db(), QStringLiteral("DROP OWNED BY %1").arg(role));
                Sql::execute(tdb.db(), QStringLiteral("DROP ROLE %1").arg(role));
            }
        });

        TestDataFolder home;
        home.write(QStringLiteral("CONVO.DBS"));
        const DbTarget server = tdb.target();
        StartupSteps::ConnectResult connected = StartupSteps::connectMain(
            {QStringLiteral("PGSQL"), QStringLiteral("%1:%2").arg(server.host).arg(server.port), clerk,
             QStringLiteral("clerk"), QStringLiteral("9999")},
            {server.database});
        QVERIFY2(connected.status == StartupSteps::ConnectStatus::Ok, qPrintable(Sql::errorMessage(connected.error)));
        const QSqlDatabase db = connected.db;
        const StartupSteps::VersionResult version = StartupSteps::checkVersion(db);
        QVERIFY2(version.status == StartupSteps::VersionStatus::Same, qPrintable(Sql::errorMessage(version.error)));

        UserStore users(db);
        std::optional<UserRow> found;
        QVERIFY2(users.findUser(QStringLiteral("CLERK"), &found) && found, qPrintable(users.error().text()));
        QVERIFY2(users.setPassword(QStringLiteral("CLERK"), QStringLiteral("hash")), qPrintable(users.error().text()));
        QVERIFY(!users.addUser({QStringLiteral("OTHER"), QStringLiteral("x"), QStringLiteral("N1"), QString()}));

        ControlStore control(db);
        const std::optional<AppearanceSettings> loaded = control.appearance(false);
        QVERIFY(loaded);
        QVERIFY(control.saveAppearance(ControlStore::defaultSettings(), loaded));

        QSqlError error;
        QCOMPARE(Sql::executeCount(db, QStringLiteral("update convo set fname = 'NEW' where fregno = 'R1'"), {}, &error),
                 1);
        QVERIFY2(Sql::execute(db, QStringLiteral("insert into certcan(fregno, fcertno) values('R1', 'A1')"), {}, &error),
                 qPrintable(Sql::errorMessage(error)));
        QVERIFY(!Sql::execute(db, QStringLiteral("update control set fversion = '0'"), {}, &error));
        QCOMPARE(Sql::errorNumber(error), QStringLiteral("42501"));
        QVERIFY(!Sql::execute(db, QStringLiteral("delete from masuser"), {}, &error));
        QVERIFY(!Sql::execute(db, QStringLiteral("alter table convo add column fnew varchar(1)"), {}, &error));
    }
};

QTEST_GUILESS_MAIN(tst_OperatorGrants)
#include "tst_OperatorGrants.moc"
