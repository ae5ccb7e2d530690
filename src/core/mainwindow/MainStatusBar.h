#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;
class QTimer;

// StatusBar1: six panels of equal width (a sixth of the window each): date, time, version,
// session, the active window's caption and the command mode. Date and time are kept current.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int PanelCount = 6;
    enum Panel { DatePanel = 1, TimePanel, VersionPanel, SessionPanel, CaptionPanel, ModePanel };

    explicit MainStatusBar(QWidget *parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QLabel *panel(int panel) const { return m_panels.at(panel - 1); }

signals:
    void panelClicked(int panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showClock();

    QList<QLabel *> m_panels;
    QTimer *m_clock;
};
