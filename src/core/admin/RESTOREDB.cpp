/*
 * Dialog through which the administrator restores the database from a backup file. text_0 holds
 * the path, cmd_0 opens the file picker and cmd_1 runs the restore. The restore checks the user
 * and the path, asks before overwriting an existing database, runs DatabaseRestore under a wait
 * cursor, and ends the program on success. setStatus() keeps the status bar message and m_status
 * in step, so statusText() reads what is shown.
 */
#include "RESTOREDB.h"

#include "ui_RESTOREDB.h"

#include "DatabaseRestore.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/dialogs/Program.h"

#include <QEvent>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace {

bool isAdministrator(const Session &session)
{
    // Trimmed and case-insensitive, so " admin " counts as the administrator.
    return session.gUserName.trimmed().compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0;
}

} // namespace

RESTOREDB::RESTOREDB(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::RESTOREDB)
    , m_session(session)
{
    m_ui->setupUi(this);
    // The filter catches the path field's focus-in to select its text and show its status text.
    m_ui->text_0->installEventFilter(this);
    connect(m_ui->cmd_0, &QPushButton::clicked, this, [this] { cmd_Click(0); });
    connect(m_ui->cmd_1, &QPushButton::clicked, this, [this] { cmd_Click(1); });
}

RESTOREDB::~RESTOREDB()
{
    delete m_ui;
}

QLineEdit *RESTOREDB::text(int index) const
{
    // Index 0 is the only text field; any other index gives nullptr, and cmd() likewise accepts
    // only 0 and 1.
    return index == 0 ? m_ui->text_0 : nullptr;
}

QPushButton *RESTOREDB::cmd(int index) const
{
    return index == 0 ? m_ui->cmd_0 : index == 1 ? m_ui->cmd_1 : nullptr;
}

QStatusBar *RESTOREDB::statusBar() const
{
    return m_ui->StatusBar1;
}

bool RESTOREDB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->text_0 && event->type() == QEvent::FocusIn) {
        // After the focus has settled, so that a mouse click does not undo the selection.
        QTimer::singleShot(0, m_ui->text_0, [this] { m_ui->text_0->selectAll(); });
        setStatus(m_ui->text_0->toolTip() + QStringLiteral(", Maximum length 0"));
    }
    return QDialog::eventFilter(watched, event);
}

void RESTOREDB::setStatus(const QString &text)
{
    // An empty text clears the bar instead of showing an empty message.
    m_status = text;
    if (text.isEmpty())
        m_ui->StatusBar1->clearMessage();
    else
        m_ui->StatusBar1->showMessage(text);
}

void RESTOREDB::cmd_Click(int index)
{
    if (index == 0)
        chooseFile();
    else if (index == 1)
        restoreDatabase();
}

void RESTOREDB::chooseFile()
{
    // A cancelled picker returns an empty path, which leaves the field's text as it was.
    const QString path = PickerService::current()->openFile(QStringLiteral("Open"), QString(), QStringLiteral("*.bak (*.bak)"));
    if (!path.isEmpty())
        m_ui->text_0->setText(path);
}

void RESTOREDB::restoreDatabase()
{
    // The menu entry is the administrator's only; checked again here because this replaces
    // everything.
    if (!isAdministrator(m_session)) {
        MsgBox(QStringLiteral("Only ADMIN can restore the database"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const QString path = m_ui->text_0->text().trimmed();
    // The path must name an existing regular file; a folder or a missing file keeps the user in
    // the field.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("Invalid File path!!"), MsgButtons::Ok, MsgIcon::Exclamation);
        m_ui->text_0->setFocus();
        return;
    }

    setStatus(QStringLiteral("Checking for existing Database, Please wait..."));
    DatabaseRestore restore(m_session);
    // The question is asked only when a CONTROL row exists, and any answer other than Yes stops
    // with the status cleared.
    if (restore.databaseExists()
        && MsgBox(QStringLiteral("Database already exists!!. Do you want to overwrite the existing one"),
                  MsgButtons::YesNo, MsgIcon::Question, QString(), 1)
               != MsgAnswer::Yes) {
        setStatus({});
        return;
    }

    setStatus(QStringLiteral("Restoring the database, Please wait..."));
    QString error;
    // The wait cursor is removed before any message box, on both success and failure.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool restored = restore.restore(path, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!restored) {
        setStatus({});
        MsgBox(QStringLiteral("The database could not be restored: %1").arg(error), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setStatus(QStringLiteral("Restoring database completed!!"));
    QString done = QStringLiteral("Restored Database Successfully!!. System will restart now!!");
    // When a replaced database was kept, its name is added on a line of its own so the user can
    // find it.
    if (!restore.kept().isEmpty())
        done += QStringLiteral("\r\nThe replaced database is kept as ") + restore.kept();
    MsgBox(done, MsgButtons::Ok, MsgIcon::Information);
    // After success gConn stays closed, so the program is ended instead of returning to the other
    // windows.
    EndProgram(0);
    accept();
}
