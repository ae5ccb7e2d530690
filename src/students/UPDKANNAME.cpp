/*
 * Window that starts the Kannada name run and reports its result. The constructor lays out one
 * button, a progress bar and one check box. The Upload button leads to Upload_Data, which takes
 * the run's mode from the check box and shows a message for the outcome.
 */
#include "UPDKANNAME.h"

#include "core/admin/ApplyAppearance.h"

#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "students/KannadaNameRun.h"

#include <QCheckBox>
#include <QProgressBar>

UPDKANNAME::UPDKANNAME(QWidget *parent) : RunForm(parent)
{
    setObjectName(QStringLiteral("UPDKANNAME"));
    setWindowTitle(QStringLiteral("Update Kannada Names . . ."));
    addButton(1, QStringLiteral("&Upload"), 0, 0);
    addProgressBar(0, 1);
    addCheckBox(0, QStringLiteral("&Update Library"), 1, 0);
    resize(520, 180);
    ApplyAppearance(this);
}

void UPDKANNAME::cmd_Click(int index)
{
    // Only button 1 (Upload) does anything; any other index is ignored.
    if (index == 1)
        Upload_Data();
}

void UPDKANNAME::Upload_Data()
{
    runOnce([this] {
        const KannadaNameRun::Mode mode =
            chk(0)->isChecked() ? KannadaNameRun::Mode::Build : KannadaNameRun::Mode::Fill;
        KannadaNameRun::Listener listener{[this](const QString &text) { showStatus(text); },
                                          [this](int percent) { showPercent(percent); }};
        const KannadaNameRun::Result result = KannadaNameRun::run(session().gConn, mode, listener);
        switch (result.outcome) {
        case KannadaNameRun::Result::Outcome::NothingToDo:
            MsgBox(QStringLiteral("No Names available for Updation"), MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        case KannadaNameRun::Result::Outcome::Failed:
            MsgBox(KannadaNameRun::errorMessage(result.error), MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        case KannadaNameRun::Result::Outcome::Done:
            MsgBox(KannadaNameRun::closingMessage(result), MsgButtons::Ok, MsgIcon::Information);
            // Only a finished run clears the bar and the status line. After "nothing to do" or a
            // failure, both keep their last values on screen.
            PB()->setValue(0);
            showStatus(QString());
            break;
        }
    });
}
