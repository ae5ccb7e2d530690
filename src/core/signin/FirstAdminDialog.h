#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class UserStore;

// Shown before the sign-in when MASUSER has no user: the administrator types the password of
// ADMIN twice, and ADMIN is created with every right. Cancel ends the program.
class FirstAdminDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FirstAdminDialog(UserStore &store, QWidget *parent = nullptr);

    QLineEdit *password() const { return m_password; }
    QLineEdit *confirmation() const { return m_confirmation; }
    QPushButton *okButton() const { return m_ok; }

    void accept() override;
    void reject() override;

private:
    UserStore &m_store;
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
    QPushButton *m_ok;
    bool m_ending = false;
};
