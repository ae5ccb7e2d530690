/*
 * Runs the user backup under a wait cursor. It writes the day's backup of the working database and
 * removes the candidates without a convocation only when a backup file came back. It then shows
 * one of three messages: the failure, success with a clean-up error, or success with the count.
 */
#include "UserBackup.h"

#include "DatabaseBackup.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QCursor>
#include <QGuiApplication>

void runUserBackup(Session &session, const QDate &day)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString databaseName = session.gDatabaseName.isEmpty() ? QStringLiteral("CONVO") : session.gDatabaseName;
    DatabaseBackup backup(session.gConn, databaseName);
    QString error;
    const std::optional<QString> file = backup.write(day, &error);
    std::optional<int> removed;
    QString cleanUpError;
    if (file)
        removed = backup.removeRowsWithoutConvocation(&cleanUpError);
    // The cursor is restored before any message box, whichever outcome follows.
    QGuiApplication::restoreOverrideCursor();

    if (!file) {
        MsgBox(QStringLiteral("The backup could not be taken: %1").arg(error), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const QString done = QStringLiteral("Backup Taken Successfully");
    // A failed clean-up still counts as a taken backup, so the message keeps the success line and
    // adds the cause.
    if (!removed) {
        MsgBox(done + QStringLiteral("\n\nThe candidates without a convocation could not be removed: %1").arg(cleanUpError),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    MsgBox(*removed == 0 ? done
                         : done + QStringLiteral("\n\nCandidates without a convocation removed: %1").arg(*removed),
           MsgButtons::Ok, MsgIcon::Information);
}
