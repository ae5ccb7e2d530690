/*
 * Adds two window factories to the registry, each under its own key, both ignoring the parent
 * widget passed to them.
 */
#include "SheetWindows.h"

#include "ADDENV.h"
#include "PHOTOPASTE.h"
#include "core/mainwindow/WindowRegistry.h"

void registerSheetWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N34"), [](QWidget *) { return new ADDENV; });
    registry.registerWindow(QStringLiteral("N37"), [](QWidget *) { return new PHOTOPASTE; });
}
