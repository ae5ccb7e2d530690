#pragma once

#include "core/forms/HelpQuery.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QStatusBar;

// The look-up list ("Help"): one line per distinct code and description of the table the
// session's gHelpTable names. The choice comes back in gHelpCond (code) and gHelpFields
// (description); Esc returns empty texts, the close box what the last key left there.
class frmHLPItem : public QDialog
{
    Q_OBJECT

public:
    explicit frmHLPItem(QWidget *parent = nullptr);

    // Reads the inputs and fills the list; false (with its message shown and the inputs
    // emptied) when there is nothing to choose from.
    bool load();

    QListWidget *DataList1() const { return m_list; }
    QStatusBar *StatusBar1() const { return m_statusBar; }
    QString statusPanel1() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void takeCurrent();
    void choose();
    void closeEmpty();

    QListWidget *m_list;
    QStatusBar *m_statusBar;
    QLabel *m_panel1;
};

// Shows the look-up list modally on the session's look-up inputs; returns when it closes.
void ShowHelpList();
