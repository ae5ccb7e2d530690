/*
 * Runs the mismatch report once while the window is being built, and previews it only when
 * something was written. Its path lives in one static ReportFile kept for the whole program run,
 * and reportPath exposes it. A change of data folder makes that file forgotten.
 */
#include "MISMATCHLIST.h"

#include "core/reports/ReportFile.h"
#include "core/reports/ReportMessages.h"
#include "core/reports/ShowPreview.h"
#include "core/session/Session.h"
#include "platform/files/DataFolder.h"
#include "reports/data/MismatchReport.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// Chosen by the first run after the program starts; later runs write over it.
ReportFile &programReportFile()
{
    static ReportFile file;
    // A data folder of its own (a test's) starts afresh.
    if (file.isChosen() && QFileInfo(file.path()).absolutePath() != QDir(DataFolder::root()).absolutePath())
        file.forget();
    return file;
}
} // namespace

MISMATCHLIST::MISMATCHLIST(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MISMATCHLIST"));
    setWindowTitle(caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame_0"));
    layout->addWidget(frame, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_statusBar);
    // The run happens inside the constructor, so the report is written before the constructor
    // returns.
    VPSproc(QStringLiteral("preview"));
}

QString MISMATCHLIST::reportPath()
{
    return programReportFile().isChosen() ? programReportFile().path() : QString();
}

void MISMATCHLIST::VPSproc(const QString &operation)
{
    if (operation != QLatin1String("preview"))
        return;
    ReportWritten = false;
    m_statusBar->showMessage(QStringLiteral("Generating, Please Wait ..."));
    // The wait cursor is pushed just before the run and popped right after it, so each run leaves
    // the override-cursor stack as it found it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Gen_Report_Data();
    QGuiApplication::restoreOverrideCursor();
    m_statusBar->clearMessage();
    // Previewed only when this run wrote a report; an empty or failed run opens nothing.
    if (ReportWritten)
        ShowPreview(Session::current(), reportPath());
}

void MISMATCHLIST::Gen_Report_Data()
{
    const ReportOutcome outcome = writeMismatchReport(
        {Session::current(), programReportFile().path(), showReportMessage, {}});
    ReportWritten = outcome.written();
    // Only a failure is reported from this method; an empty outcome just leaves ReportWritten
    // false.
    if (outcome.kind == ReportOutcome::Kind::Failed)
        showReportError(outcome.errorNumber, outcome.errorText);
}
