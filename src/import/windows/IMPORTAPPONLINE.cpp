/*
 * The window for downloading paid applications: its Import button opens the online connection,
 * runs PaidDownload with the window's status text and progress bar as listener, and shows one
 * message for the outcome.
 */
#include "IMPORTAPPONLINE.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "import/data/PaidDownload.h"
#include "import/windows/OpenOnlineDb.h"
#include "platform/dialogs/MsgBox.h"

#include <QProgressBar>

IMPORTAPPONLINE::IMPORTAPPONLINE(QWidget *parent) : RunForm(parent)
{
    setObjectName(QStringLiteral("IMPORTAPPONLINE"));
    setWindowTitle(QStringLiteral("Import Application Data from Online . . ."));
    addProgressBar(0, 0);
    addButton(1, QStringLiteral("&Import"), 1, 0);
    resize(420, 170);
    ApplyAppearance(this);
}

void IMPORTAPPONLINE::cmd_Click(int index)
{
    // Only button 1, Import, does anything.
    if (index != 1)
        return;
    std::optional<PaidDownload::Result> result;
    // result stays empty when the online database does not open, and then no further message is
    // shown.
    runOnce([this, &result] {
        Session &s = session();
        if (!OpenOnlineDb(s))
            return;
        PaidDownload::Listener listener;
        listener.status = [this](const QString &text) { showStatus(text); };
        listener.percent = [this](int value) {
            // The progress bar is made visible at the first percentage reported.
            PB()->setVisible(true);
            showPercent(value);
        };
        result = PaidDownload::run(s.gConn, s.gOnlineConn, listener);
    });
    if (!result)
        return;
    switch (result->outcome) {
    case PaidDownload::Result::Outcome::NothingToImport:
        MsgBox(QStringLiteral("No Records found to import"), MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    case PaidDownload::Result::Outcome::Failed:
        MsgBox(result->error, MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    case PaidDownload::Result::Outcome::Done:
        MsgBox(PaidDownload::closingMessage(*result), MsgButtons::Ok, MsgIcon::Information);
        break;
    }
}
