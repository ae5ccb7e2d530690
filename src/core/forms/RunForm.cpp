#include "RunForm.h"

#include "core/session/CommandTarget.h"

#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

namespace {

// Whether the object is, or lies inside, the modal window open now (a message the run shows).
bool inActiveModal(QObject *object)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto *window = qobject_cast<QWindow *>(object))
        return window == modal->windowHandle();
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && (widget == modal || modal->isAncestorOf(widget));
}

// While a run works, the program takes no clicks, keys or close requests, yet repaints, so the
// run's progress shows and nothing else can start or change data meanwhile. A message the run
// shows still takes its keys and clicks, or it could never be answered.
class RunInputBlock : public QObject
{
public:
    RunInputBlock() { qApp->installEventFilter(this); }
    ~RunInputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Keys, clicks and the close of the message itself (its window closes it spontaneously).
        if (inActiveModal(watched))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

RunForm::RunForm(QWidget *parent) : ChildFormShell(Family::Run, parent)
{
    // The focus moves through text, date, combo, list and check fields.
    setMoveLetters(QStringLiteral("TMCLH"));
    // A fixed border with a title only: no close, minimise or maximise button.
    setProperty(CommandTarget::frameFlagsProperty,
                int(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint));
    m_frame = new QWidget(this);
    m_grid = new QGridLayout(m_frame);
    addFrame(m_frame);
}

QPushButton *RunForm::addButton(int index, const QString &caption, int row, int column)
{
    auto *button = new QPushButton(caption, m_frame);
    button->setObjectName(QStringLiteral("cmd_%1").arg(index));
    button->setAutoDefault(false);
    // A start requested while the run works is not one.
    connect(button, &QPushButton::clicked, this, [this, index] {
        if (!m_running)
            cmd_Click(index);
    });
    m_grid->addWidget(button, row, column);
    m_cmd.insert(index, button);
    return button;
}

QCheckBox *RunForm::addCheckBox(int index, const QString &caption, int row, int column)
{
    auto *box = new QCheckBox(caption, m_frame);
    box->setObjectName(QStringLiteral("chk_%1").arg(index));
    m_grid->addWidget(box, row, column);
    registerField(QLatin1Char('H'), index, box);
    m_chk.insert(index, box);
    return box;
}

void RunForm::addProgressBar(int row, int column)
{
    m_pb = new QProgressBar(m_frame);
    m_pb->setObjectName(QStringLiteral("PB"));
    m_pb->setRange(0, 100);
    m_pb->setValue(0);
    m_grid->addWidget(m_pb, row, column);
}

void RunForm::addControl(QWidget *widget, int row, int column, int rowSpan, int columnSpan)
{
    widget->setParent(m_frame);
    m_grid->addWidget(widget, row, column, rowSpan, columnSpan);
}

void RunForm::SetFocusOrder()
{
    if (m_running)
        return;
    setWorkFile(QString());
    if (m_pb) {
        m_pb->setVisible(true);
        m_pb->setValue(0);
    }
    setRunFocusLists();
    setStatusPanel(1, QString());
}

void RunForm::runOnce(const std::function<void()> &work)
{
    if (m_running)
        return;
    m_running = true;
    setCloseBlocked(true);
    for (QPushButton *button : std::as_const(m_cmd))
        button->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        RunInputBlock block;
        m_sinceEvents.start();
        work();
        // What was queued while the work held the program is delivered now, into the block.
        QCoreApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    for (QPushButton *button : std::as_const(m_cmd))
        button->setEnabled(true);
    setCloseBlocked(false);
    m_running = false;
}

void RunForm::showStatus(const QString &text)
{
    setStatusPanel(1, text);
    // Runs show a text for each row: repaint only now and then.
    keepAnswering(false);
}

void RunForm::showPercent(int percent)
{
    if (!m_pb)
        return;
    const bool moved = m_pb->value() != percent;
    m_pb->setValue(percent);
    keepAnswering(moved);
}

void RunForm::keepAnswering(bool now)
{
    constexpr qint64 kRepaintMs = 200;
    if (!m_running || (!now && m_sinceEvents.elapsed() < kRepaintMs))
        return;
    // Repaints; the run's input block keeps clicks and keys away.
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}
