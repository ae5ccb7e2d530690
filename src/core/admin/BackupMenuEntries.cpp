/*
 * Binds two main-window menu keys to the session: N47 runs the user backup at once, and N45 builds
 * a restore window under the given parent.
 */
#include "BackupMenuEntries.h"

#include "RESTOREDB.h"
#include "UserBackup.h"
#include "core/mainwindow/WindowRegistry.h"

void registerBackupEntries(WindowRegistry &registry, Session &session)
{
    registry.registerAction(QStringLiteral("N47"), [&session] { runUserBackup(session); });
    registry.registerWindow(QStringLiteral("N45"), [&session](QWidget *parent) { return new RESTOREDB(session, parent); });
}
