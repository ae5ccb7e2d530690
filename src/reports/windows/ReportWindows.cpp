#include "ReportWindows.h"

#include "STUDLIST.h"
#include "core/mainwindow/WindowRegistry.h"

void registerReportWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N31"), [](QWidget *) { return new STUDLIST; });
}
