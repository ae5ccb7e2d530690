/*
 * Registers the three cancellation windows under their menu codes; each factory ignores its parent
 * argument and creates a window with no parent.
 */
#include "CancellationWindows.h"

#include "cancellation/windows/CERTCAN.h"
#include "cancellation/windows/CERTCANRANGE.h"
#include "cancellation/windows/RECCERT.h"
#include "core/mainwindow/WindowRegistry.h"

void registerCancellationWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N25"), [](QWidget *) { return new CERTCAN; });
    registry.registerWindow(QStringLiteral("N29"), [](QWidget *) { return new CERTCANRANGE; });
    registry.registerWindow(QStringLiteral("N26"), [](QWidget *) { return new RECCERT; });
}
