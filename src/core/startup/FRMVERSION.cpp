/*
 * Shows a small application-modal window while the schema is brought up to date, and drives the
 * upgrade in a fixed order. First it runs the schema update, then grants formerly open menu
 * entries when upgrading from an old enough version, then stores the program's version, reports
 * indexes still missing and ends the program. A failing step goes through fail, which shows
 * failureText's message and ends the program with 1 before any later step runs, so the stored
 * version stays as it was.
 */
#include "FRMVERSION.h"

#include "IndexReport.h"
#include "ProgramVersion.h"

#include "core/signin/UserStore.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
// The first version whose rights string covers every menu entry.
QString firstVersionWithAllEntriesUnderRights()
{
    return QStringLiteral("3.3.4");
}
} // namespace

// Qt::CustomizeWindowHint with no title-bar hints added turns off the default title-bar hints of
// the window.
FRMVERSION::FRMVERSION(const QSqlDatabase &db, const QString &storedVersion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_db(db), m_storedVersion(storedVersion)
{
    setObjectName(QStringLiteral("FRMVERSION"));
    setWindowTitle(QString());
    setWindowModality(Qt::ApplicationModal);
    m_label1 = new QLabel(QStringLiteral("Configuring Database Please wait . . ."), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(m_label1);
    adjustSize();
    // Centres on the primary screen when there is one: a 300x80 window on a 1920x1080 screen at
    // 0,0 goes to 960-150 = 810 and 540-40 = 500.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    }
}

SchemaUpdateResult FRMVERSION::UPD_VERSION()
{
    QCoreApplication::processEvents(); // paint the window before the work starts
    const SchemaUpdateResult result = SchemaUpdater::update(m_db);
    // Items the updater passed over only reach the debug log; they never count as a failure.
    for (const QString &skipped : result.passedOver)
        qWarning().noquote() << "Schema update passed over" << skipped;
    return result;
}

void FRMVERSION::run()
{
    show();
    const SchemaUpdateResult result = UPD_VERSION();
    if (result.failed)
        return fail({result.failedAt, result.failedStatement, result.error}, result);
    // Entries earlier versions left open for every user are granted once, with the upgrade
    // from such a version; later upgrades keep what the administrator has taken away since.
    if (!m_storedVersion.isEmpty() && compareVersions(m_storedVersion, firstVersionWithAllEntriesUnderRights()) < 0) {
        UserStore users(m_db);
        if (!users.grantFormerlyOpenEntries())
            return fail({QStringLiteral("MASUSER.FPERMISSION"), QString(), users.error()}, result);
    }
    QSqlError error;
    // The version is stored only after the update and the grant have succeeded, so an earlier
    // failure makes the next start repeat the whole run.
    if (!SchemaUpdater::storeVersion(m_db, ProgramVersion::text(), &error))
        return fail({QStringLiteral("CONTROL.FVERSION"), SchemaUpdater::storeVersionStatement(), error}, result);
    // An index the stored rows keep out is named now, and at every start until it is built.
    const QString missing = IndexReport::text(m_db, result);
    // The index box comes before the success message and does not stop the run.
    if (!missing.isEmpty())
        MsgBox(missing, MsgButtons::Ok, MsgIcon::Exclamation);
    MsgBox(QStringLiteral("Database modified successfully. Restart the Application"), MsgButtons::Ok,
           MsgIcon::Information);
    EndProgram(0);
    close();
}

void FRMVERSION::fail(const Refused &refused, const SchemaUpdateResult &done)
{
    MsgBox(failureText(m_db, refused, done), MsgButtons::Ok, MsgIcon::Exclamation);
    EndProgram(1);
    close();
}

QString FRMVERSION::failureText(const QSqlDatabase &db, const Refused &refused, const SchemaUpdateResult &done)
{
    const QString cause = Sql::errorMessage(refused.error, QStringLiteral(" "));
    // Only a refusal of the role gets the longer advice; any other error yields the one-line form
    // naming the place and the cause.
    if (!SchemaUpdater::isRoleRefusal(refused.error))
        return QStringLiteral("The database could not be updated at %1: %2").arg(refused.where, cause);
    // An operator's role started the new version before the owner's did.
    const QString statement = refused.statement.isEmpty() ? QStringLiteral("change it")
                                                           : QStringLiteral("run %1").arg(refused.statement);
    QString text = QStringLiteral("The database could not be updated at %1: the server role %2 may not %3 (%4).\n\n"
                                  "This version of DQX must be started once under the role that owns the tables "
                                  "before the operators start it.")
                       .arg(refused.where, db.userName(), statement, cause);
    // The partial run's change lists are concatenated in the order created, added, altered,
    // indexed and joined with commas.
    if (done.changedAnything())
        text += QStringLiteral(" Changed before the refusal: %1; the owner's start does the rest.")
                    .arg((done.created + done.added + done.altered + done.indexed).join(QStringLiteral(", ")));
    else
        text += QStringLiteral(" Nothing was changed.");
    return text;
}
