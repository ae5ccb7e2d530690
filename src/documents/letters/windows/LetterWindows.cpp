/*
 * Registers key N38 to open a new covering-letter window, ignoring the given parent.
 */
#include "LetterWindows.h"

#include "COVLETT.h"
#include "core/mainwindow/WindowRegistry.h"

void registerLetterWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N38"), [](QWidget *) { return new COVLETT; });
}
