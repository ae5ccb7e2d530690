/*
 * Builds the splash window: a boxed frame of captions, version and wait text, with two hidden
 * buttons below, centred on the primary screen. showInstitution later swaps the wait text for a
 * name and drops the wait cursor. A key press, a mouse release over any of the three captions, or
 * OK closes the window.
 */
#include "FrmFlash.h"

#include "ProgramVersion.h"

#include "platform/dialogs/MsgBox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

FrmFlash::FrmFlash(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFlash"));
    setWindowTitle(programTitle());
    setCursor(Qt::WaitCursor);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    auto *column = new QVBoxLayout(frame);
    const char *captions[] = {"Orvane", "Software By :", "Quenmar"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        // The dialog filters each caption's events so that eventFilter can close the window on a
        // click.
        label->installEventFilter(this);
        m_label1.append(label);
        column->addWidget(label);
    }
    QFont title = m_label1.at(0)->font();
    // Doubles the first caption's point size, for example from 9 to 18.
    title.setPointSize(title.pointSize() * 2);
    title.setBold(true);
    m_label1.at(0)->setFont(title);

    m_lblVer = new QLabel(QStringLiteral("Version ") + ProgramVersion::text(), frame);
    m_lblVer->setObjectName(QStringLiteral("lblVer"));
    m_lblVer->setAlignment(Qt::AlignCenter);
    m_labelwait = new QLabel(QStringLiteral("Connecting to database, please wait . . ."), frame);
    m_labelwait->setObjectName(QStringLiteral("labelwait"));
    m_labelwait->setAlignment(Qt::AlignCenter);
    m_labelname = new QLabel(frame);
    m_labelname->setObjectName(QStringLiteral("labelname"));
    m_labelname->setAlignment(Qt::AlignCenter);
    m_labelname->hide();
    // Inserted at position 1, so the column reads: first caption, version, "Software By :", third
    // caption, wait text, then the hidden name.
    column->insertWidget(1, m_lblVer);
    column->addWidget(m_labelwait);
    column->addWidget(m_labelname);

    // The sign-in shows these two; nothing enables them.
    m_cmdOk = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("CmdOk"));
    m_cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    m_cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    for (QPushButton *button : {m_cmdOk, m_cmdSysInfo}) {
        button->setEnabled(false);
        button->hide();
    }
    connect(m_cmdOk, &QPushButton::clicked, this, &FrmFlash::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdSysInfo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    resize(420, 260);
    // A 420x260 window on a 1920x1080 screen at 0,0 goes to (1920-420)/2 = 750 and (1080-260)/2 =
    // 410.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void FrmFlash::showInstitution(const QString &company)
{
    // Drops the wait cursor that the constructor set.
    unsetCursor();
    m_labelname->setText(company);
    m_labelwait->hide();
    m_labelname->show();
}

void FrmFlash::keyPressEvent(QKeyEvent *event)
{
    // Every key, Escape included, is taken here and closes the window.
    event->accept();
    close();
}

bool FrmFlash::eventFilter(QObject *watched, QEvent *event)
{
    // qobject_cast yields null for anything that is not a label, and the list holds no null, so
    // only the three captions match. Returning true keeps the release from reaching them.
    if (event->type() == QEvent::MouseButtonRelease && m_label1.contains(qobject_cast<QLabel *>(watched))) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
