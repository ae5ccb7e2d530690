#include "ImportWindows.h"

#include "core/mainwindow/WindowRegistry.h"
#include "import/windows/IMPORTDATA.h"
#include "import/windows/IMPORTDATADIR.h"
#include "import/windows/IMPORTDATA_AUTO.h"

void registerImportWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N21"), [](QWidget *) { return new IMPORTDATADIR; });
    registry.registerWindow(QStringLiteral("N28"), [](QWidget *) { return new IMPORTDATA; });
    registry.registerWindow(QStringLiteral("N2C"), [](QWidget *) { return new IMPORTDATA_AUTO; });
}
