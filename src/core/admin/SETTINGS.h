#pragma once

#include "core/admin/ControlStore.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Session;

// "Project Settings . . .": the font and colours every working window takes, in the CONTROL row.
// A plain dialog outside the command protocol, with its designed look.
class SETTINGS : public QDialog
{
    Q_OBJECT

public:
    explicit SETTINGS(Session &session, QWidget *parent = nullptr);

    QLineEdit *text(int i) const { return m_text.value(i); }
    QLabel *Label1(int i) const { return m_labels.value(i); }
    QPushButton *cmd(int i) const { return m_cmd.value(i); }
    QTabWidget *SSTab1() const { return m_tabs; }

    // Loads the stored values into the fields and samples and refreshes the field colours.
    void Disp_rec();
    // The picker buttons: 0 the font, 1..5 the colours of text(index + 1).
    void cmd_Click(int index);
    // Stores the seven fields once they are valid, reloads and closes.
    void CmdOk_Click();
    // Stores the defaults and reloads; the window stays open.
    void cmddef_Click();
    void CmdCancel_Click();

private:
    void showSample(int field);
    // The first field that cannot be stored, with its message; -1 when all can.
    int invalidField(QString *message) const;

    Session &m_session;
    std::optional<AppearanceSettings> m_loaded; // the row as shown, which a save expects to find
    QTabWidget *m_tabs;
    QList<QLineEdit *> m_text;
    QList<QLabel *> m_labels;
    QList<QPushButton *> m_cmd;
};
