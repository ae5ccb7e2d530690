/*
 * Runs the start-up sign-in. It first checks that MASUSER can be counted, lets FirstAdminDialog
 * create a user when the table is empty, then runs FrmSignUp modally. The main window's session
 * panels are shown only after that form is accepted.
 */
#include "SignIn.h"

#include "core/mainwindow/MdiMainMenu.h"
#include "core/session/Session.h"
#include "core/signin/FirstAdminDialog.h"
#include "core/signin/FrmSignUp.h"
#include "core/signin/UserStore.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"

bool SignIn(Session &session, MdiMainMenu &mainWindow, const std::function<void()> &signedIn)
{
    UserStore store(session.gConn);
    const std::optional<bool> empty = store.isEmpty();
    // A failed count shows the database error and calls EndProgram(1), then still returns false.
    if (!empty) {
        MsgBox(Sql::errorMessage(store.error()), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Message"));
        EndProgram(1);
        return false;
    }
    if (*empty) {
        FirstAdminDialog first(store);
        if (first.exec() != QDialog::Accepted)
            return false;
    }
    FrmSignUp form(session, store, &mainWindow);
    // The form is the connection's context, so the callback is disconnected when the form goes
    // away at the end of this function.
    if (signedIn)
        QObject::connect(&form, &FrmSignUp::signedIn, &form, signedIn);
    if (form.exec() != QDialog::Accepted)
        return false;
    mainWindow.showSessionPanels();
    return true;
}
