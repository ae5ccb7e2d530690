#include "MasterWindows.h"

#include "COLLEGE.h"
#include "MASUNIV.h"
#include "core/mainwindow/WindowRegistry.h"

void registerMasterWindows(WindowRegistry &registry, Session &)
{
    registry.registerWindow(QStringLiteral("N12"), [](QWidget *parent) { return new COLLEGE(parent); });
    registry.registerWindow(QStringLiteral("N15"), [](QWidget *parent) { return new MASUNIV(parent); });
}
