/*
 * Runs the program's start as one sequence: it shows a splash, reads the settings file, opens the
 * main connection, checks the stored schema version, retries missing indexes and loads the CONTROL
 * row into the session. A step that cannot go on returns through showSettings, end or closed, and
 * each of these closes the splash and reports Ended. Only reaching the last line gives
 * ReadyForSignIn. Session fields are filled as the steps go, so later steps rely on earlier
 * assignments: gDbType feeds a message, and gConn is used by the version check.
 */
#include "Startup.h"

#include "DbPathaccess.h"
#include "FRMVERSION.h"
#include "FrmFlash.h"
#include "IndexReport.h"
#include "SchemaUpdater.h"
#include "StartupSettings.h"
#include "StartupSteps.h"

#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"
#include "platform/files/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

Startup::Startup(Session &session) : Startup(session, Options())
{
}

Startup::Startup(Session &session, Options options) : m_session(session), m_options(std::move(options))
{
}

Startup::~Startup()
{
    // The splash deletes itself when closed, so the QPointer is null then and this delete does
    // nothing; it only frees a splash that was never closed.
    delete m_splash.data();
}

FrmFlash *Startup::splash() const
{
    return m_splash;
}

QString Startup::mainWindowCaption() const
{
    // gCompany is only replaced by loadControl when the institution names map the unit code;
    // otherwise it keeps what the session held.
    return QStringLiteral("Orvane, ") + m_session.gCompany;
}

Startup::Outcome Startup::end(int exitCode)
{
    // The program is asked to end with the given code first, then closed() shuts the splash, so
    // every exit reports Ended.
    EndProgram(exitCode);
    return closed();
}

Startup::Outcome Startup::closed()
{
    // The splash may already be gone, because closing it deletes it and clears the QPointer.
    if (m_splash)
        m_splash->close();
    return Outcome::Ended;
}

Startup::Outcome Startup::showSettings()
{
    DbPathaccess dialog(m_session, m_splash);
    dialog.exec();
    // The settings dialog is parented to the splash, which run() creates before any path can reach
    // here.
    return closed(); // every way out of the dialog has ended the program
}

Startup::Outcome Startup::run()
{
    using StartupSteps::ConnectStatus;
    using StartupSteps::VersionStatus;

    m_splash = new FrmFlash;
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    m_splash->show();
    // Lets the splash paint before the blocking file and database work that follows.
    QCoreApplication::processEvents();

    m_session.gIniFile = StartupSettings::iniPath();
    // Without a settings file there is nothing to connect with, so the settings dialog is the only
    // way on.
    if (!QFileInfo::exists(m_session.gIniFile))
        return showSettings();
    // A failure here only warns; the start goes on with the file as it is.
    if (!StartupSettings::restrictToOwner(m_session.gIniFile))
        MsgBox(QStringLiteral("The settings file %1 holds the database password and other users of this computer "
                              "may read it: its mode could not be set to 0600 (read and write by its owner only).")
                   .arg(QDir::toNativeSeparators(m_session.gIniFile)),
               MsgButtons::Ok, MsgIcon::Exclamation);
    const StartupSettings::Values settings = StartupSettings::read(m_session.gIniFile);
    m_session.gIniDbPath = settings.dbPath;
    m_session.gIniServer = settings.server;
    m_session.gIniUser = settings.user;
    m_session.gIniPassword = settings.password;
    // An empty DBASEPATH: Yes opens the settings dialog, No ends with exit code 0, which is not
    // treated as an error.
    if (settings.dbPath.isEmpty()) {
        if (MsgBox(QStringLiteral("Database type not specified. Define database type?"), MsgButtons::YesNo,
                   MsgIcon::Question, QStringLiteral("Rivorar")) == MsgAnswer::Yes)
            return showSettings();
        return end(0);
    }
    // A local event loop keeps the splash responsive during the pause; zero or a negative value
    // skips it (the default is 1000 ms).
    if (m_options.pauseMs > 0) {
        QEventLoop pause;
        QTimer::singleShot(m_options.pauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // This is stored before the connection is tried, because the UnknownType message reads
    // gDbType.
    m_session.gDbType = settings.dbPath.trimmed();
    // read() already turns a missing code into "9999", so only a present but malformed one, such
    // as "AB12", stops here.
    if (!StartupSettings::isValidUnitCode(settings.unitCode)) {
        MsgBox(QStringLiteral("The institution code UNITCODE=%1 in Quillora.INI must be three letters or digits")
                   .arg(settings.unitCode),
               MsgButtons::Ok, MsgIcon::Critical);
        return end(1);
    }

    const QString shared = StartupSettings::sharedFolder(m_session.gIniFile);
    QString why;
    // An empty SHAREDFOLDER sets no shared root; setSharedRoot fills why with the reason shown in
    // the message.
    if (!shared.isEmpty() && !DataFolder::setSharedRoot(shared, &why)) {
        MsgBox(QStringLiteral("The shared folder %1 (SHAREDFOLDER in Quillora.INI) %2: DQX ends now.")
                   .arg(QDir::toNativeSeparators(shared), why),
               MsgButtons::Ok, MsgIcon::Critical);
        return end(1);
    }
    // The font warning and the certificate runs name these folders: they are there to be filled.
    for (const QString &folder : {QStringLiteral("fonts"), QStringLiteral("config")})
        DataFolder::ensureFolder(folder);

    StartupSteps::ConnectResult connection =
        StartupSteps::connectMain(settings, StartupSteps::ConnectOptions{m_options.postgresDatabase});
    // Statuses the settings dialog can fix (unknown type, refused login, unreachable server)
    // reopen it; the others end with exit code 1.
    switch (connection.status) {
    case ConnectStatus::Ok:
        break;
    case ConnectStatus::UnknownType:
        MsgBox(
            QStringLiteral("The database type %1 cannot be used here: choose SQLITE or PGSQL").arg(m_session.gDbType),
            MsgButtons::Ok, MsgIcon::Information);
        return showSettings();
    case ConnectStatus::NoDatabaseName:
        MsgBox(QStringLiteral("DB name not specified!!"), MsgButtons::Ok, MsgIcon::Critical);
        return end(1);
    case ConnectStatus::LoginRefused:
        MsgBox(Sql::errorMessage(connection.error));
        return showSettings();
    case ConnectStatus::Unreachable:
        MsgBox(QStringLiteral("Change the Connection String"), MsgButtons::Ok, MsgIcon::Information);
        return showSettings();
    case ConnectStatus::Failed:
        MsgBox(Sql::errorMessage(connection.error));
        return end(1);
    }
    // The connection reaches the session only after an Ok status.
    m_session.gConn = connection.db;
    m_session.gDatabaseName = connection.databaseName;

    const StartupSteps::VersionResult version = StartupSteps::checkVersion(m_session.gConn, settings.unitCode);
    switch (version.status) {
    case VersionStatus::Same:
        break;
    // An older stored version hands over to the version form, and the start ends after it runs;
    // the braces scope the form to this case.
    case VersionStatus::Older: {
        FRMVERSION updater(m_session.gConn, version.stored, m_splash);
        updater.run();
        return closed();
    }
    case VersionStatus::Newer:
        MsgBox(QStringLiteral("Version Mismatch, Install latest exe or call Quenmar"), MsgButtons::Ok,
               MsgIcon::Critical);
        return end(1);
    case VersionStatus::Failed:
        MsgBox(Sql::errorMessage(version.error));
        return end(1);
    }

    // Indexes an earlier start could not build are tried again (nothing is run when all are
    // there); one still missing is named, and the start goes on.
    const SchemaUpdateResult indexes = SchemaUpdater::createMissingIndexes(m_session.gConn);
    // When ProgramEndingAfterFault() reports true, the start stops here and only closes the
    // splash, showing no further message.
    if (ProgramEndingAfterFault())
        return closed();
    // The report is empty when no index is left to name, and then no box is shown.
    const QString missing = IndexReport::text(m_session.gConn, indexes);
    if (!missing.isEmpty())
        MsgBox(missing, MsgButtons::Ok, MsgIcon::Exclamation);

    QSqlError error;
    // loadControl succeeds on an empty CONTROL table too, leaving the session fields unchanged.
    if (!StartupSteps::loadControl(m_session.gConn, m_session, StartupSettings::institutionNames(m_session.gIniFile),
                                   &error)) {
        MsgBox(Sql::errorMessage(error));
        return end(1);
    }
    // The splash stays open on success; the sign-in closes it.
    m_splash->showInstitution(m_session.gCompany);
    return Outcome::ReadyForSignIn;
}
