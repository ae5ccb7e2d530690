#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class KannadaLineEdit;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class SpreadGrid;

// "Kannada Library . . .": the English-to-Kannada word pairs kept by hand. A child window of
// the main window that never becomes the command target: the toolbar keeps working on the
// window that was active before it.
class AUTOCORRECT : public QWidget
{
    Q_OBJECT

public:
    explicit AUTOCORRECT(QWidget *parent = nullptr);

    // 0 the English word, 1 the Kannada word.
    QLineEdit *text(int i) const;
    // 0 "&OK", 1 "&Cancel".
    QPushButton *cmd(int i) const { return m_cmd.at(i); }
    SpreadGrid *spread() const { return m_spread; }

    // Fills the grid with every pair; runs whenever the window becomes active.
    void Form_Activate();
    void cmd_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void savePair();
    void takeRow(int row);
    void spread_KeyDown(int key);
    void unload();
    void showError(const QString &description);

    QLineEdit *m_english;
    KannadaLineEdit *m_kannada;
    QList<QPushButton *> m_cmd;
    SpreadGrid *m_spread;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_active = false;
};
