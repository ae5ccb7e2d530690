/*
 * Turns the README's section on several PostgreSQL operators into a test that runs it.
 * readmeBlocks pulls the section's indented command blocks, renamed gives each run its own role
 * and database names, and passwordOf reads the passwords back out of the renamed statements.
 * runPsql runs those steps through the psql client, and signInByKeys types into the sign-in window
 * from a timer while the sign-in runs. A scope guard drops the database and the roles however the
 * test ends.
 */
#include "core/admin/ControlStore.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/MenuTable.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "core/signin/FrmSignUp.h"
#include "core/signin/SignIn.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "core/startup/Startup.h"
#include "core/startup/StartupSettings.h"
#include "core/startup/StartupSteps.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A heading line must equal this text exactly after trimming to open the section.
const QString readmeSection = QStringLiteral("### Several operators on one PostgreSQL server");
// The path is relative to the source folder and must appear as one argument of the README's owner
// command.
const QString grantsFile = QStringLiteral("config/samples/operator-grants.sql");

// The indented command blocks of the README's section on several operators, in order, so that
// the test runs what a new section reads.
QList<QStringList> readmeBlocks()
{
    QFile readme(TestDataFolder::sourceDir() + QStringLiteral("/README.md"));
    // An unreadable README gives no blocks, which the block count check then fails.
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> blocks;
    QStringList block;
    bool inSection = false;
    for (const QString &line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
        // The first heading met after the section ends the reading, so blocks come only from that
        // one section.
        if (line.startsWith(QLatin1Char('#'))) {
            if (inSection)
                break;
            inSection = line.trimmed() == readmeSection;
            continue;
        }
        if (!inSection)
            continue;
        // An eight-space indent marks a command line, which is kept trimmed. Any other line closes
        // the block in progress.
        if (line.startsWith(QStringLiteral("        "))) {
            block << line.trimmed();
        } else if (!block.isEmpty()) {
            blocks << block;
            block.clear();
        }
    }
    return blocks;
}

// Role names are cluster-wide: each run renames the README's roles and database to its own.
QString renamed(QString text, const QList<std::pair<QString, QString>> &names)
{
    for (const auto &[from, to] : names)
        text.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(from))), to);
    return text;
}

QString passwordOf(const QStringList &statements, const QString &role)
{
    // The role name must be followed by a blank, and the password is the single-quoted text after
    // PASSWORD. The first matching statement wins, and no match gives an empty string.
    const QRegularExpression pattern(
        QStringLiteral("CREATE ROLE %1 .*PASSWORD '([^']*)'").arg(QRegularExpression::escape(role)));
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = pattern.match(statement);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

struct PsqlRun
{
    // Stays -1 when psql does not finish in time or does not exit normally.
    int exitCode = -1;
    QString output;
};

// Runs psql from the project folder as a shell there would, the password from the environment.
PsqlRun runPsql(const QStringList &arguments, const QString &password)
{
    QProcess psql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // psql reads the password from PGPASSWORD and so never prompts. PGOPTIONS is removed so that
    // settings from the test's environment do not reach the server.
    environment.insert(QStringLiteral("PGPASSWORD"), password);
    environment.remove(QStringLiteral("PGOPTIONS"));
    psql.setProcessEnvironment(environment);
    psql.setWorkingDirectory(TestDataFolder::sourceDir());
    // Merged channels put psql's error lines into the output, where "ERROR:" is counted later.
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(arguments.first(), arguments.mid(1));
    PsqlRun run;
    // After a 60-second wait the process error text is kept as the output and the exit code stays
    // -1.
    if (!psql.waitForFinished(60000)) {
        run.output = psql.errorString();
        return run;
    }
    run.output = QString::fromUtf8(psql.readAll());
    run.exitCode = psql.exitStatus() == QProcess::NormalExit ? psql.exitCode() : -1;
    return run;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // QFile::write returns -1 on failure, so any count of zero or more counts as written.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Signs in on the sign-in window by keys: user, Enter, password, Enter, convocation, Enter.
void signInByKeys(const QString &user, const QString &password, const QString &convocation)
{
    // The sign-in form is looked up as the active modal window, so this must run from the event
    // loop while SignIn shows it.
    auto *form = qobject_cast<FrmSignUp *>(QApplication::activeModalWidget());
    QVERIFY(form);
    // A failed step leaves the window open: close it so that the test ends.
    const auto closeLeftOpen = qScopeGuard([form] {
        if (form->isVisible())
            form->close();
    });
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->CmbUser()->setFocus();
    QTest::keyClicks(form->CmbUser(), user);
    // The combo must hold exactly the typed name, with nothing completed or changed.
    QCOMPARE(form->CmbUser()->currentText(), user);
    QTest::keyClick(form->CmbUser(), Qt::Key_Return);
    QTest::keyClicks(form->Txtpass(), password);
    QTest::keyClick(form->Txtpass(), Qt::Key_Return);
    QTest::keyClicks(form->CmbConvo(), convocation);
    QCOMPARE(form->CmbConvo()->currentText(), convocation);
    QTest::keyClick(form->CmbConvo(), Qt::Key_Return);
}

} // namespace

// The README's steps for several operators, run as written, each under the role it names: the
// server's superuser makes the roles and the database, the owner's first start builds the tables,
// the owner runs the grants file. An operator's role then starts the program, signs in and does
// the daily work, and is refused the writes that belong to the owner or to ADMIN.
class tst_OperatorGrants : public QObject
{
    Q_OBJECT

private slots:
    void readmeStepsGiveAWorkingOperator()
    {
        if (qEnvironmentVariableIsEmpty("DQX_TEST_PG"))
            QSKIP("DQX_TEST_PG is not set");
        const QList<QStringList> blocks = readmeBlocks();
        // Two blocks are expected: the superuser's statements, then the owner's single psql
        // command.
        QCOMPARE(blocks.size(), 2);
        const QStringList superuserStatements = blocks.at(0);
        QVERIFY2(superuserStatements.size() == 4 && superuserStatements.first().startsWith(QLatin1String("CREATE ROLE")),
                 qPrintable(superuserStatements.join(QLatin1Char('\n'))));
        QCOMPARE(blocks.at(1).size(), 1);
        // The owner's command line is split on blanks into the program name and its arguments.
        QStringList ownerCommand = blocks.at(1).first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(ownerCommand.first(), QStringLiteral("psql"));
        QVERIFY(ownerCommand.contains(grantsFile));

        const DbTarget server = TestDatabase::postgresServer();
        // The process id suffix, for example "_4321", makes names that two runs on one server do
        // not share.
        const QString suffix = QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
        const QString owner = QStringLiteral("dqx_owner") + suffix;
        const QString group = QStringLiteral("dqx_operators") + suffix;
        const QString clerk = QStringLiteral("dqx_clerk1") + suffix;
        const QString database = QStringLiteral("dqxgrants") + suffix;
        const QList<std::pair<QString, QString>> names{{QStringLiteral("dqx_owner"), owner},
                                                       {QStringLiteral("dqx_operators"), group},
                                                       {QStringLiteral("clerk1"), clerk},
                                                       {QStringLiteral("convo"), database}};
        // The statements are joined so every name is replaced in one text, then split back into
        // lines.
        const QStringList renamedStatements = renamed(superuserStatements.join(QLatin1Char('\n')), names)
                                                  .split(QLatin1Char('\n'));
        const QString ownerPassword = passwordOf(renamedStatements, owner);
        const QString clerkPassword = passwordOf(renamedStatements, clerk);
        QVERIFY(!ownerPassword.isEmpty() && !clerkPassword.isEmpty());

        // The database is dropped before the roles, because PostgreSQL will not drop a role that
        // still owns a database. The clerk and the group go before the owner.
        const auto dropAll = qScopeGuard([&] {
            closeConnection(StartupSteps::mainConnectionName());
            DbTarget target = server;
            target.database = database;
            dropPostgresDatabase(target);
            target.database = QStringLiteral("postgres");
            const QString cleanup = QStringLiteral("grants-cleanup");
            {
                // The inner scope lets go of the connection handle before closeConnection removes
                // that connection by name.
                const OpenResult opened = openConnection(target, cleanup);
                for (const QString &role : {clerk, group, owner})
                    Sql::execute(opened.db, QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
            }
            closeConnection(cleanup);
        });

        // A start that falls back to the settings dialog fails the test instead of waiting for a person.
        QTimer closeSettings;
        // Every 200 ms, any settings window that has come up as the modal window is closed.
        connect(&closeSettings, &QTimer::timeout, this, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("DbPathaccess"))
                modal->close();
        });
        closeSettings.start(200);

        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString port = QString::number(server.port);
        // The server is given as host:port, the form the settings window accepts.
        const QString serverName = QStringLiteral("%1:%2").arg(server.host, port);
        ScriptedDialogs dialogs;

        // 1. The server's superuser makes the roles and the database.
        const QString superuserFile = work.filePath(QStringLiteral("superuser.sql"));
        QVERIFY(writeFile(superuserFile, renamedStatements.join(QLatin1Char('\n'))));
        // ON_ERROR_STOP=1 makes psql stop and exit non-zero at the first failing statement.
        const PsqlRun roles = runPsql({QStringLiteral("psql"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                       QStringLiteral("-h"), server.host, QStringLiteral("-p"), port,
                                       QStringLiteral("-U"), server.user, QStringLiteral("postgres"),
                                       QStringLiteral("-f"), superuserFile},
                                      server.password);
        QVERIFY2(roles.exitCode == 0, qPrintable(roles.output));

        // 2. The owner's first start builds the tables, the next one opens the sign-in.
        {
            TestDataFolder home;
            QVERIFY(StartupSettings::write(StartupSettings::iniPath(), QStringLiteral("PGSQL"), serverName, owner,
                                           ownerPassword));
            home.write(QStringLiteral("CONVO.DBS")); // as the settings dialog makes it
            Session session;
            Session::setCurrent(&session);
            // The owner's first start builds the tables and ends with the restart notice; the
            // second reaches the sign-in with no box.
            QCOMPARE(Startup(session, {0, database}).run(), Startup::Outcome::Ended);
            QCOMPARE(dialogs.texts(), QStringList{"Database modified successfully. Restart the Application"});
            dialogs.clearShown();
            QCOMPARE(Startup(session, {0, database}).run(), Startup::Outcome::ReadyForSignIn);
            QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
            // The control table belongs to the owner's role, which shows the tables were built
            // under it.
            QCOMPARE(Sql::scalar(session.gConn, QStringLiteral("select tableowner from pg_tables "
                                                               "where tablename = 'control'"))
                         ->toString(),
                     owner);
            // ADMIN's Security, under the owner's role: a user whose password is still in the old form.
            UserStore users(session.gConn);
            QVERIFY2(users.addUser({QStringLiteral("ADMIN"), UserPassword::hash(QStringLiteral("ADMIN")),
                                    QStringLiteral("N1*"), QString()}),
                     qPrintable(users.error().text()));
            // CLERK gets a legacy-encoded password, which the sign-in later replaces.
            QVERIFY2(users.addUser({QStringLiteral("CLERK"), *UserPassword::legacyEncode(QStringLiteral("PW")),
                                    QStringLiteral("N1*N11*"), QString()}),
                     qPrintable(users.error().text()));
            QVERIFY(Sql::execute(session.gConn, QStringLiteral("insert into masconvo(fconvocode, fconvoname) "
                                                               "values('C1', 'First')")));
            QVERIFY(Sql::execute(session.gConn, QStringLiteral("insert into convo(fregno, fdegree, fconvocode, fname) "
                                                               "values('R1', 'BSC', 'C1', 'OLD')")));
            // The session lets go of its handle before the main connection is closed by name.
            session.gConn = QSqlDatabase();
            closeConnection(StartupSteps::mainConnectionName());
        }

        // 3. The owner runs the grants file. Refused, the file stops at once and psql says so.
        QString grants;
        {
            QFile file(TestDataFolder::sourceDir() + QLatin1Char('/') + grantsFile);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            grants = QString::fromUtf8(file.readAll());
        }
        const QString grantsCopy = work.filePath(QStringLiteral("operator-grants.sql"));
        // In the owner's command, the grants path points to the working copy and DBHOST and 5432
        // become the real host and port. Any other argument gets the per-run names.
        for (QString &argument : ownerCommand) {
            if (argument == grantsFile)
                argument = grantsCopy;
            else if (argument == QLatin1String("DBHOST"))
                argument = server.host;
            else if (argument == QLatin1String("5432"))
                argument = port;
            else
                argument = renamed(argument, names);
        }
        // The first copy names a group that does not exist. The single ERROR line shows that the
        // file stopped at the first failing grant.
        QVERIFY(writeFile(grantsCopy, renamed(grants, {{QStringLiteral("dqx_operators"),
                                                        QStringLiteral("dqx_nobody") + suffix}})));
        const PsqlRun refused = runPsql(ownerCommand, ownerPassword);
        QVERIFY2(refused.exitCode != 0, qPrintable(refused.output));
        QCOMPARE(refused.output.count(QStringLiteral("ERROR:")), 1);
        // The second copy names the real operator group, and it must run through with no error.
        QVERIFY(writeFile(grantsCopy, renamed(grants, {{QStringLiteral("dqx_operators"), group}})));
        const PsqlRun granted = runPsql(ownerCommand, ownerPassword);
        QVERIFY2(granted.exitCode == 0 && !granted.output.contains(QLatin1String("ERROR")), qPrintable(granted.output));

        // The operator's start: a settings file without the marker file stops; with it, the sign-in.
        TestDataFolder home;
        QVERIFY(StartupSettings::write(StartupSettings::iniPath(), QStringLiteral("PGSQL"), serverName, clerk,
                                       clerkPassword));
        Session session;
        Session::setCurrent(&session);
        dialogs.clearShown();
        // With settings but no marker file, the start ends with a message and never opens the
        // sign-in.
        QCOMPARE(Startup(session, {0, database}).run(), Startup::Outcome::Ended);
        QCOMPARE(dialogs.texts(), QStringList{"DB name not specified!!"});
        dialogs.clearShown();
        home.write(QStringLiteral("CONVO.DBS"));
        const Startup::Outcome started = Startup(session, {0, database}).run();
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
        QCOMPARE(started, Startup::Outcome::ReadyForSignIn);

        MdiMainMenu main(session);
        // Each menu entry that is not a separator gets a factory for a plain QWidget, so the main
        // menu can be built without the real windows.
        for (const MenuTable::Entry &entry : MenuTable::entries()) {
            if (!entry.isSeparator())
                main.registry().registerWindow(entry.name, [](QWidget *parent) { return new QWidget(parent); });
        }
        // The zero-delay timer types the sign-in once SignIn has put its modal form up.
        QTimer::singleShot(0, this, [] { signInByKeys(QStringLiteral("CLERK"), QStringLiteral("PW"), QStringLiteral("C1")); });
        QVERIFY(SignIn(session, main, {}));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
        QCOMPARE(session.gUserName, QStringLiteral("CLERK"));
        QCOMPARE(session.gConvoCode, QStringLiteral("C1"));
        QVERIFY(main.isVisible());

        const QSqlDatabase db = session.gConn;
        UserStore users(db);
        std::optional<UserRow> found;
        QVERIFY2(users.findUser(QStringLiteral("CLERK"), &found) && found, qPrintable(users.error().text()));
        // The old-form password was replaced by its hash at the sign-in, under the operator's role.
        QVERIFY2(UserPassword::isHash(found->password), qPrintable(found->password));
        // The operator may change a password but may not add a user.
        QVERIFY2(users.setPassword(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("NEW"))),
                 qPrintable(users.error().text()));
        QVERIFY(!users.addUser({QStringLiteral("OTHER"), QStringLiteral("x"), QStringLiteral("N1"), QString()}));

        ControlStore control(db);
        // Reading and saving the appearance settings are allowed to the operator.
        const std::optional<AppearanceSettings> loaded = control.appearance(false);
        QVERIFY(loaded);
        QVERIFY(control.saveAppearance(ControlStore::defaultSettings(), loaded));

        QSqlError error;
        // Everyday writes go through: one convo row is updated and a cancelled certificate row is
        // inserted.
        QCOMPARE(Sql::executeCount(db, QStringLiteral("update convo set fname = 'NEW' where fregno = 'R1'"), {}, &error),
                 1);
        QVERIFY2(Sql::execute(db, QStringLiteral("insert into certcan(fregno, fcertno) values('R1', 'A1')"), {}, &error),
                 qPrintable(Sql::errorMessage(error)));
        // Changing control, deleting users and altering a table are each refused, each with
        // SQLSTATE 42501.
        QVERIFY(!Sql::execute(db, QStringLiteral("update control set fversion = '0'"), {}, &error));
        QCOMPARE(Sql::errorNumber(error), QStringLiteral("42501"));
        QVERIFY(!Sql::execute(db, QStringLiteral("delete from masuser"), {}, &error));
        QCOMPARE(Sql::errorNumber(error), QStringLiteral("42501"));
        QVERIFY(!Sql::execute(db, QStringLiteral("alter table convo add column fnew varchar(1)"), {}, &error));
        QCOMPARE(Sql::errorNumber(error), QStringLiteral("42501"));
        // The main window is closed and the session's handle released, so the cleanup guard can
        // close the connection and drop the database.
        main.close();
        session.gConn = QSqlDatabase();
    }
};

QTEST_MAIN(tst_OperatorGrants)
#include "tst_OperatorGrants.moc"
