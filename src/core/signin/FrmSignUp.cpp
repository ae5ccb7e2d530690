/*
 * Runs the modal sign-in. On show it fills the user list and the convocation list, with the
 * administration entry first. OK, or Enter in the convocation list, validates the fields and
 * checks the password; on success it fills the session's user and convocation fields and emits
 * signedIn. It then applies menu permissions and shows the main window. An event filter moves
 * focus forward on Enter and back on Up, and Cancel, Esc and the close box end the program once.
 */
#include "FrmSignUp.h"

#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/MenuTable.h"
#include "core/session/Session.h"
#include "core/signin/ApplyPermissions.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Program.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// The password box turns every typed character into its upper-case form.
class UpperCase : public QValidator
{
public:
    using QValidator::QValidator;
    // Upper-cases in place and always accepts, so the text later checked against the stored
    // password is upper case.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

bool isEnter(const QKeyEvent *key)
{
    // Both the main Return key and the keypad Enter count.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

void showDbError(const UserStore &store)
{
    MsgBox(Sql::errorMessage(store.error()), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
}

} // namespace

FrmSignUp::FrmSignUp(Session &session, UserStore &store, MdiMainMenu *mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_store(store)
    , m_mainWindow(mainWindow)
    , m_user(new QComboBox(this))
    , m_password(new QLineEdit(this))
    , m_convo(new QComboBox(this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("FrmSignUp"));
    setWindowTitle(QStringLiteral("Sign Up . . . "));
    setModal(true);
    m_user->setObjectName(QStringLiteral("CmbUser"));
    m_password->setObjectName(QStringLiteral("Txtpass"));
    m_convo->setObjectName(QStringLiteral("CmbConvo"));
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_password->setValidator(new UpperCase(m_password));
    // Picked from the list only.
    m_user->setEditable(false);
    m_convo->setEditable(false);
    // Neither button becomes the dialog's default, so Enter in a field does not click one on its
    // own; the event filter decides what Enter does.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto *heading = new QLabel(QStringLiteral("Login . . ."), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("User"), m_user);
    fields->addRow(QStringLiteral("Password"), m_password);
    fields->addRow(QStringLiteral("Convocation"), m_convo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    for (QWidget *field : {static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_password),
                           static_cast<QWidget *>(m_convo)})
        field->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmSignUp::CmdOk_Click);
    connect(m_cancel, &QPushButton::clicked, this, &FrmSignUp::CmdCancel_Click);
}

void FrmSignUp::showEvent(QShowEvent *event)
{
    // Beside the splash: left edge at the screen's middle, top 500 twips (a third of an inch) below it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // logicalDpiY() / 3 is a third of an inch in pixels. Example: a 1920 x 1080 screen at 96
        // dpi puts the dialog at 960, 572.
        move(area.x() + area.width() / 2, area.y() + area.height() / 2 + logicalDpiY() / 3);
    }
    // The lists are refilled on each show, so a dialog shown again sees rows added in between.
    fillLists();
    QDialog::showEvent(event);
}

void FrmSignUp::fillLists()
{
    m_user->clear();
    m_convo->clear();
    const std::optional<QStringList> users = m_store.userNames();
    const std::optional<QStringList> codes = m_store.convocationCodes();
    // One message covers either failure, and a list that did load is still filled.
    if (!users || !codes)
        showDbError(m_store);
    if (users)
        m_user->addItems(*users);
    // Added even when the codes fail, so the convocation list is never empty.
    m_convo->addItem(MenuTable::administration());
    if (codes)
        m_convo->addItems(*codes);
}

bool FrmSignUp::Validate_data()
{
    auto refuse = [](const QString &text, QWidget *field) {
        MsgBox(text, MsgButtons::Ok, MsgIcon::Information);
        field->setFocus();
        return false;
    };
    // The user text is checked as it is and the other two after trimming. The first empty field
    // takes the focus, and the later ones are not checked.
    if (m_user->currentText().isEmpty())
        return refuse(QStringLiteral("Select User"), m_user);
    if (m_password->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Enter Password"), m_password);
    if (m_convo->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("Select Convocation"), m_convo);
    return true;
}

bool FrmSignUp::checkPassword(const QString &stored)
{
    const UserPassword::Match match = UserPassword::verify(stored, m_password->text());
    if (match == UserPassword::Match::Legacy) {
        // The old form is accepted this once and replaced by a hash.
        const QString hashed = UserPassword::hash(m_password->text());
        // A failed upgrade is reported but does not refuse the sign-in, since the legacy match
        // already stands.
        if (hashed.isEmpty() || !m_store.setPassword(m_user->currentText(), hashed))
            showDbError(m_store);
    }
    // Any result other than No signs the user in.
    return match != UserPassword::Match::No;
}

void FrmSignUp::CmdOk_Click()
{
    if (!Validate_data())
        return;
    std::optional<UserRow> user;
    // A store error stops here without clearing the password, unlike a failed match.
    if (!m_store.findUser(m_user->currentText(), &user)) {
        showDbError(m_store);
        return;
    }
    // An unknown user and a wrong password are not told apart.
    if (!user || !checkPassword(user->password)) {
        MsgBox(QStringLiteral("Invalid Password"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Caution"));
        m_password->clear();
        m_password->setFocus();
        return;
    }

    // The session is filled before permissions are applied, and ApplyPermissions reads gUserName
    // from it.
    m_session.gUserName = m_user->currentText();
    m_session.gUserSection = user->section;
    m_session.gConvoCode = m_convo->currentText();
    std::optional<QString> convoName;
    // A lookup error is shown but the sign-in goes on; when no name is found, gConvoName keeps its
    // earlier value.
    if (!m_store.convocationName(m_session.gConvoCode, &convoName))
        showDbError(m_store);
    if (convoName)
        m_session.gConvoName = *convoName;

    // Emitted before permissions, so listeners have run even when ApplyPermissions then ends the
    // program.
    emit signedIn();
    // On false the program is already ending, so the dialog is neither accepted nor followed by
    // the main window.
    if (m_mainWindow && !ApplyPermissions(*m_mainWindow, m_session, m_store))
        return;
    // The dialog closes first, then the main window appears.
    accept();
    if (m_mainWindow)
        m_mainWindow->show();
}

void FrmSignUp::CmdCancel_Click()
{
    if (m_ending)
        return;
    m_ending = true;
    terminateApplication();
    QDialog::reject();
}

void FrmSignUp::terminateApplication()
{
    MsgBox(QStringLiteral("Application Terminated"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Message"));
    // Exit code 0 here, unlike the code 1 ApplyPermissions uses.
    EndProgram(0);
}

void FrmSignUp::reject()
{
    // Esc and the close box end the program as Cancel does.
    CmdCancel_Click();
}

bool FrmSignUp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the user list moves on to the password instead of reaching the list itself.
    if (watched == m_user && isEnter(key)) {
        m_password->setFocus();
        return true;
    }
    if (watched == m_password) {
        if (isEnter(key)) {
            m_convo->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            m_user->setFocus();
            return true;
        }
    }
    if (watched == m_convo) {
        if (isEnter(key)) {
            CmdOk_Click();
            return true;
        }
        // Up leaves the convocation list only from its first entry; elsewhere it moves the
        // selection up as usual.
        if (key->key() == Qt::Key_Up && m_convo->currentIndex() == 0) {
            m_password->setFocus();
            return true;
        }
    }
    // Other keys and events take the normal path.
    return QDialog::eventFilter(watched, event);
}
