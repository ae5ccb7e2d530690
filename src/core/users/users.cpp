/*
 * Record form for user accounts: each user's name, section, rights tree and, for a new user, a
 * password. The form's mode moves between browse, add, edit and delete. AEDproc enters a mode, and
 * restoreToolbar always returns to browse and clears the form. m_fieldTable marks each field as
 * mandatory and confirmed. checkBox confirms fields as the user leaves them, and CheckFieldTable
 * reports the unconfirmed ones on save. Rights come from a RightsTree rebuilt from the host's menu
 * bar for every user shown. All reads and writes go through UserStore on the session's main
 * connection.
 */
#include "users.h"

#include "core/admin/ApplyAppearance.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/forms/FormRoutines.h"
#include "core/session/CommandHost.h"
#include "core/session/CommandTarget.h"
#include "core/session/Session.h"
#include "core/signin/Rights.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "core/users/RightsTree.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These are the form-mode codes kept by the shell (browse, add, edit, delete). kSave is the focus
// tag that tells checkBox it runs on behalf of save.
const QString kMessage = QStringLiteral("Message");
const QString kBrowse = QStringLiteral("Z");
const QString kAdd = QStringLiteral("A");
const QString kEdit = QStringLiteral("E");
const QString kDelete = QStringLiteral("D");
const QString kSave = QStringLiteral("save");

QLineEdit *makeBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

users::users(QWidget *parent) : ChildFormShell(Family::Record, parent)
{
    setObjectName(QStringLiteral("users"));
    setWindowTitle(QStringLiteral("Permissions . . ."));
    // Esc while editing always cancels, in the tree as well.
    setEscLeftToGrid(false);

    auto *userFrame = new QGroupBox(QStringLiteral("User "), this);
    auto *grid = new QGridLayout(userFrame);
    // Only slots 0, 5 and 6 are filled. The other slots stay null, so the code indexes only those
    // three.
    m_text.resize(7);
    m_text[0] = makeBox(userFrame, QStringLiteral("text_0"), 15);
    m_text[0]->setProperty(CommandTarget::tagProperty, QStringLiteral("username"));
    // text_5 only repeats the user name beside the ID box. The user never types in it.
    m_text[5] = makeBox(userFrame, QStringLiteral("text_5"), 15);
    m_text[5]->setReadOnly(true);
    m_text[5]->setFocusPolicy(Qt::NoFocus);
    m_text[6] = makeBox(userFrame, QStringLiteral("text_6"), 10);
    m_text[6]->setProperty(CommandTarget::tagProperty, QStringLiteral("section"));
    m_password = makeBox(userFrame, QStringLiteral("password"), UserPassword::maxLength);
    m_confirmation = makeBox(userFrame, QStringLiteral("confirmation"), UserPassword::maxLength);
    for (QLineEdit *box : {m_password, m_confirmation})
        box->setEchoMode(QLineEdit::Password);

    auto addRow = [&](int row, const QString &caption, QLineEdit *box, QWidget *beside = nullptr) {
        auto *label = new QLabel(caption, userFrame);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        return label;
    };
    addRow(0, QStringLiteral("User ID"), m_text[0], m_text[5]);
    addRow(1, QStringLiteral("Section"), m_text[6]);
    // The labels and boxes of both password rows are kept together so they can be shown only while
    // adding.
    m_passwordRow << addRow(2, QStringLiteral("Password"), m_password) << m_password;
    m_passwordRow << addRow(3, QStringLiteral("Confirm Password"), m_confirmation) << m_confirmation;
    registerField(QLatin1Char('T'), 0, m_text[0]);
    registerField(QLatin1Char('T'), 5, m_text[5]);
    registerField(QLatin1Char('T'), 6, m_text[6]);

    auto *rightsFrame = new QGroupBox(QStringLiteral("Permission"), this);
    auto *rightsLayout = new QVBoxLayout(rightsFrame);
    m_tree = new QTreeWidget(rightsFrame);
    m_tree->setObjectName(QStringLiteral("tvwoptions_0"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(320, 300);
    auto *treeLabel = new QLabel(QStringLiteral("Available screens"), rightsFrame);
    treeLabel->setBuddy(m_tree);
    rightsLayout->addWidget(treeLabel);
    rightsLayout->addWidget(m_tree);
    m_rights = new RightsTree(m_tree);

    addFrame(userFrame);
    addFrame(rightsFrame);
    m_frames << userFrame << rightsFrame;
    setTabOrder(m_text[0], m_text[6]);
    setTabOrder(m_text[6], m_password);
    setTabOrder(m_password, m_confirmation);
    setTabOrder(m_confirmation, m_tree);

    // In add and edit, retyping the name withdraws its confirmation until checkBox accepts the new
    // name. The isEmpty test covers the time before InitFieldTable first runs.
    connect(m_text[0], &QLineEdit::textChanged, this, [this] {
        if ((FormMode() == kAdd || FormMode() == kEdit) && !m_fieldTable.isEmpty())
            m_fieldTable[0].confirmed = false;
    });
    // The password row counts as confirmed while its normalised text is non-empty. The size test
    // guards against the table still being empty before the first AEDproc.
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (m_fieldTable.size() > 2)
            m_fieldTable[2].confirmed = !UserPassword::normalise(typed).isEmpty();
    });

    ApplyAppearance(this);
    // The repeated user name stands out from the entry fields.
    QPalette shown = m_text[5]->palette();
    shown.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    m_text[5]->setPalette(shown);
    QFont bold = m_text[5]->font();
    bold.setBold(true);
    m_text[5]->setFont(bold);

    // The form starts in browse with both frames disabled and the password rows hidden, the same
    // state restoreToolbar returns to.
    setFormMode(kBrowse);
    for (QGroupBox *frame : std::as_const(m_frames))
        frame->setEnabled(false);
    for (QWidget *widget : std::as_const(m_passwordRow))
        widget->setVisible(false);
}

bool users::openNavigation(FormError &error)
{
    UserStore store(session().gConn);
    std::shared_ptr<NavRecordset> rows = store.navigation();
    // The recordset and the store's error are handed on to the shell together. takeNavigation
    // decides what counts as failure.
    return takeNavigation(std::move(rows), store.error(), error);
}

void users::showError(const QString &text)
{
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, kMessage);
}

void users::InitFieldTable()
{
    // The table is rebuilt on each AEDproc, which clears every confirmation. Each row gives a
    // caption, a box, whether it is mandatory, and whether it is confirmed.
    m_fieldTable = {
        FieldRow{QStringLiteral("User Name"), m_text[0], true, false},
        FieldRow{QStringLiteral("Section"), m_text[6], true, false},
        // Only a new user is given a password here; a password is changed by its user.
        FieldRow{QStringLiteral("Password"), m_password, false, false},
    };
}

users::FieldRow *users::rowOf(const QLineEdit *box)
{
    // This returns the row for a box, or null for a box with no row, such as the confirmation box.
    for (FieldRow &row : m_fieldTable) {
        if (row.box == box)
            return &row;
    }
    return nullptr;
}

bool users::CheckFieldTable()
{
    QString missing;
    QLineEdit *first = nullptr;
    // For example, add with nothing confirmed lists "USER NAME", "SECTION" and "PASSWORD", each
    // ending in '\r'.
    for (const FieldRow &row : std::as_const(m_fieldTable)) {
        if (!row.mandatory || row.confirmed)
            continue;
        missing += row.caption.toUpper() + QLatin1Char('\r');
        if (!first)
            first = row.box;
    }
    if (missing.isEmpty())
        return true;
    showError(QStringLiteral("Values of the following field(s) are missing or invalid ") + QLatin1Char('\r') + missing);
    // Focus goes to the first missing field, but only if that box is enabled.
    if (first && first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
    return false;
}

void users::AddItems()
{
    const QMenuBar *bar = nullptr;
    // The rights tree follows the menu bar of the host only when the host is a QMainWindow. Any
    // other host gives a null bar, and build then leaves the tree empty.
    if (auto *main = dynamic_cast<QMainWindow *>(host()))
        bar = main->menuBar();
    m_rights->build(bar);
    // Pops every stacked override cursor, not just one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void users::showUser(const UserRow &user)
{
    ClearForm(this);
    m_text[0]->setText(user.name);
    m_text[5]->setText(user.name);
    m_text[6]->setText(user.section);
    // The section and rights as opened are kept so updateRights can detect a change made since the
    // user was opened.
    m_openedSection = user.section;
    m_openedPermission = user.permission;
    // The tree is rebuilt, and therefore all unchecked, before this user's rights are ticked.
    AddItems();
    m_rights->tick(user.permission);
}

bool users::loadUser(const QString &name)
{
    UserStore store(session().gConn);
    std::optional<UserRow> user;
    // A failed query and a missing user both return false after a message, and the form is left
    // unchanged.
    if (!store.findUserRights(name, &user)) {
        showError(Sql::shownError(store.error()));
        return false;
    }
    if (!user) {
        MsgBox(QStringLiteral("No records found."));
        return false;
    }
    showUser(*user);
    return true;
}

void users::display_record(std::shared_ptr<NavRecordset> &rsdisp, const QString &tagname)
{
    if (!rsdisp || rsdisp->bof() || rsdisp->eof()) {
        MsgBox(QStringLiteral("No records found."));
        if (m_text[0]->isEnabled())
            m_text[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    Q_UNUSED(tagname) // every word shows the user read afresh
    loadUser(rsdisp->value(QStringLiteral("fusername")).toString());
}

void users::AEDproc(const QString &operation)
{
    InitFieldTable();
    m_frames[0]->setEnabled(true);
    m_text[0]->setEnabled(true);
    setStatusPanel(1, QString());
    setStatusPanel(2, QString());
    if (operation == QLatin1String("add")) {
        setFormMode(kAdd);
        ClearForm(this);
        AddItems();
        // Only a new user must have a password. The password rows become visible for add only.
        m_fieldTable[2].mandatory = true;
        for (QWidget *widget : std::as_const(m_passwordRow))
            widget->setVisible(true);
        m_text[0]->setFocus(Qt::OtherFocusReason);
    } else if (operation == QLatin1String("edit")) {
        setFormMode(kEdit);
        if (const QString shown = m_text[0]->text().trimmed(); !shown.isEmpty()) {
            // Edited as stored now, not as it was when browsing showed it.
            if (!loadUser(shown)) {
                // When the user can no longer be read, the edit is dropped and the form goes back
                // to browse.
                restoreToolbar();
                return;
            }
            m_fieldTable[0].confirmed = true;
            m_fieldTable[1].confirmed = true;
            m_frames[1]->setEnabled(true);
            m_tree->setFocus(Qt::OtherFocusReason);
        } else {
            // With no user shown, the user picks one in the name box, with F1 or by typing.
            // checkBox then loads the user and confirms the fields.
            m_text[0]->setFocus(Qt::OtherFocusReason);
        }
    } else if (operation == QLatin1String("delete")) {
        setFormMode(kDelete);
        // Deleting starts when the typed name is checked on leaving the box or on save, which then
        // calls DeleteRecord.
        m_text[0]->setFocus(Qt::OtherFocusReason);
    }
}

void users::CmdSave_Click()
{
    // The focused box has not been left yet, so it is checked here first with the save tag, which
    // suppresses its mandatory message.
    if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        box && isOwnBox(box) && !box->text().trimmed().isEmpty()) {
        checkBox(box, kSave);
        if (FormMode() == kBrowse)
            return; // the check ran a deletion, which ended the operation
    }
    // The rights are read before the field check, and restoreToolbar clears them afterwards.
    m_rightsString = m_rights->rightsString();
    if (!CheckFieldTable())
        return;
    const QString mode = FormMode();
    const QString name = m_text[0]->text().trimmed();
    const QString section = m_text[6]->text().trimmed();
    UserRow user{name, QString(), m_rightsString, section};
    if (mode == kAdd) {
        // Both entries are compared after normalising, but the hash is made from the password box
        // as typed.
        if (UserPassword::normalise(m_password->text()) != UserPassword::normalise(m_confirmation->text())) {
            showError(QStringLiteral("Mismatch - Confirm Password"));
            m_confirmation->setFocus(Qt::OtherFocusReason);
            return;
        }
        user.password = UserPassword::hash(m_password->text());
        if (user.password.isEmpty()) {
            showError(QStringLiteral("The password could not be hashed"));
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatusPanel(1, QStringLiteral("Saving, Please wait..."));
    UserStore store(session().gConn);
    bool saved = true;
    // In delete mode neither call runs: saved stays true, and the form only requeries and returns
    // to browse.
    if (mode == kAdd)
        saved = store.addUser(user);
    else if (mode == kEdit)
        saved = store.updateRights(name, section, m_rightsString,
                                   UserRow{name, QString(), m_openedPermission, m_openedSection});
    QApplication::restoreOverrideCursor();
    // The override cursor has already been popped, so error messages appear with the normal
    // cursor.
    if (!saved) {
        setStatusPanel(1, QString());
        if (mode == kEdit && store.changedSinceOpened()) {
            // Only the user opened again, as stored now, can be edited.
            showError(Sql::errorDescription(store.error()));
            restoreToolbar();
            return;
        }
        // Nothing was stored: the mode and everything typed stay for another F6.
        showError(Sql::shownError(store.error()));
        return;
    }
    FormError requery;
    // After a successful write, the navigation set is reloaded so browsing sees the change, and
    // any reload error is shown.
    if (!openNavigation(requery))
        showFormError(requery);
    restoreToolbar();
}

void users::DeleteRecord()
{
    const QString name = m_text[0]->text().trimmed();
    // The administrator account and the account signed in now, compared without case and after
    // trimming, are refused before any confirmation is asked.
    if (Rights::isAdministrator(name) || name.compare(session().gUserName.trimmed(), Qt::CaseInsensitive) == 0) {
        showError(Rights::isAdministrator(name) ? QStringLiteral("The user ADMIN cannot be deleted")
                                                : QStringLiteral("You cannot delete the user you signed in as"));
        restoreToolbar();
        return;
    }
    const MsgAnswer answer =
        MsgBox(QStringLiteral("Confirm deletion"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete"));
    if (answer == MsgAnswer::Yes) {
        UserStore store(session().gConn);
        // A failed delete is reported with the SQL error parts joined by ", ". On success the
        // navigation set is reloaded.
        if (!store.deleteUser(name)) {
            const QSqlError error = store.error();
            MsgBox(QStringLiteral("Error : ") + Sql::errorMessage(error, QStringLiteral(", ")),
                   MsgButtons::Ok, MsgIcon::Information, kMessage);
        } else {
            FormError requery;
            if (!openNavigation(requery))
                showFormError(requery);
        }
    } else {
        m_text[0]->setEnabled(true);
    }
    // Every outcome, whether deleted, refused by the store or answered No, ends back in browse.
    restoreToolbar();
}

void users::restoreToolbar()
{
    setFormMode(kBrowse);
    ClearForm(this);
    m_text[0]->setEnabled(false);
    for (QGroupBox *frame : std::as_const(m_frames))
        frame->setEnabled(false);
    for (QWidget *widget : std::as_const(m_passwordRow))
        widget->setVisible(false);
    setStatusPanel(1, QString());
    // Panel 2 shows the key help that browse offers.
    setStatusPanel(2, QStringLiteral(" F4-Add, F5-Edit, F6-Save, F7-Delete, F11-Cancel"));
    m_rightsString.clear();
    // The host's mode is set only when a host exists.
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void users::cmdCancel_Click()
{
    restoreToolbar();
}

void users::cmdsearch_Click()
{
    // The search command is never enabled here: users are found with F1 in the user-name box.
}

bool users::isOwnBox(const QObject *object) const
{
    // Asked for every event of the program, also while the window is being built.
    return object && (object == m_text.value(0) || object == m_text.value(6) || object == m_password
                      || object == m_confirmation);
}

void users::enterBox(QLineEdit *box)
{
    if (FormMode() == kBrowse)
        return;
    // Queued so the selection happens after focus-in handling has finished. Without the queue,
    // that handling could undo it.
    QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    QString what;
    if (box == m_text[0])
        what = QStringLiteral(" User name");
    else if (box == m_password || box == m_confirmation)
        what = QStringLiteral(" Password");
    // For example, the name box gives "Enter User name, Maximum length 15". The section box gets
    // no field word: "Enter, Maximum length 10".
    setStatusPanel(1, QStringLiteral("Enter") + what + QStringLiteral(", Maximum length ")
                          + QString::number(box->maxLength()));
    setStatusPanel(2, box == m_text[0] && FormMode() != kAdd ? QStringLiteral(" Press F1 for help") : QString());
}

bool users::keyInBox(QLineEdit *box, QKeyEvent *event)
{
    const int key = event->key();
    // Enter, Return and Down move forward: name to section, section to password (only while the
    // password rows show), and password to confirmation. Any other box enables the rights frame
    // and moves into the tree.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        if (box == m_text[0]) {
            m_text[6]->setFocus(Qt::TabFocusReason);
        } else if (box == m_text[6] && m_password->isVisible()) {
            m_password->setFocus(Qt::TabFocusReason);
        } else if (box == m_password) {
            m_confirmation->setFocus(Qt::TabFocusReason);
        } else {
            m_frames[1]->setEnabled(true);
            m_tree->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    // Up is swallowed in every one of these boxes.
    if (key == Qt::Key_Up)
        return true;
    // F1 looks up a user only in edit and delete, where an existing user is wanted. The lookup
    // fills both the name box and the text_5 display.
    if (key == Qt::Key_F1 && box == m_text[0] && (FormMode() == kEdit || FormMode() == kDelete)) {
        m_text[0]->clear();
        lookUpInto(QStringLiteral("masuser"), QStringLiteral("fusername as Users, fusername as Name"), QString(), {},
                   m_text[0], m_text[5]);
        m_text[0]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Names and sections are typed in capitals.
    const QString typed = event->text();
    // Password entries, control keys and multi-character text pass through unchanged.
    if (box == m_password || box == m_confirmation || typed.size() != 1 || !typed.at(0).isPrint())
        return false;
    const QChar upper = typed.at(0).toUpper();
    // Characters that are already capitals pass through. So the replacement event, which comes
    // back through this filter, is not replaced again.
    if (upper == typed.at(0))
        return false;
    // The lower-case key is resent as its capital and the original is swallowed. For example, "a"
    // arrives in the box as "A".
    QKeyEvent replaced(QEvent::KeyPress, key, event->modifiers(), QString(upper), event->isAutoRepeat());
    QCoreApplication::sendEvent(box, &replaced);
    return true;
}

bool users::focusStaysWithUs(const QWidget *newFocus) const
{
    if (!newFocus)
        return false;
    // This form and all of its children count as staying.
    if (newFocus == this || isAncestorOf(newFocus))
        return true;
    // A dialog or other top-level window takes the focus away, and leaving for it is not checked.
    if (newFocus->window() != window())
        return false;
    // The main window's own controls count; another child window does not.
    for (const QWidget *w = newFocus; w; w = w->parentWidget()) {
        // Any MDI subwindow on the path up means another child window, or this form's own frame,
        // received the focus.
        if (qobject_cast<const QMdiSubWindow *>(w))
            return false;
    }
    return true;
}

void users::leaveBox(QLineEdit *box, QWidget *newFocus)
{
    // In browse nothing is checked, and moving to another window skips the check too.
    if (FormMode() == kBrowse || !focusStaysWithUs(newFocus))
        return;
    if (QApplication::focusWidget() != newFocus)
        return; // the focus moved on again meanwhile; the later move decides
    const QString tag = controlTag(newFocus).toLower();
    // Moving to Cancel, Exit or Search skips the check, so the user can abandon or search without
    // first fixing the field.
    if (tag == QLatin1String("cancel") || tag == QLatin1String("exit") || tag == QLatin1String("search"))
        return;
    // Moving back within the form from an empty box skips the check, so earlier fields can be
    // reached freely.
    if (box->text().trimmed().isEmpty() && isAncestorOf(newFocus) && tabIndex(newFocus) < tabIndex(box))
        return;
    checkBox(box, tag);
}

bool users::checkBox(QLineEdit *box, const QString &newFocusTag)
{
    FieldRow *row = rowOf(box);
    const QString value = box->text().trimmed();
    // An empty mandatory field is refused. During save no message is shown here, because
    // CheckFieldTable will list it.
    if (row && row->mandatory && value.isEmpty()) {
        if (newFocusTag != kSave) {
            showError(QStringLiteral("Information should be entered"));
            box->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    if (box == m_text[0]) {
        bool passed = false;
        if (FormMode() == kAdd) {
            // Adding requires that the name is not stored yet.
            passed = CheckCode(QStringLiteral("masuser"), kAdd, QStringLiteral("Fusername"), box->text(),
                               QStringLiteral("User Name already exists"), QString(), QString());
        } else if (FormMode() == kEdit || FormMode() == kDelete) {
            // Edit and delete require a stored name, and that user is then loaded into the form. A
            // failed load counts as a failed check.
            passed = CheckCode(QStringLiteral("masuser"), kEdit, QStringLiteral("Fusername"), box->text(),
                               QStringLiteral("Invalid User Name"), QString(), QString())
                     && loadUser(value);
            if (passed) {
                // Both fields of the user just shown are valid.
                m_fieldTable[0].confirmed = true;
                m_fieldTable[1].confirmed = true;
                if (FormMode() == kDelete) {
                    // In delete mode a valid name starts the deletion at once. DeleteRecord
                    // returns the form to browse, which is what CmdSave_Click tests for.
                    DeleteRecord();
                    return true;
                }
            }
        }
        if (!m_fieldTable.isEmpty())
            m_fieldTable[0].confirmed = passed;
        if (!passed)
            box->setFocus(Qt::OtherFocusReason);
        return passed;
    }
    // A non-empty section is always accepted, since an empty mandatory one returned earlier. The
    // password is confirmed by its textChanged handler instead.
    if (box == m_text[6] && row)
        row->confirmed = true;
    return true;
}

bool users::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here (the shell watches the whole application).
    if (isOwnBox(watched)) {
        auto *box = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            enterBox(box);
            break;
        case QEvent::FocusOut: {
            // Checked once the focus has arrived, as the box's lost-focus handler runs after the move.
            QPointer<QLineEdit> left(box);
            // When FocusOut arrives, the focus widget is already the control receiving the focus.
            // Both pointers become null if either widget is destroyed before the queued call runs.
            QPointer<QWidget> arrived(QApplication::focusWidget());
            QMetaObject::invokeMethod(
                this,
                [this, left, arrived] {
                    if (left && arrived)
                        leaveBox(left, arrived);
                },
                Qt::QueuedConnection);
            break;
        }
        case QEvent::KeyPress:
            // Keys handled by keyInBox stop here. All others reach the shell's filter as usual.
            if (keyInBox(box, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return ChildFormShell::eventFilter(watched, event);
}
