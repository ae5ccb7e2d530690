/*
 * Registers the four import windows under their menu keys, each created without a parent, and
 * installs the online upload for the folder import.
 */
#include "ImportWindows.h"

#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "import/data/OnlineStudentUpload.h"
#include "import/windows/IMPORTAPPONLINE.h"
#include "import/windows/IMPORTDATA.h"
#include "import/windows/IMPORTDATADIR.h"
#include "import/windows/IMPORTDATA_AUTO.h"

void registerImportWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("N21"), [](QWidget *) { return new IMPORTDATADIR; });
    registry.registerWindow(QStringLiteral("N28"), [](QWidget *) { return new IMPORTDATA; });
    registry.registerWindow(QStringLiteral("N2C"), [](QWidget *) { return new IMPORTDATA_AUTO; });
    registry.registerWindow(QStringLiteral("N2D"), [](QWidget *) { return new IMPORTAPPONLINE; });
    installOnlineUpload();
}

void installOnlineUpload()
{
    IMPORTDATADIR::setUploadFactory([](IMPORTDATADIR *window) -> std::unique_ptr<StudentUpload> {
        // The callback may run after the window is gone; through the QPointer it calls setWorkFile
        // only while the window still exists.
        QPointer<IMPORTDATADIR> guarded(window);
        return std::make_unique<OnlineStudentUpload>(window->session(), [guarded](const QString &path) {
            if (guarded)
                guarded->setWorkFile(path);
        });
    });
}
