/*
 * Registers two admin windows under their menu keys; the settings window also gets the current
 * session, the control editor only its parent.
 */
#include "AdminMenuEntries.h"

#include "CONTROLE.h"
#include "SETTINGS.h"
#include "core/session/Session.h"
#include "core/mainwindow/WindowRegistry.h"

void registerAdminEntries(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N41"), [](QWidget *parent) { return new CONTROLE(parent); });
    registry.registerWindow(QStringLiteral("N49"),
                            [](QWidget *parent) { return new SETTINGS(Session::current(), parent); });
}
