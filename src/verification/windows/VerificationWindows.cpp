/*
 * Maps the three menu keys to their windows. Each factory ignores the parent it is given and
 * creates an unparented window.
 */
#include "VerificationWindows.h"

#include "core/mainwindow/WindowRegistry.h"
#include "verification/windows/ACTIVATE.h"
#include "verification/windows/RANKREG.h"
#include "verification/windows/VERIFY.h"

void registerVerificationWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N2E"), [](QWidget *) { return new VERIFY; });
    registry.registerWindow(QStringLiteral("N2B"), [](QWidget *) { return new RANKREG; });
    registry.registerWindow(QStringLiteral("N23"), [](QWidget *) { return new ACTIVATE; });
}
