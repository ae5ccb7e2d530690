#include "cancellation/windows/CancellationWindows.h"
#include "certificates/institution/Institution003Certificate.h"
#include "certificates/institution/VrdaCertificate.h"
#include "certificates/older/DataReportCertificate.h"
#include "certificates/awards/AwardCertificateRun.h"
#include "certificates/older/OlderCertificate.h"
#include "certificates/awards/DoctoralCertificate.h"
#include "certificates/printing/standard/StandardCertificate.h"
#include "certificates/printing/windows/CERTPRINT.h"
#include "core/admin/AdminMenuEntries.h"
#include "core/admin/BackupMenuEntries.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "core/signin/SignIn.h"
#include "core/startup/FrmFlash.h"
#include "core/startup/LostConnection.h"
#include "core/startup/Startup.h"
#include "core/users/UserMenuEntries.h"
#include "depository/NADEXP.h"
#include "documents/letters/windows/LetterWindows.h"
#include "documents/sheets/windows/SheetWindows.h"
#include "import/windows/ImportWindows.h"
#include "masters/windows/MasterWindows.h"
#include "platform/files/DataFolder.h"
#include "platform/kannada/FontSubstitutes.h"
#include "platform/kannada/KannadaFontCheck.h"
#include "reports/windows/ReportWindows.h"
#include "students/StudentWindows.h"
#include "verification/windows/VerificationWindows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// The windows the menu entries open. Each subsystem's window library adds its entries here
// (registry.registerWindow("N11", factory)); an entry without one stays disabled.
void registerWindows(WindowRegistry &registry, Session &session)
{
    registerBackupEntries(registry, session);
    registerStudentWindows(registry);
    registerImportWindows(registry);
    registerAdminEntries(registry);
    registerUserEntries(registry);
    registerMasterWindows(registry, session);
    registerReportWindows(registry);
    registerVerificationWindows(registry);
    registerCancellationWindows(registry);
    registerSheetWindows(registry);
    registerLetterWindows(registry);
    // One printing window, in printing mode (N24) or for the depository's PDF files (N2F).
    for (const char *entry : {"N24", "N2F"})
        registry.registerWindow(QLatin1String(entry), [](QWidget *) { return new CERTPRINT; });
    registry.registerWindow(QStringLiteral("N3A"), [](QWidget *) { return new NADEXP; });
    // The certificate layouts the printing window's choice of layout can run.
    StandardCertificate::registerLayout();
    Institution003Certificate::registerLayout();
    VrdaCertificate::registerLayouts();
    DataReportCertificate::registerRun();
    AwardCertificateRun::registerRuns();
    OlderCertificate::registerLayout();
    DoctoralCertificate::registerLayout();
}

} // namespace

int main(int argc, char *argv[])
{
    // Before the application: every font resolved later sees the Windows font names' substitutes.
    FontSubstitutes::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DQX"));
    DataFolder::setRoot(DataFolder::resolve(QApplication::arguments()));

    Session session;
    Session::setCurrent(&session);
    // From here on a lost database connection is reported once and ends the program.
    LostConnection lostConnection(session);

    Startup startup(session);
    if (startup.run() == Startup::Outcome::Ended)
        return 0;
    // Only once the database is there: a first start ends in its settings dialog and restart
    // messages, which need no Kannada font and should not be preceded by a warning about it.
    loadKannadaFontsAtStart();

    // Setting the caption loads the main window; it is shown after the sign-in.
    MdiMainMenu mainWindow(session);
    mainWindow.setWindowTitle(startup.mainWindowCaption());
    registerWindows(mainWindow.registry(), session);

    if (FrmFlash *splash = startup.splash()) {
        splash->CmdOk()->setVisible(true);
        splash->cmdSysInfo()->setVisible(true);
        splash->labelwait()->hide();
    }
    const bool signedIn = SignIn(session, mainWindow, [&startup] {
        if (FrmFlash *splash = startup.splash())
            splash->close();
    });
    if (!signedIn)
        return 0;
    return QApplication::exec();
}
