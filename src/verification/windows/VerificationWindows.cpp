#include "VerificationWindows.h"

#include "core/mainwindow/WindowRegistry.h"
#include "verification/windows/RANKREG.h"
#include "verification/windows/VERIFY.h"

void registerVerificationWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N2E"), [](QWidget *) { return new VERIFY; });
    registry.registerWindow(QStringLiteral("N2B"), [](QWidget *) { return new RANKREG; });
}
