#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStatusBar;
class Session;

namespace Ui {
class RESTOREDB;
}

// The administrator's restore: names a backup file, asks before the existing database is
// overwritten, puts the backup in place of the working database and ends the program.
class RESTOREDB : public QDialog
{
    Q_OBJECT

public:
    explicit RESTOREDB(Session &session, QWidget *parent = nullptr);
    ~RESTOREDB() override;

    QLineEdit *text(int index) const;
    QPushButton *cmd(int index) const;
    QStatusBar *statusBar() const;
    // What panel 1 of the status bar shows.
    QString statusText() const { return m_status; }

public slots:
    // 0: "...", choose the file; 1: "&Restore".
    void cmd_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseFile();
    void restoreDatabase();
    void setStatus(const QString &text);

    Ui::RESTOREDB *m_ui;
    Session &m_session;
    QString m_status;
};
