/*
 * Shows the text report named by the session's gPreviewFile in a modal dialog. The file is read on
 * the first show only, with CRLF turned into LF for the editor; saving turns LF back into CRLF.
 * Search keeps the last text and the position of its match between calls, so searching for the
 * same text again steps through its matches. Printing runs under a wait cursor: Opt_0 runs the
 * print command on the file as written, and Opt_1 uses TextPages on the default printer or a PDF
 * file. A failed print shows the error number and text.
 */
#include "PREVIEWFRM.h"

#include "ui_PREVIEWFRM.h"

#include "LinePrinter.h"
#include "ReportMessages.h"
#include "TextPages.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/files/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Keeps the hourglass up for one scope.
class WaitCursor
{
public:
    // Copying is deleted, so each set is matched by exactly one restore, however the scope ends.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Sets error only on failure and then returns empty text; callers test error, not the text, since
// a report may be empty.
QString readReport(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

PREVIEWFRM::PREVIEWFRM(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::PREVIEWFRM)
    , m_session(session)
{
    m_ui->setupUi(this);
    m_ui->RTB->setFont(TextPages::baseFont());
    connect(m_ui->cmdsearch, &QPushButton::clicked, this, &PREVIEWFRM::cmdsearch_Click);
    connect(m_ui->cmdsave, &QPushButton::clicked, this, &PREVIEWFRM::cmdsave_Click);
    connect(m_ui->cmdprint, &QPushButton::clicked, this, &PREVIEWFRM::cmdprint_Click);
}

PREVIEWFRM::~PREVIEWFRM()
{
    delete m_ui;
}

QPlainTextEdit *PREVIEWFRM::textBox() const
{
    return m_ui->RTB;
}

void PREVIEWFRM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads; loadReport sets m_loaded even when reading fails, so that error
    // is shown once.
    if (!m_loaded)
        loadReport();
    m_ui->RTB->setFocus();
}

void PREVIEWFRM::loadReport()
{
    m_loaded = true;
    QString error;
    QString text = readReport(m_session.gPreviewFile, &error);
    if (!error.isEmpty()) {
        MsgBox(QStringLiteral("The report file %1 could not be read: %2").arg(m_session.gPreviewFile, error),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_ui->RTB->setPlainText(text);
    // Starts the view at the top of the report.
    m_ui->RTB->moveCursor(QTextCursor::Start);
}

void PREVIEWFRM::cmdsearch_Click()
{
    const QString answer = QInputDialog::getText(this, QStringLiteral("Search"), QStringLiteral("Enter Search String"));
    search(answer);
}

void PREVIEWFRM::search(const QString &answer)
{
    if (answer.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Enter Search String"), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Search"));
        return;
    }
    // A new text is searched from position 1, the same text again from one past its last match: a
    // match at 120 makes the next search begin at 121.
    int start = 1;
    if (answer != m_lastSearch) {
        m_lastSearch = answer;
    } else {
        start = m_lastMatch + 1;
    }
    const QTextCursor match = m_ui->RTB->document()->find(answer, start, QTextDocument::FindWholeWords);
    // No match leaves the cursor and m_lastMatch as they were, so the next try with that text
    // starts from the same place.
    if (match.isNull())
        return;
    m_lastMatch = match.selectionStart();
    m_ui->RTB->setTextCursor(match);
    m_ui->RTB->setFocus();
}

void PREVIEWFRM::cmdsave_Click()
{
    const QString path = PickerService::current()->saveFile(QStringLiteral("Save"), DataFolder::root(),
                                                            QStringLiteral("*.txt (*.txt)"));
    // A cancelled picker gives an empty path, and only a notice is shown.
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Select Save file name"), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    QString text = m_ui->RTB->toPlainText();
    // Written with CRLF line ends, undoing the conversion made on loading.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
    // unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        MsgBox(QStringLiteral("The file %1 could not be saved: %2").arg(path, file.errorString()), MsgButtons::Ok,
               MsgIcon::Exclamation);
}

void PREVIEWFRM::cmdprint_Click()
{
    // Nothing happens unless one of the two print modes is chosen.
    if (!m_ui->Opt_0->isChecked() && !m_ui->Opt_1->isChecked())
        return;
    // Page printing sets no number, so its error is shown with -1.
    int code = -1;
    QString error;
    bool printed = false;
    {
        // The block ends before the error box, so the wait cursor is gone while the message shows.
        WaitCursor wait;
        printed = m_ui->Opt_0->isChecked() ? printThroughCommand(&code, &error) : printOnPages(&error);
    }
    if (!printed)
        showReportError(QString::number(code), error);
}

bool PREVIEWFRM::printThroughCommand(int *code, QString *error) const
{
    return LinePrinter(m_printCommand).print(m_session.gPreviewFile, code, error);
}

bool PREVIEWFRM::printOnPages(QString *error) const
{
    // Prints the file as written, not the editor's text.
    const QString text = readReport(m_session.gPreviewFile, error);
    if (!error->isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_session.gPreviewFile).fileName());
    // With a PDF path set, the output goes to that file and no printer is needed; otherwise a
    // default printer must exist.
    if (!m_printToFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printToFile);
    } else {
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        if (target.isNull()) {
            *error = QStringLiteral("No default printer is set up");
            return false;
        }
        printer.setPrinterName(target.printerName());
    }
    return TextPages::print(printer, text, error);
}
