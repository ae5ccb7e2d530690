/*
 * Maps each register window's menu key to a factory the registry can call. The parent pointer
 * passed in is ignored, and every window is created without one.
 */
#include "ReportWindows.h"

#include "CERTCANLIST.h"
#include "CERTDATELIST.h"
#include "MISMATCHLIST.h"
#include "ONLINELIST.h"
#include "STUDACTLIST.h"
#include "STUDLIST.h"
#include "core/mainwindow/WindowRegistry.h"

void registerReportWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N31"), [](QWidget *) { return new STUDLIST; });
    registry.registerWindow(QStringLiteral("N32"), [](QWidget *) { return new STUDACTLIST; });
    registry.registerWindow(QStringLiteral("N33"), [](QWidget *) { return new CERTDATELIST; });
    registry.registerWindow(QStringLiteral("N35"), [](QWidget *) { return new CERTCANLIST; });
    registry.registerWindow(QStringLiteral("N36"), [](QWidget *) { return new MISMATCHLIST; });
    registry.registerWindow(QStringLiteral("N39"), [](QWidget *) { return new ONLINELIST; });
}
