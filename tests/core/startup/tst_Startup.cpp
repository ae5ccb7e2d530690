/*
 * Drives the whole program start-up end to end against an SQLite file or a PostgreSQL server. Each
 * test runs in a fresh data folder with scripted message boxes. Tests write a settings file and a
 * database marker into that folder and prepare a database through their own "prepared" connection.
 * They then call run(), which builds a Session, a LostConnection and a Startup and returns the
 * outcome. The texts the scripted dialogs recorded, the program-ended flag and the database
 * contents are compared afterwards. The settings dialog, which is modal, is answered through a
 * polling timer so that it can be operated while start-up waits in it.
 */
#include "core/session/Session.h"
#include "core/startup/DbPathaccess.h"
#include "core/startup/FRMVERSION.h"
#include "core/startup/FrmFlash.h"
#include "core/startup/LostConnection.h"
#include "core/startup/Schema.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/SchemaUpdater.h"
#include "core/startup/Startup.h"
#include "core/startup/StartupSettings.h"
#include "core/startup/StartupSteps.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/files/DataFolder.h"
#include "platform/files/IniFile.h"
#include "support/HeldDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

namespace {

// Runs action on the settings dialog as soon as start-up shows it.
void whenSettingsShown(QObject *context, std::function<void(DbPathaccess *)> action)
{
    // The timer is parented to the context, so it is destroyed with the context if the dialog
    // never appears. The timer also keeps firing inside the dialog's own modal loop, which is why
    // polling works while run() is blocked.
    auto *timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, action] {
        // The timer stops and is deleted before the action runs. An action that closes the dialog
        // or opens another modal window is then never repeated.
        if (auto *dialog = qobject_cast<DbPathaccess *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

void pressEscape(DbPathaccess *dialog)
{
    // Escape closes the settings dialog without saving. The tests use this to leave start-up with
    // the settings as they found them.
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// These are the exact texts start-up shows. Tests compare the whole recorded list against them, so
// any change in wording breaks the comparisons.
const QString kTerminated = QStringLiteral("Application Terminated.");
const QString kRestart = QStringLiteral("For the New changes to take Effect Restart the Application");
const QString kModified = QStringLiteral("Database modified successfully. Restart the Application");
const QString kMismatch = QStringLiteral("Version Mismatch, Install latest exe or call Quenmar");

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets its own data folder and scripted dialogs. It also gets a server
    // database name built from the process id and a rising counter, so consecutive tests and
    // parallel runs never share a database.
    void init()
    {
        m_home = std::make_unique<TestDataFolder>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_pgDatabase = QStringLiteral("dqxstart_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_counter);
    }
    // The main and "prepared" connections are closed before the server database is dropped.
    // Dialogs and folder are released last, after everything that could still write into them.
    void cleanup()
    {
        closeConnection(StartupSteps::mainConnectionName());
        closeConnection(QStringLiteral("prepared"));
        // The per-test server database exists only when a PostgreSQL server is configured, so only
        // then is there anything to drop.
        if (!qEnvironmentVariableIsEmpty("DQX_TEST_PG")) {
            DbTarget server = TestDatabase::postgresServer();
            server.database = m_pgDatabase;
            dropPostgresDatabase(server);
        }
        m_dialogs.reset();
        m_home.reset();
    }

    // An operator role without rights on an existing server database reads "permission
    // denied"; start-up never takes the database for a new one.
    void roleWithoutRightsIsNotANewDatabase()
    {
        // Needs a real server, because the behaviour depends on role rights that SQLite does not
        // have.
        if (qEnvironmentVariableIsEmpty("DQX_TEST_PG"))
            QSKIP("DQX_TEST_PG is not set");
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // The role name carries the process id so that concurrent runs on one server do not create
        // the same role.
        const QString role = QStringLiteral("dqx_noright_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'noright'").arg(role)));
        m_home->write(QStringLiteral("CONVO.DBS"));
        const DbTarget server = tdb.target();
        // The role can log in but has no rights on the existing tables. Connecting must succeed
        // and must not create a database.
        StartupSteps::ConnectResult result = StartupSteps::connectMain(
            {QStringLiteral("PGSQL"), QStringLiteral("%1:%2").arg(server.host).arg(server.port), role,
             QStringLiteral("noright"), QStringLiteral("9999")},
            {server.database});
        // Every result is captured before the role is dropped. The checks come after the clean-up,
        // so a failing check cannot leave the role behind on the server.
        const bool connected = result.status == StartupSteps::ConnectStatus::Ok;
        const bool created = result.created;
        const StartupSteps::VersionResult version = StartupSteps::checkVersion(result.db);
        // The handle is cleared before the connection is closed, because a copy still alive would
        // keep the connection in use when it is removed.
        result.db = QSqlDatabase();
        closeConnection(StartupSteps::mainConnectionName());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("DROP ROLE %1").arg(role)));
        QVERIFY2(connected, qPrintable(Sql::errorMessage(result.error)));
        QVERIFY(!created);
        QCOMPARE(version.status, StartupSteps::VersionStatus::Failed);
        // The version check must fail with the server's refusal to read CONTROL, rather than
        // treating the database as a new one and trying to build it.
        QVERIFY2(version.error.text().contains(QLatin1String("permission denied for table control")),
                 qPrintable(version.error.text()));
    }

    // No settings file: the dialog, then the update of a new database, then the sign-in.
    void firstStart_data() { TestDatabase::addBackendColumn(); }
    // The program is started three times. First, no settings exist and the dialog is shown and
    // saved, ending with the restart text. Second, the new database is built and the modified text
    // ends the program. Third, start-up reaches the sign-in.
    void firstStart()
    {
        QFETCH(QString, backend);
        const bool postgres = backend == QLatin1String("postgres");
        // On PostgreSQL the dialog's second database choice is selected and the server fields are
        // filled from the test server. On SQLite the defaults are accepted as shown.
        whenSettingsShown(this, [postgres](DbPathaccess *dialog) {
            if (postgres) {
                const DbTarget server = TestDatabase::postgresServer();
                dialog->txtdbpath()->setCurrentIndex(1);
                dialog->txtSrvrname()->setText(QStringLiteral("%1:%2").arg(server.host).arg(server.port));
                dialog->txtUser()->setText(server.user);
                dialog->txtPassword()->setText(server.password);
            }
            QTest::mouseClick(dialog->CmdOk(), Qt::LeftButton);
        });
        QCOMPARE(run(), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts(), QStringList{kRestart});
        QVERIFY(m_dialogs->programEnded());
        // Sets the unit code before the second start, which creates the database and writes this
        // code into CONTROL. gUnitCode later shows it.
        QVERIFY(QFile::exists(m_home->file(QStringLiteral("Quillora.INI"))));
        // The institution code of the settings file goes into the first-start row.
        QVERIFY(IniFile(StartupSettings::iniPath()).setValue(QStringLiteral("APATH"), QStringLiteral("UNITCODE"), QStringLiteral("003")));

        m_dialogs->clearShown();
        QCOMPARE(run(), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts(), QStringList{kModified});
        QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::Information);
        // The main connection stays open after the second start, so the schema and version can be
        // checked through it.
        const QSqlDatabase db = QSqlDatabase::database(StartupSteps::mainConnectionName());
        QCOMPARE(SqlDialect::of(db).isPostgres(), postgres);
        for (const QString &table : Schema::tableNames())
            QCOMPARE(SqlDialect::of(db).columns(db, table, nullptr)->size(), Schema::columns(table).size());
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fversion from control"))->toString(), ProgramVersion::text());
        // The folders the font warning and the certificate runs name are there to be filled.
        for (const char *folder : {"fonts", "config"})
            QVERIFY2(QFileInfo(m_home->file(QLatin1String(folder))).isDir(), folder);
        // Permission checks apply only to the SQLite file. A server database has no file in the
        // data folder.
        if (!postgres) {
            // The database holds every candidate's data: its owner's alone, like the backups.
            const QFileDevice::Permissions modes = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            // The DATABASE folder must have only the owner's read, write and execute bits. Masking
            // with all nine bits makes any group or other bit fail the comparison.
            QCOMPARE(QFile::permissions(m_home->file(QStringLiteral("DATABASE"))) & modes,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // The database file itself must have only owner read and write, with no execute bit.
            QCOMPARE(QFile::permissions(m_home->file(QStringLiteral("DATABASE/CONVO.sqlite"))) & modes,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // An over-long value is refused on either database.
        QVERIFY(!Sql::execute(db, QStringLiteral("update control set funitcode = ?"), {QString(11, QLatin1Char('9'))}));

        // Adds the institution name under the unit code "003", which start-up shows as gCompany,
        // in the window caption and on the splash.
        IniFile(StartupSettings::iniPath())
            .setValue(QStringLiteral("INSTITUTIONS"), QStringLiteral("003"), QStringLiteral("Test University"));
        m_dialogs->clearShown();
        Session session;
        // Built here instead of through run(), so that the Session and the splash can be inspected
        // after start-up.
        Startup startup(session, options());
        QCOMPARE(startup.run(), Startup::Outcome::ReadyForSignIn);
        QVERIFY(m_dialogs->texts().isEmpty());
        QVERIFY(session.gConn.isOpen());
        QCOMPARE(session.gDatabaseName, QStringLiteral("CONVO"));
        QCOMPARE(session.gDbType, postgres ? QStringLiteral("PGSQL") : QStringLiteral("SQLITE"));
        QCOMPARE(session.gUnitCode, QStringLiteral("003"));
        QCOMPARE(session.gCompany, QStringLiteral("Test University"));
        QCOMPARE(startup.mainWindowCaption(), QStringLiteral("Orvane, Test University"));
        QVERIFY(!session.gControlRs.isEmpty());
        QVERIFY(startup.splash());
        QCOMPARE(startup.splash()->lblVer()->text(), QStringLiteral("Version ") + ProgramVersion::text());
        QCOMPARE(startup.splash()->labelname()->text(), QStringLiteral("Test University"));
        QVERIFY(startup.splash()->labelname()->isVisible());
        // The wait label is hidden by the time start-up has finished.
        QVERIFY(!startup.splash()->labelwait()->isVisible());
        // Any key closes the splash; start-up does not depend on it.
        QTest::keyClick(startup.splash(), Qt::Key_Space);
        // The splash pointer becomes null once the key has closed it. QTRY_VERIFY waits for this,
        // because the close may happen through the event loop.
        QTRY_VERIFY(!startup.splash());
    }

    // Marker files in the data folder choose the database name. No marker gives an empty name.
    // When both markers exist, CONVO wins. The file name is matched regardless of case.
    void choosesTheDatabaseByMarker_data()
    {
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("convo") << QStringList{QStringLiteral("CONVO.DBS")} << "CONVO";
        QTest::newRow("convodist") << QStringList{QStringLiteral("CONVODIST.DBS")} << "CONVODIST";
        QTest::newRow("both") << QStringList{QStringLiteral("CONVODIST.DBS"), QStringLiteral("CONVO.DBS")} << "CONVO";
        QTest::newRow("any case") << QStringList{QStringLiteral("convodist.dbs")} << "CONVODIST";
    }
    void choosesTheDatabaseByMarker()
    {
        QFETCH(QStringList, markers);
        QFETCH(QString, name);
        for (const QString &marker : markers)
            m_home->write(marker);
        QCOMPARE(StartupSteps::databaseName(), name);
    }

    // The stored version decides: older (or none) updates, newer refuses, equal goes on.
    void comparesTheStoredVersion_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("same") << QVariant(ProgramVersion::text()) << int(Startup::Outcome::ReadyForSignIn) << "";
        QTest::newRow("newer") << QVariant(QStringLiteral("3.4.0")) << int(Startup::Outcome::Ended) << kMismatch;
        // "3.10.0" counts as newer because the parts compare as numbers: 10 > 3 in the middle
        // part.
        QTest::newRow("newer by numbers")
            << QVariant(QStringLiteral("3.10.0")) << int(Startup::Outcome::Ended) << kMismatch;
        QTest::newRow("older") << QVariant(QStringLiteral("3.2.9")) << int(Startup::Outcome::Ended) << kModified;
        // A null stored version is treated as older and leads to an update.
        QTest::newRow("null") << QVariant() << int(Startup::Outcome::Ended) << kModified;
    }
    // An embedded database is prepared with the whole schema, and its stored version is set to
    // each row's value before start-up runs.
    void comparesTheStoredVersion()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        const QSqlDatabase db = prepareEmbeddedHome();
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {stored}));
        QCOMPARE(int(run()), outcome);
        QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_dialogs->programEnded(), !message.isEmpty());
        // A failed read gives an empty text instead of dereferencing an empty optional.
        const QString after =
            Sql::scalar(db, QStringLiteral("select fversion from control")).value_or(QVariant()).toString();
        // Only an update stores the program's version. A refusal or an equal version leaves the
        // stored value as it was.
        QCOMPARE(after, message == kModified ? ProgramVersion::text() : stored.toString());
    }

    void refusesBadSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("marker");
        // An answer of -1 means no scripted answer is queued, for rows where start-up asks no
        // question.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        const QByteArray sqlite = "[APATH]\nDBASEPATH=SQLITE\n";
        QTest::newRow("empty type, no") << QByteArray("[APATH]\nDBASEPATH=\n") << "CONVO.DBS" << int(MsgAnswer::No)
                                        << QStringList{
                                               QStringLiteral("Database type not specified. Define database type?")};
        // An [APATH] section without the key is treated like an empty type. Answering yes opens
        // the settings dialog, which is then closed with Escape, so start-up ends with the
        // terminated text.
        QTest::newRow("empty type, yes") << QByteArray("[APATH]\n") << "CONVO.DBS" << int(MsgAnswer::Yes)
                                         << QStringList{
                                                QStringLiteral("Database type not specified. Define database type?"),
                                                kTerminated};
        QTest::newRow("no marker") << sqlite << "" << -1 << QStringList{QStringLiteral("DB name not specified!!")};
        QTest::newRow("old server type")
            << QByteArray("[APATH]\nDBASEPATH=SQLSRVR\n") << "CONVO.DBS" << -1
            << QStringList{QStringLiteral("The database type SQLSRVR cannot be used here: choose SQLITE or PGSQL"),
                           kTerminated};
        QTest::newRow("missing shared folder")
            << QByteArray("[APATH]\nDBASEPATH=SQLITE\nSHAREDFOLDER=/no/such/share\n") << "CONVO.DBS" << -1
            << QStringList{QStringLiteral("The shared folder /no/such/share (SHAREDFOLDER in Quillora.INI) does not "
                                          "exist: DQX ends now.")};
        // /proc exists but cannot be written, which separates this case from the missing folder of
        // the row above.
        QTest::newRow("shared folder not writable")
            << QByteArray("[APATH]\nDBASEPATH=SQLITE\nSHAREDFOLDER=/proc\n") << "CONVO.DBS" << -1
            << QStringList{QStringLiteral("The shared folder /proc (SHAREDFOLDER in Quillora.INI) cannot be written: "
                                          "DQX ends now.")};
        // A four-character code is refused. The message names the key and value exactly as found
        // in the settings file.
        QTest::newRow("institution code of four")
            << QByteArray("[APATH]\nDBASEPATH=SQLITE\nUNITCODE=0027\n") << "CONVO.DBS" << -1
            << QStringList{QStringLiteral("The institution code UNITCODE=0027 in Quillora.INI must be three letters or digits")};
    }
    void refusesBadSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, marker);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        m_home->write(QStringLiteral("Quillora.INI"), settings);
        if (!marker.isEmpty())
            m_home->write(marker);
        if (answer >= 0)
            m_dialogs->answer(MsgAnswer(answer));
        // Registered for every row, because some rows open the settings dialog. Escape makes
        // start-up end instead of waiting in the dialog.
        whenSettingsShown(this, pressEscape);
        QCOMPARE(run(), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts(), texts);
        QVERIFY(m_dialogs->programEnded());
        // No refusal may leave a database file behind, so bad settings are rejected before any
        // database is created.
        QVERIFY(!QFile::exists(m_home->file(QStringLiteral("DATABASE/CONVO.sqlite"))));
    }

    // The shared folder the settings name takes the shared files; the rest stays in the data folder.
    void usesTheSharedFolder()
    {
        const QSqlDatabase db = prepareEmbeddedHome();
        // The version is made current so that start-up goes straight to the sign-in without an
        // update.
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {ProgramVersion::text()}));
        QTemporaryDir shared;
        // Written after the preparation, replacing the settings that prepareEmbeddedHome wrote, to
        // add the shared folder.
        m_home->write(QStringLiteral("Quillora.INI"),
                      "[APATH]\nDBASEPATH=SQLITE\nSHAREDFOLDER=" + shared.path().toUtf8() + "\n");
        QCOMPARE(run(), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts(), QStringList());
        QString missing;
        // value_or(missing) makes a failing comparison print the text that shared() reported,
        // instead of an empty value.
        QCOMPARE(DataFolder::shared(QStringLiteral("Photos"), missing).value_or(missing),
                 shared.filePath(QStringLiteral("Photos")));
        QCOMPARE(DataFolder::path(QStringLiteral("Backup")), m_home->file(QStringLiteral("Backup")));
        // The fonts and config folders are created in the shared folder and not in the data
        // folder.
        for (const char *folder : {"fonts", "config"}) {
            QVERIFY2(QFileInfo(shared.filePath(QLatin1String(folder))).isDir(), folder);
            QVERIFY2(!QFileInfo::exists(m_home->file(QLatin1String(folder))), folder);
        }
    }

    // The settings file holds the server password: a hand-written one that others may read or
    // change is made the owner's alone at start.
    void keepsTheSettingsFileToItsOwner()
    {
        // The version is set to the current one so that the start reaches the sign-in, where the
        // check that follows applies.
        const QSqlDatabase db = prepareEmbeddedHome();
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {ProgramVersion::text()}));
        const QString ini = m_home->file(QStringLiteral("Quillora.INI"));
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(ini, owner | others));
        QCOMPARE(run(), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts(), QStringList());
        // ExeOwner is part of the mask, so a start that added an execute bit would also fail. Only
        // owner read and write may remain.
        QCOMPARE(QFile::permissions(ini) & (owner | others | QFileDevice::ExeOwner), owner);
    }

    // A database that holds tables but not CONTROL is not the program's: number, text, end.
    void stopsWithoutControl()
    {
        // Dropping CONTROL from a complete schema leaves a database that holds tables but not
        // CONTROL.
        const QSqlDatabase db = prepareEmbeddedHome();
        QVERIFY(Sql::execute(db, QStringLiteral("drop table control")));
        QCOMPARE(run(), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts().size(), 1);
        // The single message must mention the missing table. Beyond that, its wording is not
        // fixed.
        QVERIFY(m_dialogs->lastText().contains(QLatin1String("control")));
        QVERIFY(m_dialogs->programEnded());
    }

    // An upgrade gives users of a menu the entries that earlier versions left open to all.
    void upgradeGrantsFormerlyOpenEntries()
    {
        // Starting from "3.3.3" makes the upgrade run the step that grants, to holders of the
        // listed entries, the entries that were open to all before.
        const QSqlDatabase db = prepareEmbeddedHome();
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {QStringLiteral("3.3.3")}));
        QVERIFY(Sql::execute(db, QStringLiteral("insert into masuser (fusername, fpermission) values (?, ?)"),
                             {QStringLiteral("CLERK"), QStringLiteral("N1*N11*N3*")}));
        QCOMPARE(run(), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts(), QStringList{kModified});
        const QString rights = Sql::scalar(db, QStringLiteral("select fpermission from masuser"))->toString();
        // After the upgrade the rights must hold the new entries "N14*" and "N3A*" but not "N2A",
        // which the grant must leave out.
        QVERIFY2(rights.contains(QLatin1String("N14*")) && rights.contains(QLatin1String("N3A*")) &&
                     !rights.contains(QLatin1String("N2A")),
                 qPrintable(rights));

        // A later upgrade keeps an entry the administrator has taken away since.
        QVERIFY(Sql::execute(db, QStringLiteral("update masuser set fpermission = ?"), {QStringLiteral("N1*N11*N3*")}));
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {QStringLiteral("3.3.4")}));
        m_dialogs->clearShown();
        // Built with the stored version given explicitly, so the step from "3.3.4" runs without a
        // whole start.
        FRMVERSION later(db, QStringLiteral("3.3.4"));
        later.run();
        QCOMPARE(m_dialogs->texts(), QStringList{kModified});
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fpermission from masuser"))->toString(),
                 QStringLiteral("N1*N11*N3*"));
    }

    // A database of the previous version may hold a certificate number twice in a convocation:
    // the update passes over the unique index it cannot build and names the number and its
    // holders; every later start tries again, names them while they repeat and signs in, and
    // builds the index once the rows are mended.
    void olderDatabaseHoldingANumberTwice_data() { TestDatabase::addBackendColumn(); }
    void olderDatabaseHoldingANumberTwice()
    {
        QFETCH(QString, backend);
        // Starts from a database marked "3.3.4" without CONVO_CERTNO. This is the state an earlier
        // version can leave, with a certificate number repeated in a convocation.
        const QSqlDatabase db = prepareHome(backend);
        QVERIFY(db.isOpen());
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {QStringLiteral("3.3.4")}));
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CONVO_CERTNO")));
        const QString candidate =
            QStringLiteral("insert into convo (fregno, fdegree, fconvocode, fcertno) values (?, 'BSC', ?, ?)");
        // The first two rows share key C24/A000001 under the index's comparison, because case and
        // blanks are ignored. The third row is under C25 and does not clash.
        for (const auto &[regNo, convocation, certNo] :
             {std::tuple{"KU24BS0001", "C24", "A000001"}, std::tuple{"KU24BS0002", "c24 ", " A000001"},
              std::tuple{"KU25BS0001", "C25", "A000001"}})
            QVERIFY(Sql::execute(db, candidate, {QLatin1String(regNo), QLatin1String(convocation), QLatin1String(certNo)}));
        const QString box = QStringLiteral(
            "The database lacks the index CONVO_CERTNO (one certificate number per convocation).\n"
            "These are held more than once:\n"
            "    Convocation C24, Cert. No. A000001: KU24BS0001 BSC, KU24BS0002 BSC\n"
            "Correct or cancel all but one of each, then start DQX again.\n\n"
            "Every start tries again until the index is there. Meanwhile DQX still checks what it writes against "
            "the rule.");

        // The first start updates, shows the exclamation box naming the two holders, and still
        // ends with the modified text and exit code 0. The version is stored even though the index
        // is missing.
        QCOMPARE(run(), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts(), (QStringList{box, kModified}));
        QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::Exclamation);
        QCOMPARE(m_dialogs->exitCode(), 0);
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fversion from control"))->toString(), ProgramVersion::text());

        // The ended flag is reset so the second start's flag reflects that start alone. That start
        // signs in, showing only the same box.
        m_dialogs->clearShown();
        m_dialogs->resetProgramEnded();
        QCOMPARE(run(), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts(), QStringList{box});
        QVERIFY(!m_dialogs->programEnded());

        // Mended: the next start builds the index without a word.
        QVERIFY(Sql::execute(db, QStringLiteral("update convo set fcertno = 'A000002' where fregno = 'KU24BS0002'")));
        m_dialogs->clearShown();
        QCOMPARE(run(), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts(), QStringList());
        // A second C24/A000002 row is refused, which proves the index now exists.
        QVERIFY(!Sql::execute(db, candidate, {QStringLiteral("KU24BS0003"), QStringLiteral("C24"), QStringLiteral("A000002")}));
    }

    // Another operator's open write on a table keeps a start's retry from building its index: the
    // start waits no longer than a lock wait, names the index as not built this time and goes on
    // to the sign-in, leaving the connection's later waits without limit; the next start builds it.
    void openWriteLeavesTheIndexToTheNextStart_data() { TestDatabase::addBackendColumn(); }
    void openWriteLeavesTheIndexToTheNextStart()
    {
        QFETCH(QString, backend);
        const QSqlDatabase db = prepareHome(backend);
        QVERIFY(db.isOpen());
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CONVO_CERTNO")));
        // The other connection opens a transaction and inserts into CONVO, holding a lock on the
        // table. Wrapping it in an optional lets the test end the hold at a chosen point with
        // reset().
        std::optional<HeldDatabase> other(std::in_place, m_target,
                                          QStringList{QStringLiteral("BEGIN"),
                                                      QStringLiteral("insert into convo (fregno, fdegree, fconvocode) "
                                                                     "values ('R1', 'BSC', 'C24')")});
        QVERIFY(other->isHeld());
        QElapsedTimer started;
        started.start();
        // The start must reach the sign-in even though the index cannot be built while the write
        // is open.
        QCOMPARE(run(), Startup::Outcome::ReadyForSignIn);
        // The holder gives up after a minute: a wait that long is the server's, not the start's.
        QVERIFY2(started.elapsed() < 30000, qPrintable(QString::number(started.elapsed())));
        QCOMPARE(m_dialogs->texts().size(), 1);
        const QString text = m_dialogs->texts().first();
        const QString code = backend == QLatin1String("postgres") ? QStringLiteral("55P03") : QStringLiteral("5");
        // The text must name the index, the table and the native code ("55P03" on PostgreSQL, "5"
        // on SQLite), and must say that the next start tries again.
        QVERIFY2(text.startsWith(QStringLiteral("The database lacks the index CONVO_CERTNO (one certificate number per "
                                                "convocation).\nIt was not built this time: another program was "
                                                "writing to the table CONVO (%1 ")
                                     .arg(code)) &&
                     text.contains(QLatin1String("). The next start tries again.\n\nEvery start tries again")),
                 qPrintable(text));
        QVERIFY(!m_dialogs->programEnded());
        // On PostgreSQL the main connection's lock_timeout must be back at "0" after the start, so
        // later statements wait without limit.
        if (backend == QLatin1String("postgres")) {
            const QSqlDatabase main = QSqlDatabase::database(StartupSteps::mainConnectionName(), false);
            QCOMPARE(Sql::scalar(main, QStringLiteral("SELECT current_setting('lock_timeout')")).value_or(QVariant()),
                     QVariant(QStringLiteral("0")));
        }

        // Ending the hold lets the next start build the index with no message.
        other.reset();
        m_dialogs->clearShown();
        QCOMPARE(run(), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts(), QStringList());
    }

    // An operator's role (not the tables' owner) starts a new version before the owner's: the
    // update stops at the statement the role may not run (never at an index that is there),
    // says that the owner's role must start this version first and that nothing was changed.
    // After the owner's start the operator signs in; an index the operator may not build is
    // named, and the start goes on.
    void operatorStartsANewVersionFirst()
    {
        // Needs a real server, because table ownership and role rights do not exist on SQLite.
        if (qEnvironmentVariableIsEmpty("DQX_TEST_PG"))
            QSKIP("DQX_TEST_PG is not set");
        const QSqlDatabase db = prepareHome(QStringLiteral("postgres"));
        QVERIFY(db.isOpen());
        const DbTarget server = TestDatabase::postgresServer();
        const QString clerk = QStringLiteral("dqx_clerk_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(Sql::execute(db, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk'").arg(clerk)));
        // The guard runs even when a check returns early. It closes the main connection, drops
        // what the role owns, and drops the role, in that order.
        const auto dropRole = qScopeGuard([&] {
            closeConnection(StartupSteps::mainConnectionName());
            Sql::execute(db, QStringLiteral("DROP OWNED BY %1").arg(clerk));
            Sql::execute(db, QStringLiteral("DROP ROLE %1").arg(clerk));
        });
        // The clerk may read every table but write only CONVO and CERTCAN. It is not the tables'
        // owner.
        QVERIFY(Sql::execute(db, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(clerk)));
        QVERIFY(Sql::execute(db, QStringLiteral("GRANT INSERT, UPDATE, DELETE ON convo, certcan TO %1").arg(clerk)));
        // Each start rewrites the settings for the given role and clears the recorded dialogs and
        // ended flag. If the settings cannot be written, the start counts as Ended, so the
        // comparison fails visibly.
        const auto startAs = [&](const QString &role, const QString &password) {
            m_dialogs->clearShown();
            m_dialogs->resetProgramEnded();
            if (!StartupSettings::write(StartupSettings::iniPath(), QStringLiteral("PGSQL"),
                                        QStringLiteral("%1:%2").arg(server.host).arg(server.port), role, password))
                return Startup::Outcome::Ended;
            return run();
        };
        const QString older = QStringLiteral("3.3.4");
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fversion = ?"), {older}));
        const QString owner = QStringLiteral("This version of DQX must be started once under the role that owns "
                                             "the tables before the operators start it. Nothing was changed.");

        // Nothing to build: the version is what the role may not store.
        QCOMPARE(startAs(clerk, QStringLiteral("clerk")), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts().size(), 1);
        QString text = m_dialogs->texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("The database could not be updated at CONTROL.FVERSION: the server "
                                                "role %1 may not run update control set fversion = ? (42501 ")
                                     .arg(clerk)) &&
                     text.endsWith(owner),
                 qPrintable(text));
        // A refused update ends the program with exit code 1, unlike the repaired-database case,
        // which ends with 0.
        QCOMPARE(m_dialogs->exitCode(), 1);

        // The index the version adds is named, not one that is there.
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CERTCAN_CERTNO")));
        QCOMPARE(startAs(clerk, QStringLiteral("clerk")), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts().size(), 1);
        text = m_dialogs->texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("The database could not be updated at CERTCAN_CERTNO: the server role "
                                                "%1 may not run CREATE INDEX IF NOT EXISTS CERTCAN_CERTNO ON CERTCAN "
                                                "(trim(fcertno)) (42501 ")
                                     .arg(clerk)) &&
                     text.contains(QLatin1String("must be owner of table certcan")) && text.endsWith(owner),
                 qPrintable(text));
        QCOMPARE(Sql::scalar(db, QStringLiteral("select fversion from control"))->toString(), older);

        // The owner's start completes the update. After that, the clerk signs in with no message.
        QCOMPARE(startAs(server.user, server.password), Startup::Outcome::Ended);
        QCOMPARE(m_dialogs->texts(), QStringList{kModified});
        QCOMPARE(startAs(clerk, QStringLiteral("clerk")), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts(), QStringList());

        // On a retry, an index the clerk may not build is only reported, with advice to start once
        // as the tables' owner, and the start goes on to sign in.
        QVERIFY(Sql::execute(db, QStringLiteral("drop index CONVO_CERTNO")));
        QCOMPARE(startAs(clerk, QStringLiteral("clerk")), Startup::Outcome::ReadyForSignIn);
        QCOMPARE(m_dialogs->texts().size(), 1);
        text = m_dialogs->texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("The database lacks the index CONVO_CERTNO (one certificate number per "
                                                "convocation).\nThe server role %1 may not create it (42501 ")
                                     .arg(clerk)) &&
                     text.contains(QLatin1String("start DQX once under the role that owns the tables.")),
                 qPrintable(text));
        QVERIFY(!m_dialogs->programEnded());
    }

    // An update that cannot read the catalogue says why, ends, and keeps the old version, so
    // the next start tries again.
    void failedUpdateKeepsTheVersion()
    {
        // Uses the default SQLite TestDatabase with the full schema, with its version set back to
        // "3.0.0" so that an update is due.
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("update control set fversion = ?"), {QStringLiteral("3.0.0")}));
        {
            // A cloned connection is not opened, so the update cannot read the catalogue and must
            // fail.
            QSqlDatabase closed = QSqlDatabase::cloneDatabase(tdb.db(), QStringLiteral("closed"));
            FRMVERSION window(closed);
            window.run();
            // The label still shows the waiting text after the run.
            QCOMPARE(window.Label1()->text(), QStringLiteral("Configuring Database Please wait . . ."));
        }
        // The connection is removed only after the FRMVERSION window and the QSqlDatabase copy
        // have gone out of scope. Otherwise the connection would still be in use.
        QSqlDatabase::removeDatabase(QStringLiteral("closed"));
        QCOMPARE(m_dialogs->texts().size(), 1);
        QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::Exclamation);
        QVERIFY(m_dialogs->programEnded());
        // The stored version stays "3.0.0", so the next start tries the update again.
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("select fversion from control"))->toString(),
                 QStringLiteral("3.0.0"));
    }

    void mapsServerErrors_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("login refused") << true;
        QTest::newRow("server unreachable") << false;
    }
    void mapsServerErrors()
    {
        if (qEnvironmentVariableIsEmpty("DQX_TEST_PG"))
            QSKIP("DQX_TEST_PG is not set");
        QFETCH(bool, wrongPassword);
        const DbTarget server = TestDatabase::postgresServer();
        // Port 1 is used for the unreachable case. Only the wrong-password case uses the real
        // port.
        const int port = wrongPassword ? server.port : 1;
        QVERIFY(StartupSettings::write(StartupSettings::iniPath(), QStringLiteral("PGSQL"),
                                       QStringLiteral("%1:%2").arg(server.host).arg(port), server.user,
                                       wrongPassword ? QStringLiteral("wrong") : server.password));
        m_home->write(QStringLiteral("CONVO.DBS"));
        // Start-up is expected to offer the settings dialog after the connection fails, and Escape
        // closes it so the start ends with the terminated text.
        whenSettingsShown(this, pressEscape);
        QCOMPARE(run(), Startup::Outcome::Ended);
        // Exactly two messages are expected: the connection error, then the terminated text.
        QCOMPARE(m_dialogs->texts().size(), 2);
        if (wrongPassword) {
            // A refused login must show a message mentioning the password, with no icon. An
            // unreachable server gets the connection-string text with an information icon.
            QVERIFY2(m_dialogs->texts().at(0).contains(QLatin1String("password")),
                     qPrintable(m_dialogs->texts().at(0)));
            QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::None);
        } else {
            QCOMPARE(m_dialogs->texts().at(0), QStringLiteral("Change the Connection String"));
            QCOMPARE(m_dialogs->shown().at(0).icon, MsgIcon::Information);
        }
        QCOMPARE(m_dialogs->texts().at(1), kTerminated);
    }

private:
    Startup::Options options() const
    {
        Startup::Options result;
        // No pause, so the tests do not wait where start-up would otherwise pause.
        result.pauseMs = 0;
        // Points start-up at the per-test server database, so that cleanup drops the same
        // database.
        result.postgresDatabase = m_pgDatabase;
        return result;
    }

    // As the program starts: a lost connection is reported and ends it.
    Startup::Outcome run()
    {
        // A fresh Session per call, so no state carries over between starts within one test. The
        // LostConnection object exists only for the duration of this run.
        Session session;
        LostConnection lostConnection(session);
        Startup startup(session, options());
        return startup.run();
    }

    // A data folder with the backend's settings (the test server's role), the marker and a
    // database holding the whole schema, reached through a connection of the test's own.
    QSqlDatabase prepareHome(const QString &backend)
    {
        // SQLite has its own preparation. The rest prepares a server database under the per-test
        // name.
        if (backend == QLatin1String("sqlite"))
            return prepareEmbeddedHome();
        DbTarget target = TestDatabase::postgresServer();
        target.database = m_pgDatabase;
        m_home->write(QStringLiteral("CONVO.DBS"));
        // The settings file, the server database and the schema must all succeed. On failure an
        // invalid handle is returned, and callers check isOpen.
        if (!StartupSettings::write(StartupSettings::iniPath(), QStringLiteral("PGSQL"),
                                    QStringLiteral("%1:%2").arg(target.host).arg(target.port), target.user,
                                    target.password) ||
            !createPostgresDatabase(target))
            return {};
        // Recorded so that a HeldDatabase can later open its own connection to the same database.
        m_target = target;
        const OpenResult opened = openConnection(target, QStringLiteral("prepared"));
        // A failure here only warns. The caller's check on the handle, or its later comparisons,
        // then fail the test.
        if (!opened.ok() || !SchemaUpdater::createFullSchema(opened.db))
            qWarning("could not prepare the server database");
        return opened.db;
    }

    QSqlDatabase prepareEmbeddedHome()
    {
        // The settings name SQLite and the CONVO marker. The database file lies at
        // DATABASE/CONVO.sqlite in the data folder, where start-up looks for it.
        m_home->write(QStringLiteral("Quillora.INI"), "[APATH]\nDBASEPATH=SQLITE\n");
        m_home->write(QStringLiteral("CONVO.DBS"));
        DbTarget target;
        target.sqliteFile = m_home->file(QStringLiteral("DATABASE/CONVO.sqlite"));
        m_target = target;
        const OpenResult opened = openConnection(target, QStringLiteral("prepared"));
        if (!opened.ok() || !SchemaUpdater::createFullSchema(opened.db))
            qWarning("could not prepare the embedded database");
        return opened.db;
    }

    std::unique_ptr<TestDataFolder> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QString m_pgDatabase;
    // Reset by each preparation, so it always points at the database of the current test.
    DbTarget m_target; // the database prepareHome made
    // Only ever increases, so each init() in one process gets a different server database name.
    int m_counter = 0;
};

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
