#pragma once

#include "core/forms/ChildFormShell.h"

#include <QElapsedTimer>
#include <QHash>
#include <functional>

class QCheckBox;
class QGridLayout;
class QProgressBar;
class QPushButton;

// A run window: a few choices and a run button in frame 0, a progress bar, and the run's texts
// in panel 1 of its own status bar. It becomes the command target with only Exit enabled. A
// run started by runOnce() cannot be started twice and keeps the window open until it ends;
// the work file a run leaves (workFile) is deleted when the window closes.
class RunForm : public ChildFormShell
{
    Q_OBJECT

public:
    explicit RunForm(QWidget *parent = nullptr);

    QPushButton *cmd(int index) const { return m_cmd.value(index); }
    QCheckBox *chk(int index) const { return m_chk.value(index); }
    QProgressBar *PB() const { return m_pb; }

    QString workFile() const { return reportFile(); }
    void setWorkFile(const QString &path) { setReportFile(path); }

    bool isRunning() const { return m_running; }

    // The window's run button with the index; every other index does nothing.
    virtual void cmd_Click(int index) = 0;

protected:
    // Controls of frame 0: at (row, column) of its grid.
    QPushButton *addButton(int index, const QString &caption, int row, int column);
    QCheckBox *addCheckBox(int index, const QString &caption, int row, int column);
    void addProgressBar(int row, int column);
    // Any other control of frame 0 (labels, entry boxes, lists), spanning cells as asked.
    void addControl(QWidget *widget, int row, int column, int rowSpan = 1, int columnSpan = 1);

    // The window's focus lists; the default has none.
    virtual void setRunFocusLists() { setFocusLists(QString(), QString()); }

    // Runs work unless a run is under way: the buttons are disabled, closing is refused and the
    // wait cursor shows until it ends. Keys and clicks that arrive meanwhile are dropped, those
    // still queued when the work ends included, so none of them starts the run again.
    void runOnce(const std::function<void()> &work);
    // The run's progress: the status text and the bar's value. Both keep the window answering
    // (it repaints; the program takes no user input until the run ends).
    void showStatus(const QString &text);
    void showPercent(int percent);

private:
    // Every activation: a fresh work file, the bar at 0, the focus lists, an empty status.
    void SetFocusOrder() override;
    // While a run works: lets the window repaint, at most every few tenths of a second unless now.
    void keepAnswering(bool now);

    QWidget *m_frame;
    QGridLayout *m_grid;
    QHash<int, QPushButton *> m_cmd;
    QHash<int, QCheckBox *> m_chk;
    QProgressBar *m_pb = nullptr;
    bool m_running = false;
    QElapsedTimer m_sinceEvents;
};
