#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// The splash window shown while start-up connects to the database; any key, a click on
// one of its captions or OK closes it, and start-up goes on regardless.
class FrmFlash : public QDialog
{
    Q_OBJECT

public:
    explicit FrmFlash(QWidget *parent = nullptr);

    QLabel *Label1(int index) const { return m_label1.value(index); }
    QLabel *lblVer() const { return m_lblVer; }
    QLabel *labelwait() const { return m_labelwait; }
    QLabel *labelname() const { return m_labelname; }
    QPushButton *CmdOk() const { return m_cmdOk; }
    QPushButton *cmdSysInfo() const { return m_cmdSysInfo; }

    // Start-up has read CONTROL: the wait text gives way to the institution's name.
    void showInstitution(const QString &company);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_label1;
    QLabel *m_lblVer = nullptr;
    QLabel *m_labelwait = nullptr;
    QLabel *m_labelname = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdSysInfo = nullptr;
};
