#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QStatusBar;
class Session;

// "Password Change . . .": the signed-in user replaces their own password after typing the
// current one. The window stays open with empty fields after a change; it takes no part in the
// command protocol.
class frmpass : public QWidget
{
    Q_OBJECT

public:
    explicit frmpass(Session &session, QWidget *parent = nullptr);

    QLineEdit *text(int i) const { return m_text.value(i); }
    QPushButton *CmdOk() const { return m_ok; }
    QPushButton *CmdCancel() const { return m_cancel; }
    QStatusBar *StatusBar1() const { return m_statusBar; }
    QString statusPanel1() const;

    void clearscr();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CmdOk_Click();
    void CmdCancel_Click();
    void centreOnMainWindow();

    Session &m_session;
    QList<QLineEdit *> m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QStatusBar *m_statusBar;
    QLabel *m_panel1;
    QPointer<QMdiSubWindow> m_watchedFrame;
};
