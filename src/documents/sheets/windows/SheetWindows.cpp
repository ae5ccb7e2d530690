#include "SheetWindows.h"

#include "ADDENV.h"
#include "core/mainwindow/WindowRegistry.h"

void registerSheetWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N34"), [](QWidget *) { return new ADDENV; });
}
