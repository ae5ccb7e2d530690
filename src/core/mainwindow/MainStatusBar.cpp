/*
 * Builds a status bar of six sunken label panels of equal width, addressed by 1-based numbers. A
 * one-second timer refreshes the date and time panels. Every label has this object as its event
 * filter, which turns a mouse release on a panel into panelClicked carrying that panel's number.
 */
#include "MainStatusBar.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_clock(new QTimer(this))
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 1; i <= PanelCount; ++i) {
        auto *label = new QLabel(row);
        label->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Equal stretch and no minimum keep every panel at a sixth of the width.
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The filter lets eventFilter map a release back to this label's position in m_panels.
        label->installEventFilter(this);
        layout->addWidget(label, 1);
        m_panels << label;
    }
    addWidget(row, 1);

    connect(m_clock, &QTimer::timeout, this, &MainStatusBar::showClock);
    m_clock->start(1000);
    // Called once here so that date and time show before the first timer tick.
    showClock();
}

QString MainStatusBar::panelText(int panel) const
{
    // Numbers outside 1..6 give empty text instead of indexing the list.
    return panel >= 1 && panel <= PanelCount ? m_panels.at(panel - 1)->text() : QString();
}

void MainStatusBar::setPanelText(int panel, const QString &text)
{
    // Numbers outside 1..6 are ignored.
    if (panel >= 1 && panel <= PanelCount)
        m_panels.at(panel - 1)->setText(text);
}

void MainStatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    setPanelText(DatePanel, now.toString(QStringLiteral("dd/MM/yyyy")));
    // hh together with AP gives a 12-hour clock, so 14:05 shows as 02:05 PM.
    setPanelText(TimePanel, now.toString(QStringLiteral("hh:mm AP")));
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // indexOf is 0-based and the signal is 1-based, so the third label emits 3; an object that
        // is not a panel gives -1 and emits nothing.
        const int index = int(m_panels.indexOf(qobject_cast<QLabel *>(watched)));
        if (index >= 0)
            emit panelClicked(index + 1);
    }
    // The release is not consumed, so the label still receives it.
    return QStatusBar::eventFilter(watched, event);
}
