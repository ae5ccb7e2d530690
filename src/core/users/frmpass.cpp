/*
 * Password-change window for the signed-in user. The window holds three masked boxes: old, new and
 * confirmation. OK checks that all three are filled, verifies the old password against the stored
 * user row, and checks that new and confirmation agree. It then stores the hash through UserStore
 * and clears the boxes. An event filter on the boxes shows a hint in the status bar and lets Enter
 * and Up move between fields. When the window lives in an MDI subwindow, it re-centres that frame
 * in the MDI viewport each time the frame becomes active.
 */
#include "frmpass.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/Session.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

frmpass::frmpass(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmpass"));
    setWindowTitle(QStringLiteral("Password Change . . ."));
    // The window is deleted when it closes, whether it is closed by Cancel or by its frame.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *fields = new QFormLayout;
    const char *labels[] = {"Old Password", "New Password", "Confirm Password"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("text_%1").arg(i));
        // The same limit as the stored password field. Box 0 is the old password, box 1 the new
        // one and box 2 the confirmation.
        box->setMaxLength(UserPassword::maxLength);
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 64")); // shown as "@"
        // Enter and Up are handled in eventFilter, ahead of each box's own key handling.
        box->installEventFilter(this);
        fields->addRow(QLatin1String(labels[i]), box);
        m_text << box;
    }
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    // Enter presses the focused button, as in a dialog.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &frmpass::CmdOk_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmpass::CmdCancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_panel1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_statusBar);
    // Tab moves from the confirmation box on to OK, then to Cancel.
    setTabOrder(m_text[2], m_ok);
    setTabOrder(m_ok, m_cancel);

    ApplyAppearance(this);
}

QString frmpass::statusPanel1() const
{
    return m_panel1->text();
}

void frmpass::clearscr()
{
    for (QLineEdit *box : std::as_const(m_text))
        box->clear();
}

void frmpass::CmdOk_Click()
{
    // Whitespace-only input counts as empty. Focus goes to the first empty box, and nothing is
    // read from the database.
    for (QLineEdit *box : std::as_const(m_text)) {
        if (box->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Information Should be Entered"), MsgButtons::Ok, MsgIcon::Exclamation);
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    UserStore store(m_session.gConn);
    std::optional<UserRow> user;
    // The row is looked up by the signed-in user's name from the session. A failed query shows the
    // SQL error and stops the change.
    if (!store.findUser(m_session.gUserName, &user)) {
        MsgBox(Sql::errorMessage(store.error()), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // The change is refused when no row exists for that name or when verification answers No.
    if (!user || UserPassword::verify(user->password, m_text[0]->text()) == UserPassword::Match::No) {
        MsgBox(QStringLiteral("Invalid Password"), MsgButtons::Ok, MsgIcon::Exclamation);
        m_text[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Both entries are compared after trimming, so surrounding spaces do not cause a mismatch.
    if (m_text[1]->text().trimmed() != m_text[2]->text().trimmed()) {
        MsgBox(QStringLiteral("Mismatch - Confirm New Password"), MsgButtons::Ok, MsgIcon::Exclamation);
        m_text[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An empty hash means hashing failed, and nothing is written.
    const QString hash = UserPassword::hash(m_text[2]->text());
    if (hash.isEmpty()) {
        MsgBox(QStringLiteral("The password could not be hashed"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // The password is written under the name stored in the row that was found.
    if (!store.setPassword(user->name, hash)) {
        MsgBox(Sql::errorMessage(store.error()), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("Password has been changed Successfully"), MsgButtons::Ok, MsgIcon::Information);
    // The window stays open with empty boxes, ready for another change.
    clearscr();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void frmpass::CmdCancel_Click()
{
    // Inside an MDI area, the frame is closed, which closes and deletes this widget too. Otherwise
    // the widget closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

bool frmpass::eventFilter(QObject *watched, QEvent *event)
{
    // Only the three password boxes are handled here. Any other watched object goes straight to
    // the base filter.
    const int index = int(m_text.indexOf(qobject_cast<QLineEdit *>(watched)));
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        m_panel1->setText(index == 0 ? QStringLiteral("Enter Old Password Max 10 characters")
                                     : QStringLiteral("Enter New Password Max 10 characters"));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter moves forward and swallows the key: box 0 goes to box 1, box 1 to box 2, and box 2
        // to OK.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget *next = index < 2 ? static_cast<QWidget *>(m_text[index + 1]) : m_ok;
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Up moves back one box. In box 0 it is not swallowed and reaches the box as usual.
        if (key == Qt::Key_Up && index > 0) {
            m_text[index - 1]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmpass::centreOnMainWindow()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // This does nothing unless the widget sits in an MDI subwindow that belongs to an area.
    if (!frame || !frame->mdiArea())
        return;
    const QWidget *area = frame->mdiArea()->viewport();
    // Centres the frame in the MDI viewport. For example, a 300×200 frame in an 800×600 viewport
    // moves to (250, 200).
    frame->move(area->width() / 2 - frame->width() / 2, area->height() / 2 - frame->height() / 2);
}

void frmpass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the main window each time the window is activated.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The signal is connected once per frame. The QPointer resets to null if the frame is
        // destroyed, so a later new frame is connected again.
        if (m_watchedFrame != frame) {
            m_watchedFrame = frame;
            connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // Only the change from inactive to active re-centres the frame, not every
                    // state change.
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                        centreOnMainWindow();
                });
        }
        centreOnMainWindow();
    }
}
