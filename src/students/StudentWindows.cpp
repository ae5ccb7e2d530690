/*
 * Registers four student-record windows with the window registry, each under its own key. Each
 * factory lambda builds a fresh window on request, and only STUDSEARCH and AUTOCORRECT receive the
 * parent widget passed in.
 */
#include "StudentWindows.h"

#include "core/mainwindow/WindowRegistry.h"
#include "students/AUTOCORRECT.h"
#include "students/STUDENT.h"
#include "students/STUDSEARCH.h"
#include "students/UPDKANNAME.h"

void registerStudentWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N22"), [](QWidget *) { return new STUDENT; });
    registry.registerWindow(QStringLiteral("N27"), [](QWidget *parent) { return new STUDSEARCH(parent); });
    registry.registerWindow(QStringLiteral("N2A"), [](QWidget *) { return new UPDKANNAME; });
    registry.registerWindow(QStringLiteral("N44"), [](QWidget *parent) { return new AUTOCORRECT(parent); });
}
