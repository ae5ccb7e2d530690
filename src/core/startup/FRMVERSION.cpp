#include "FRMVERSION.h"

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
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    }
}

SchemaUpdateResult FRMVERSION::UPD_VERSION()
{
    QCoreApplication::processEvents(); // paint the window before the work starts
    const SchemaUpdateResult result = SchemaUpdater::update(m_db);
    for (const QString &skipped : result.passedOver)
        qWarning().noquote() << "Schema update passed over" << skipped;
    return result;
}

void FRMVERSION::run()
{
    show();
    const SchemaUpdateResult result = UPD_VERSION();
    if (result.failed) {
        MsgBox(QStringLiteral("The database could not be updated at %1: %2")
                   .arg(result.failedAt, Sql::errorMessage(result.error, QStringLiteral(" "))),
               MsgButtons::Ok, MsgIcon::Exclamation);
        EndProgram(1);
        close();
        return;
    }
    // Entries earlier versions left open for every user are granted once, with the upgrade
    // from such a version; later upgrades keep what the administrator has taken away since.
    if (!m_storedVersion.isEmpty() && compareVersions(m_storedVersion, firstVersionWithAllEntriesUnderRights()) < 0) {
        UserStore users(m_db);
        if (!users.grantFormerlyOpenEntries())
            return fail(users.error());
    }
    QSqlError error;
    if (!SchemaUpdater::storeVersion(m_db, ProgramVersion::text(), &error))
        return fail(error);
    MsgBox(QStringLiteral("Database modified successfully. Restart the Application"), MsgButtons::Ok,
           MsgIcon::Information);
    EndProgram(0);
    close();
}

void FRMVERSION::fail(const QSqlError &error)
{
    MsgBox(Sql::errorMessage(error, QStringLiteral(" ")), MsgButtons::Ok, MsgIcon::Exclamation);
    EndProgram(1);
    close();
}
