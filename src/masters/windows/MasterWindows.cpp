/*
 * Registers the five master data windows under the menu codes N11 to N15. Each registered factory
 * is a lambda that constructs its window under the parent widget it is given, and the registry
 * decides when to call it.
 */
#include "MasterWindows.h"

#include "COLLEGE.h"
#include "DEGREE.h"
#include "MASCLASS.h"
#include "MASCONVOKAN.h"
#include "MASUNIV.h"
#include "core/mainwindow/WindowRegistry.h"

void registerMasterWindows(WindowRegistry &registry, Session &)
{
    registry.registerWindow(QStringLiteral("N11"), [](QWidget *parent) { return new DEGREE(parent); });
    registry.registerWindow(QStringLiteral("N12"), [](QWidget *parent) { return new COLLEGE(parent); });
    registry.registerWindow(QStringLiteral("N13"), [](QWidget *parent) { return new MASCLASS(parent); });
    // The menu table opens the convocation window only when signed in to "ADMN".
    registry.registerWindow(QStringLiteral("N14"), [](QWidget *parent) { return new MASCONVOKAN(parent); });
    registry.registerWindow(QStringLiteral("N15"), [](QWidget *parent) { return new MASUNIV(parent); });
}
