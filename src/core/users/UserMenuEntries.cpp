#include "UserMenuEntries.h"

#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "core/signin/Rights.h"
#include "core/users/frmpass.h"
#include "core/users/users.h"

void registerUserEntries(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N42"),
                            [](QWidget *parent) { return new frmpass(Session::current(), parent); });
    // The rights decide who reaches the entry; the window itself is for ADMIN alone as well.
    registry.registerWindow(QStringLiteral("N43"), [](QWidget *parent) -> QWidget * {
        if (!Rights::isAdministrator(Session::current().gUserName))
            return nullptr;
        return new users(parent);
    });
}
