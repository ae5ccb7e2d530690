/*
 * Declares a settings dialog built around a Session reference. Its combo box, three line edits,
 * two buttons and a list of labels are reached through accessors, and two boolean flags record its
 * own progress. The save, cancel and event overrides are declared here, and their work is done in
 * the implementation.
 */
#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// The database-settings dialog: writes the settings file and ends the program, so the next
// start uses the new settings. Every way out ends the program.
class DbPathaccess : public QDialog
{
    Q_OBJECT

public:
    explicit DbPathaccess(Session &session, QWidget *parent = nullptr);

    QComboBox *txtdbpath() const { return m_txtdbpath; }
    QLineEdit *txtSrvrname() const { return m_txtSrvrname; }
    QLineEdit *txtUser() const { return m_txtUser; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QPushButton *CmdOk() const { return m_cmdOk; }
    QPushButton *CmdCancel() const { return m_cmdCancel; }
    // QList::value returns a null pointer for an index outside the list, so a caller must check
    // the result before using it.
    QLabel *Label1(int index) const { return m_label1.value(index); }

    void save();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeChanged();
    bool isServerType() const;
    void refuse(QWidget *field, const QString &text);
    void finish();

    // Held by reference, so the Session must outlive the dialog.
    Session &m_session;
    QList<QLabel *> m_label1;
    QComboBox *m_txtdbpath = nullptr;
    QLineEdit *m_txtSrvrname = nullptr;
    QLineEdit *m_txtUser = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    bool m_activated = false;
    bool m_finished = false;
};
