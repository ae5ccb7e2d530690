/*
 * A dialog that chooses the database type (SQLITE or PGSQL) and, for PGSQL, the server, user and
 * password, then writes them to the settings file through StartupSettings. On first show it stores
 * the settings path and current values in Session but leaves the fields empty. Saving validates
 * the fields, writes the file and may create the CONVO.DBS marker. Saving, Cancel and Escape all
 * end in finish, which calls EndProgram(0) and closes the dialog as rejected. m_finished keeps
 * closeEvent from calling EndProgram again after finish.
 */
#include "DbPathaccess.h"

#include "StartupSettings.h"
#include "StartupSteps.h"

#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"
#include "platform/files/DataFolder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Letters typed into the server name become capitals, as they always did.
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Every input is accepted and only its letters change case, so the length limit comes from
        // setMaxLength alone.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

DbPathaccess::DbPathaccess(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("DbPathaccess"));
    setWindowTitle(QStringLiteral("Database Path"));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    // Captions are indexed in this order, but the grid puts "User name" (index 3) above "Password"
    // (index 2), so m_label1 indexes do not follow the rows.
    const char *captions[] = {"Database type", "Server name", "Password", "User name"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_label1.append(label);
    }
    m_txtdbpath = new QComboBox(frame);
    m_txtdbpath->setObjectName(QStringLiteral("txtdbpath"));
    m_txtdbpath->addItems({QStringLiteral("SQLITE"), QStringLiteral("PGSQL")});
    m_txtSrvrname = new QLineEdit(frame);
    m_txtSrvrname->setObjectName(QStringLiteral("txtSrvrname"));
    m_txtSrvrname->setMaxLength(100); // host[:port] needs more than a server name did
    m_txtSrvrname->setValidator(new UpperCaseValidator(m_txtSrvrname));
    m_txtUser = new QLineEdit(QStringLiteral("dqx"), frame);
    m_txtUser->setObjectName(QStringLiteral("txtUser"));
    m_txtUser->setMaxLength(63);
    m_txtPassword = new QLineEdit(frame);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setMaxLength(50);
    m_txtPassword->setEchoMode(QLineEdit::Password);

    grid->addWidget(m_label1.at(0), 0, 0);
    grid->addWidget(m_txtdbpath, 0, 1);
    grid->addWidget(m_label1.at(1), 1, 0);
    grid->addWidget(m_txtSrvrname, 1, 1);
    grid->addWidget(m_label1.at(3), 2, 0);
    grid->addWidget(m_txtUser, 2, 1);
    grid->addWidget(m_label1.at(2), 3, 0);
    grid->addWidget(m_txtPassword, 3, 1);

    m_cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("CmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Only the three line edits are filtered. The type box keeps its own arrow-key behaviour but
    // is still a target when moving back from the server field.
    for (QLineEdit *field : {m_txtSrvrname, m_txtUser, m_txtPassword})
        field->installEventFilter(this);
    connect(m_txtdbpath, &QComboBox::currentIndexChanged, this, &DbPathaccess::typeChanged);
    connect(m_cmdOk, &QPushButton::clicked, this, &DbPathaccess::save);
    connect(m_cmdCancel, &QPushButton::clicked, this, &DbPathaccess::cancel);
    // Run once here so the server fields start hidden for the default SQLITE type.
    typeChanged();
}

void DbPathaccess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_activated limits the settings read and the field reset to the first show.
    if (m_activated)
        return;
    m_activated = true;
    // The current settings are read but not shown: the fields start empty.
    m_session.gIniFile = StartupSettings::iniPath();
    const StartupSettings::Values current = StartupSettings::read(m_session.gIniFile);
    m_session.gIniDbPath = current.dbPath;
    m_session.gIniServer = current.server;
    // setCurrentIndex(0) emits nothing when the index is already 0, hence the explicit typeChanged
    // call.
    m_txtdbpath->setCurrentIndex(0);
    typeChanged();
    m_txtdbpath->setFocus();
}

bool DbPathaccess::isServerType() const
{
    return m_txtdbpath->currentText().trimmed() == QLatin1String("PGSQL");
}

void DbPathaccess::typeChanged()
{
    const bool server = isServerType();
    for (QWidget *widget :
         QList<QWidget *>{m_label1.at(1), m_txtSrvrname, m_label1.at(2), m_txtPassword, m_label1.at(3), m_txtUser})
        widget->setVisible(server);
}

bool DbPathaccess::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    const bool back = key == Qt::Key_Up;
    if (!forward && !back)
        return QDialog::eventFilter(watched, event);
    // Entry order: type, server, user, password, Ok.
    const QList<QWidget *> order{m_txtdbpath, m_txtSrvrname, m_txtUser, m_txtPassword, m_cmdOk};
    // indexOf gives -1 for an unlisted widget, and value() then gives null for -2 or 0…; Up from
    // the server field (1) reaches the type box (0), and Down from the password (3) reaches Ok
    // (4). The key is consumed even when focus stays, so Return in a field never presses the
    // default Ok button.
    const qsizetype at = order.indexOf(qobject_cast<QWidget *>(watched));
    QWidget *next = order.value(forward ? at + 1 : at - 1);
    if (next && next->isEnabled() && (next == m_cmdOk || next == m_txtdbpath || isServerType()))
        next->setFocus();
    return true;
}

void DbPathaccess::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through cancel, with its message and the program's end, instead of QDialog's
    // reject.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DbPathaccess::closeEvent(QCloseEvent *event)
{
    // The close box ends the program without a word.
    if (!m_finished) {
        EndProgram(0);
        m_finished = true;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void DbPathaccess::refuse(QWidget *field, const QString &text)
{
    field->setFocus();
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Error"));
}

void DbPathaccess::save()
{
    const QString type = m_txtdbpath->currentText().trimmed();
    // Session takes the typed values before any check, so a refused save still leaves them there.
    m_session.gIniDbPath = type;
    m_session.gIniServer = m_txtSrvrname->text().trimmed();
    m_session.gIniUser = m_txtUser->text().trimmed();
    m_session.gIniPassword = m_txtPassword->text().trimmed();
    if (type.isEmpty())
        return refuse(m_txtdbpath, QStringLiteral("Database type should be selected"));
    if (isServerType()) {
        if (m_session.gIniServer.isEmpty())
            return refuse(m_txtSrvrname, QStringLiteral("Server name should be entered"));
        if (!StartupSettings::parseServer(m_session.gIniServer))
            return refuse(m_txtSrvrname, QStringLiteral("Server name should be a host name, or host:port"));
        if (m_session.gIniUser.isEmpty())
            return refuse(m_txtUser, QStringLiteral("User name should be entered"));
        // The password is checked and written as typed, untrimmed, while gIniPassword holds the
        // trimmed text.
        if (!StartupSettings::encodePassword(m_txtPassword->text()))
            return refuse(m_txtPassword, QStringLiteral("The password holds a character that cannot be stored"));
    }
    m_session.gIniFile = StartupSettings::iniPath();
    if (!StartupSettings::write(m_session.gIniFile, type, m_session.gIniServer, m_session.gIniUser,
                                isServerType() ? m_txtPassword->text() : QString())) {
        MsgBox(QStringLiteral("The settings file %1 could not be written").arg(m_session.gIniFile), MsgButtons::Ok,
               MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    // A new data folder has no marker file yet: it gets the usual database name.
    if (StartupSteps::databaseName().isEmpty()) {
        QFile marker(DataFolder::path(QStringLiteral("CONVO.DBS")));
        if (marker.open(QIODevice::WriteOnly))
            marker.close();
    }
    MsgBox(QStringLiteral("For the New changes to take Effect Restart the Application"));
    finish();
}

void DbPathaccess::cancel()
{
    MsgBox(QStringLiteral("Application Terminated."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Caution!"));
    finish();
}

void DbPathaccess::finish()
{
    // Set before EndProgram so a close event that follows does not call EndProgram a second time.
    m_finished = true;
    EndProgram(0);
    QDialog::done(QDialog::Rejected);
}
