/*
 * Builds the autonomous filewise import window on PathRunForm: three code boxes for university,
 * degree and college, the path box with its "..." picker, and "&Upload". PathRunForm checks the
 * path before it calls Upload_Data. Upload_Data also needs all three codes, then runs
 * AutonomousImport once with the session's connection, convocation code and user name, and passes
 * the import's status text to the window.
 */
#include "IMPORTDATA_AUTO.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "import/data/AutonomousImport.h"
#include "platform/dialogs/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

IMPORTDATA_AUTO::IMPORTDATA_AUTO(QWidget *parent) : PathRunForm(QStringLiteral("*.csv"), parent)
{
    setObjectName(QStringLiteral("IMPORTDATA_AUTO"));
    setWindowTitle(QStringLiteral("Import Data Filewise. . ."));
    addTextBox(3, QStringLiteral("Univ. code"), QStringLiteral("Unversity code"), 0, 0, 3);
    addTextBox(1, QStringLiteral("Degree Code"), QStringLiteral("Degree code"), 1, 0, 4);
    addTextBox(2, QStringLiteral("College code"), QStringLiteral("College code"), 1, 2, 4);
    addTextBox(0, QStringLiteral("File Path"), QStringLiteral("Select / Enter File Path"), 2, 0);
    addButton(0, QStringLiteral("..."), 2, 4);
    addButton(1, QStringLiteral("&Upload"), 3, 4);
    // Tab goes university, degree, college, path and then the two buttons, whatever order the
    // boxes were added in.
    setTabOrder(text(3), text(1));
    setTabOrder(text(1), text(2));
    setTabOrder(text(2), text(0));
    setTabOrder(text(0), cmd(0));
    setTabOrder(cmd(0), cmd(1));
    resize(620, 220);
    ApplyAppearance(this);
}

void IMPORTDATA_AUTO::Upload_Data()
{
    const AutonomousImport::Codes codes{text(3)->text(), text(1)->text(), text(2)->text()};
    // A code of blanks counts as missing; the codes themselves go to the import as typed.
    if (codes.univ.trimmed().isEmpty() || codes.degree.trimmed().isEmpty() || codes.college.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Degree, College code and Univ code should be entered"), MsgButtons::Ok,
               MsgIcon::Exclamation);
        text(3)->setFocus();
        return;
    }
    std::optional<AutonomousImport::Result> result;
    runOnce([this, &codes, &result] {
        Session &s = session();
        result = AutonomousImport::run(s.gConn, path(), codes, s.gConvoCode, s.gUserName,
                                       [this](const QString &text) { showStatus(text); });
    });
    if (!result)
        return;
    // A failed run shows its error; any other outcome shows the closing message, and the status
    // line is cleared in both cases.
    if (result->outcome == AutonomousImport::Result::Outcome::Failed)
        MsgBox(result->error, MsgButtons::Ok, MsgIcon::Exclamation);
    else
        MsgBox(AutonomousImport::closingMessage(*result), MsgButtons::Ok, MsgIcon::Information);
    showStatus(QString());
}
