/*
 * The window that imports one .cnv file chosen by path. Upload_Data() takes the file's kind from
 * its path, runs CollegeFileImport in single-file mode on the session's main connection with the
 * window's status and progress, and then shows the totals, with the corrected and skipped counts
 * and the skipped rows when there are any.
 */
#include "IMPORTDATA.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "import/data/CollegeFileImport.h"
#include "platform/dialogs/MsgBox.h"

#include <QProgressBar>

IMPORTDATA::IMPORTDATA(QWidget *parent) : PathRunForm(QStringLiteral("*.cnv"), parent)
{
    setObjectName(QStringLiteral("IMPORTDATA"));
    setWindowTitle(QStringLiteral("Import Data Filewise. . ."));
    addTextBox(0, QStringLiteral("File Path"), QStringLiteral("Select / Enter File Path"), 0, 0);
    addButton(0, QStringLiteral("..."), 0, 2);
    addButton(1, QStringLiteral("&Upload"), 1, 2);
    addProgressBar(2, 0);
    resize(560, 200);
    ApplyAppearance(this);
}

void IMPORTDATA::Upload_Data()
{
    const std::optional<DbfKind> kind = CnvFile::fileKind(path());
    // The bar is shown and reset before the kind is checked, so it stays shown when an unknown
    // name returns.
    PB()->setVisible(true);
    PB()->setValue(0);
    // A name that says no kind imports nothing, as a file without rows does.
    if (!kind)
        return;
    std::optional<CnvImportResult> result;
    runOnce([this, &kind, &result] {
        Session &s = session();
        const auto options = CollegeFileImport::Options::of(s, CollegeFileImport::Run::SingleFile);
        CollegeFileImport::Listener listener;
        listener.status = [this](const QString &text) { showStatus(text); };
        listener.percent = [this](int value) { showPercent(value); };
        result = CollegeFileImport(s.gConn, options, listener).importFile(path(), *kind);
    });
    if (!result)
        return;
    // A failed import shows only its error and leaves the bar and status as they were.
    if (result->outcome == CnvImportResult::Outcome::Failed) {
        MsgBox(result->error, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // A file without rows ends here with no message.
    if (result->total == 0)
        return;
    QStringList lines{QStringLiteral("Imported Successfully"), QStringLiteral("Total Records: %1").arg(result->total),
                      QStringLiteral("Imported Records: %1").arg(result->added)};
    // Corrected and skipped counts appear only when either one is not zero.
    if (result->corrected > 0 || !result->skipped.isEmpty())
        lines << QStringLiteral("Corrected: %1").arg(result->corrected)
              << QStringLiteral("Skipped: %1").arg(result->skipped.size());
    if (!result->skipped.isEmpty())
        lines << skipLines(result->skipped);
    MsgBox(lines.join(QLatin1Char('\r')), MsgButtons::Ok, MsgIcon::Information);
    // Status and bar are reset only after a successful import with rows.
    showStatus(QString());
    PB()->setValue(0);
    PB()->setVisible(false);
}
