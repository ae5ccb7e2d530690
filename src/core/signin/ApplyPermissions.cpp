/*
 * Looks up the signed-in user and ends the program with code 1 when the lookup fails or no row
 * exists. Otherwise the user's permission value is turned into an enabled flag per menu right
 * name, and the flags are applied to the matching menu actions.
 */
#include "ApplyPermissions.h"

#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/MenuTable.h"
#include "core/session/Session.h"
#include "core/signin/Rights.h"
#include "core/signin/UserStore.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"

#include <QAction>

bool ApplyPermissions(MdiMainMenu &mainWindow, const Session &session, UserStore &store)
{
    std::optional<UserRow> user;
    if (!store.findUser(session.gUserName, &user)) {
        MsgBox(Sql::errorMessage(store.error()), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Message"));
        EndProgram(1);
        return false;
    }
    if (!user) {
        MsgBox(QStringLiteral("You have no permissions to use the Software, Contact Admin."), MsgButtons::Ok,
               MsgIcon::Critical);
        EndProgram(1);
        return false;
    }
    const QHash<QString, bool> enabled =
        Rights::enabledEntries(session.gUserName, user->permission, MenuTable::rightsNames());
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
        // Right names without an action in the menu are skipped.
        if (QAction *action = mainWindow.menuAction(it.key()))
            action->setEnabled(it.value());
    }
    // This runs after the rights, so entries for unbuilt windows end up disabled even when a right
    // enabled them.
    mainWindow.disableUnregisteredEntries();
    return true;
}
