/*
 * Builds a modal dialog with two masked password boxes. accept normalises both entries, requires
 * them non-empty and equal, then adds the user ADMIN with the hashed password, every right from
 * the menu table and section A. The dialog closes only once that row is written; a failed hash or
 * insert shows the store's error and leaves it open. Cancel, Esc and the close box go through
 * reject, which ends the program.
 */
#include "FirstAdminDialog.h"

#include "core/mainwindow/MenuTable.h"
#include "core/signin/FrmSignUp.h"
#include "core/signin/Rights.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstAdminDialog::FirstAdminDialog(UserStore &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_password(new QLineEdit(this))
    , m_confirmation(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FirstAdminDialog"));
    setWindowTitle(QStringLiteral("Administrator"));
    setModal(true);
    for (QLineEdit *box : {m_password, m_confirmation}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(UserPassword::maxLength);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Password"), m_password);
    fields->addRow(QStringLiteral("Confirm Password"), m_confirmation);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstAdminDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FirstAdminDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("No user exists yet. Set the password of the user ADMIN."), this));
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void FirstAdminDialog::accept()
{
    const QString password = UserPassword::normalise(m_password->text());
    if (password.isEmpty()) {
        MsgBox(QStringLiteral("Enter Password"), MsgButtons::Ok, MsgIcon::Information);
        m_password->setFocus();
        return;
    }
    // Entries are compared after normalising, so two that normalise alike count as equal.
    if (password != UserPassword::normalise(m_confirmation->text())) {
        MsgBox(QStringLiteral("Password and confirmation differ"), MsgButtons::Ok, MsgIcon::Information);
        // Only the confirmation is cleared, so the first entry stays for a second try.
        m_confirmation->clear();
        m_confirmation->setFocus();
        return;
    }
    UserRow admin;
    admin.name = QStringLiteral("ADMIN");
    admin.password = UserPassword::hash(password);
    admin.permission = Rights::allOf(MenuTable::rightsNames());
    admin.section = QStringLiteral("A");
    // An empty hash is treated like a refused insert, and the dialog stays open.
    if (admin.password.isEmpty() || !m_store.addUser(admin)) {
        MsgBox(Sql::errorMessage(m_store.error()), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        return;
    }
    QDialog::accept();
}

void FirstAdminDialog::reject()
{
    // m_ending makes any further reject do nothing, so the termination message appears once.
    if (m_ending)
        return;
    m_ending = true;
    // The program is ended before the dialog itself is rejected.
    FrmSignUp::terminateApplication();
    QDialog::reject();
}
