#pragma once

#include <QDialog>

class MdiMainMenu;
class QComboBox;
class QLineEdit;
class QPushButton;
class Session;
class UserStore;

// The sign-in window: a user from the list, the password, and a convocation from the list (or
// "ADMN" for administration). A correct password sets the signed-in state, applies the user's
// rights to the main window and shows it. Cancel, Esc and the close box end the program.
class FrmSignUp : public QDialog
{
    Q_OBJECT

public:
    FrmSignUp(Session &session, UserStore &store, MdiMainMenu *mainWindow, QWidget *parent = nullptr);

    QComboBox *CmbUser() const { return m_user; }
    QLineEdit *Txtpass() const { return m_password; }
    QComboBox *CmbConvo() const { return m_convo; }
    QPushButton *CmdOk() const { return m_ok; }
    QPushButton *CmdCancel() const { return m_cancel; }

    // Fills both lists afresh (the window's activation).
    void fillLists();
    bool Validate_data();
    void CmdOk_Click();
    void CmdCancel_Click();

    void reject() override;

    // "Application Terminated", then the end of the program: what Cancel does.
    static void terminateApplication();

signals:
    // The password was right; emitted before the rights are applied (the splash closes then).
    void signedIn();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkPassword(const QString &stored);

    Session &m_session;
    UserStore &m_store;
    MdiMainMenu *m_mainWindow;
    QComboBox *m_user;
    QLineEdit *m_password;
    QComboBox *m_convo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_ending = false;
};
