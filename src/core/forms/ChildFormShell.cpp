/*
 * Shared behaviour of the working child windows. Each window builds a frame layout and a two-panel
 * status bar, then installs itself as an application-wide event filter. Activation comes from its
 * MDI sub-window's state changes, hooked by attachToSubWindow on show and on reparenting, or from
 * changeEvent when it stands alone. Form_Activate makes it the session's active form, opens
 * navigation, applies the family's first command pattern once and later restores the toolbar state
 * saved on deactivation. Close requests through closeEvent and the sub-window's Close in
 * eventFilter are refused unless the program is unloading the window or a report or run window
 * could remove its report file. Keys reach handleFormKey through the filter with key preview,
 * otherwise through keyPressEvent.
 */
#include "ChildFormShell.h"

#include "core/session/CommandHost.h"
#include "core/session/CommandTarget.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The browse form mode; arrow keys turn into navigation commands only while m_formMode equals it.
const QString kBrowse = QStringLiteral("Z");
} // namespace

ChildFormShell::ChildFormShell(Family family, QWidget *parent) : QWidget(parent), m_family(family)
{
    // An accepted close destroys the window, and the destructor then clears the session's active
    // form if it still points here.
    setAttribute(Qt::WA_DeleteOnClose);
    // Report and run windows start with an empty mode, so handleFormKey reacts only to Esc in
    // them.
    m_formMode = hasNavigation() ? kBrowse : QString();
    m_keyPreview = family == Family::Record || family == Family::GridEntry;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frameLayout = new QVBoxLayout;
    m_frameLayout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(m_frameLayout, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_statusBar->addWidget(panel, 1); // two panels of half the width each
        m_panels << panel;
    }
    layout->addWidget(m_statusBar);
    // Filtering every object lets eventFilter see the sub-window's Close events and key presses
    // aimed at child fields before those fields handle them.
    qApp->installEventFilter(this);
}

ChildFormShell::~ChildFormShell()
{
    if (Session::current().gActiveForm == this)
        Session::current().gActiveForm = nullptr;
}

bool ChildFormShell::hasNavigation() const
{
    return m_family == Family::Record || m_family == Family::GridMaster || m_family == Family::GridEntry;
}

void ChildFormShell::setFocusLists(const QString &mandatory, const QString &order)
{
    mandList = mandatory;
    // Empty entries are not counted: "T0,,T1," gives 2.
    mandCount = int(mandatory.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
    navList = order;
    navCount = int(order.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
}

void ChildFormShell::registerField(QChar letter, int index, QWidget *widget)
{
    // Keyed by the FieldKey's string form, so registering the same letter and index again replaces
    // the earlier widget.
    m_fields.insert(FieldKey{letter, index}.toString(), widget);
}

FieldKey ChildFormShell::fieldKey(const QWidget *widget) const
{
    // A linear search by value; a widget that was never registered gives a default FieldKey.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value() == widget)
            return parseFieldKey(it.key());
    }
    return {};
}

int ChildFormShell::tabIndex(const QWidget *widget) const
{
    if (!widget || !(widget == this || isAncestorOf(widget)))
        return -1;
    QList<const QWidget *> chain;
    // The focus chain is a ring that starts at this window; the walk stops just before it would
    // return here, and the 100000 cap ends it if the ring never closes.
    for (const QWidget *w = this; chain.size() < 100000; w = w->nextInFocusChain()) {
        chain << w;
        if (w->nextInFocusChain() == this)
            break;
    }
    // A widget inside a compound control (a grid's cell editor) takes the place of the control.
    for (const QWidget *target = widget; target; target = target->parentWidget()) {
        if (const qsizetype at = chain.indexOf(target); at >= 0)
            return int(at);
    }
    return -1;
}

QString ChildFormShell::controlTag(const QWidget *widget) const
{
    // The walk stops below this window, so the window's own tag is never returned.
    for (const QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        const QString tag = w->property(CommandTarget::tagProperty).toString();
        if (!tag.isEmpty())
            return tag;
    }
    return {};
}

QString ChildFormShell::statusPanel(int panel) const
{
    // Panels are numbered from 1; 0 or 3 gives an empty string.
    return panel >= 1 && panel <= m_panels.size() ? m_panels.at(panel - 1)->text() : QString();
}

void ChildFormShell::setStatusPanel(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panels.size())
        m_panels.at(panel - 1)->setText(text);
}

void ChildFormShell::addFrame(QWidget *frame)
{
    // Names follow the order of adding: Frame_0, Frame_1 and so on.
    frame->setObjectName(QStringLiteral("Frame_%1").arg(m_frames.size()));
    m_frames << frame;
    // Only the first frame is centred horizontally; later ones take the layout's default
    // alignment.
    m_frameLayout->addWidget(frame, 0, m_frames.size() == 1 ? Qt::AlignHCenter : Qt::Alignment());
}

void ChildFormShell::setKeyPreview(bool on)
{
    m_keyPreview = on;
}

CommandHost *ChildFormShell::host() const
{
    return Session::current().gMainWindow;
}

Session &ChildFormShell::session() const
{
    return Session::current();
}

QMdiSubWindow *ChildFormShell::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void ChildFormShell::showFormError(const FormError &error)
{
    // An error the database gave no number for shows its text alone.
    const QString number = error.number.trimmed();
    MsgBox(QStringLiteral("Error Occurred : ") + (number.isEmpty() ? QString() : number + QStringLiteral(" . ")) +
           error.description);
}

bool ChildFormShell::closeForm()
{
    // The same mark the main window sets when it unloads a window.
    setProperty(CommandTarget::unloadingProperty, true);
    QWidget *closing = this;
    if (QMdiSubWindow *sub = subWindow()) {
        sub->setProperty(CommandTarget::unloadingProperty, true);
        closing = sub;
    }
    // Closing the sub-window goes through eventFilter, where the marks just set make unloading()
    // true so the close passes.
    const bool closed = closing->close();
    // A refused close clears both marks, so a later click on the close box is again treated as the
    // user's.
    if (!closed) {
        setProperty(CommandTarget::unloadingProperty, false);
        closing->setProperty(CommandTarget::unloadingProperty, false);
    }
    return closed;
}

bool ChildFormShell::unloading() const
{
    const QMdiSubWindow *sub = subWindow();
    // Any one of three signs counts: a close already allowed, this window's mark or its
    // sub-window's mark.
    return m_closeAllowed || property(CommandTarget::unloadingProperty).toBool()
           || (sub && sub->property(CommandTarget::unloadingProperty).toBool());
}

void ChildFormShell::restoreToolbar()
{
    if (CommandHost *h = host())
        h->SetMode(QStringLiteral("N"));
}

bool ChildFormShell::openNavigation(FormError &)
{
    return true;
}

FormError FormError::fromSql(const QSqlError &error)
{
    return {Sql::errorNumber(error), Sql::errorDescription(error)};
}

bool ChildFormShell::takeNavigation(std::shared_ptr<NavRecordset> rows, const QSqlError &cause, FormError &error)
{
    if (!rows) {
        error = FormError::fromSql(cause);
        return false;
    }
    // The session now shares the rows as gNavRs in place of any earlier recordset.
    session().gNavRs = std::move(rows);
    return true;
}

void ChildFormShell::setFirstPattern()
{
    CommandHost *h = host();
    if (!h)
        return;
    switch (m_family) {
    case Family::Record:
    case Family::GridEntry:
        restoreToolbar();
        break;
    case Family::GridMaster:
        h->SetMode(QStringLiteral("N"));
        for (const char *word : {"delete", "search", "first", "previous", "next", "last"})
            h->setCommandEnabled(QLatin1String(word), false);
        h->setCommandEnabled(QStringLiteral("preview"), true);
        break;
    case Family::Report:
        h->SetMode(QStringLiteral("X"));
        for (const char *word : {"preview", "spool", "exit"})
            h->setCommandEnabled(QLatin1String(word), true);
        break;
    case Family::Run:
        h->SetMode(QStringLiteral("X"));
        h->setCommandEnabled(QStringLiteral("preview"), false);
        h->setCommandEnabled(QStringLiteral("exit"), true);
        break;
    }
}

void ChildFormShell::Form_Activate()
{
    Session &s = session();
    // The destructor clears this again if the window goes while still active.
    s.gActiveForm = this;
    CommandHost *h = host();
    if (h)
        h->setStatusPanel(5, windowTitle());
    if (hasNavigation()) {
        FormError error;
        // A failed navigation query shows its error, restores browse mode and skips both the
        // toolbar pattern and SetFocusOrder.
        if (!openNavigation(error)) {
            showFormError(error);
            restoreToolbar();
            return;
        }
    }
    // The first activation applies the family pattern; every later one restores what
    // Form_Deactivate saved under the window's object name.
    if (FirstActivate) {
        FirstActivate = false;
        setFirstPattern();
    } else if (h) {
        h->LoadToolbarState(objectName());
    }
    // Grid-entry windows enable preview again after either the first pattern or the restored
    // state.
    if (m_family == Family::GridEntry && h)
        h->setCommandEnabled(QStringLiteral("preview"), true);
    SetFocusOrder();
}

void ChildFormShell::Form_Deactivate()
{
    if (CommandHost *h = host())
        h->SaveToolbarState(objectName());
}

void ChildFormShell::attachToSubWindow()
{
    QMdiSubWindow *sub = subWindow();
    // Returns early while attached to the same sub-window, so the lambda is connected once per
    // sub-window.
    if (sub == m_subWindow)
        return;
    // Connections to a former sub-window are dropped so its state no longer drives this window.
    if (m_subWindow)
        disconnect(m_subWindow, nullptr, this, nullptr);
    m_subWindow = sub;
    if (!sub)
        return;
    // Its close requests reach eventFilter through the application-wide filter.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        const bool active = now.testFlag(Qt::WindowActive);
        // The signal also fires on minimise or maximise; only a change of the active flag, tracked
        // in m_active, counts.
        if (active == m_active)
            return;
        m_active = active;
        if (active)
            Form_Activate();
        else
            Form_Deactivate();
    });
}

void ChildFormShell::centreInMainWindow()
{
    QMdiSubWindow *sub = subWindow();
    if (!sub || !sub->mdiArea())
        return;
    const QWidget *area = sub->mdiArea()->viewport();
    // Centres in the MDI viewport: a 1000 by 600 area and a 400 by 300 window give the position
    // (300, 150).
    sub->move(area->width() / 2 - sub->width() / 2, area->height() / 2 - sub->height() / 2);
}

void ChildFormShell::showEvent(QShowEvent *event)
{
    attachToSubWindow();
    // Centring happens on the first show only, so a window the user moved keeps its place when
    // shown again.
    if (!m_centred) {
        m_centred = true;
        centreInMainWindow();
    }
    QWidget::showEvent(event);
}

void ChildFormShell::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        attachToSubWindow();
    // A window shown on its own, outside the main window's work area.
    if (event->type() == QEvent::ActivationChange && !subWindow()) {
        const bool active = isActiveWindow();
        if (active != m_active) {
            m_active = active;
            if (active)
                Form_Activate();
            else
                Form_Deactivate();
        }
    }
    QWidget::changeEvent(event);
}

bool ChildFormShell::removeReportFile()
{
    // No file name, or no file on disk, counts as removed.
    if (m_reportFile.isEmpty() || !QFile::exists(m_reportFile))
        return true;
    QFile file(m_reportFile);
    if (file.remove())
        return true;
    // Qt's file error class is no system error number: the system's text alone.
    MsgBox(Sql::runtimeErrorMessage(QString(), file.errorString()));
    return false;
}

bool ChildFormShell::userCloseAllowed()
{
    // Report and run windows give up their report and close; the others wait for "exit".
    if (m_family == Family::Report || m_family == Family::Run) {
        if (!removeReportFile())
            return false;
        // Lets the close through, and tells closeEvent that the report file is already gone.
        m_closeAllowed = true;
        return true;
    }
    return false;
}

void ChildFormShell::closeEvent(QCloseEvent *event)
{
    // close() calls from the program are not spontaneous and pass; only a user close is put to
    // userCloseAllowed.
    if (m_closeBlocked || (!unloading() && event->spontaneous() && !userCloseAllowed())) {
        event->ignore();
        return;
    }
    // A close the program started still removes the report file of a report or run window, but a
    // failure here does not stop the close.
    if (!m_closeAllowed && (m_family == Family::Report || m_family == Family::Run))
        removeReportFile();
    m_closeAllowed = true;
    event->accept();
    // Closing the sub-window as well removes the MDI frame along with this widget.
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
}

void ChildFormShell::keyPressEvent(QKeyEvent *event)
{
    // Without key preview the window sees only keys typed while it has the focus itself.
    if (!m_keyPreview && (QApplication::focusWidget() == this || !QApplication::focusWidget()))
        handleFormKey(event);
    QWidget::keyPressEvent(event);
}

void ChildFormShell::handleFormKey(QKeyEvent *event)
{
    CommandHost *h = host();
    if (!h)
        return;
    // In browse mode only the four arrows act, each sent only while its command is enabled; Esc
    // and every other key do nothing here.
    if (m_formMode == kBrowse) {
        static const QHash<int, QString> words{{Qt::Key_Up, QStringLiteral("first")},
                                               {Qt::Key_Left, QStringLiteral("previous")},
                                               {Qt::Key_Right, QStringLiteral("next")},
                                               {Qt::Key_Down, QStringLiteral("last")}};
        const QString word = words.value(event->key());
        if (!word.isEmpty() && h->commandEnabled(word))
            h->DoCommand(word);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // With m_escLeftToGrid set, Esc pressed inside a control tagged spread is left to that
        // grid rather than cancelling.
        if (m_escLeftToGrid && controlTag(QApplication::focusWidget()) == QLatin1String("spread"))
            return;
        h->DoCommand(QStringLiteral("cancel"));
    }
}

bool ChildFormShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_subWindow && event->type() == QEvent::Close) {
        // The close box, the window menu's Close and Ctrl+F4 all arrive here unmarked.
        if (m_closeBlocked || (!unloading() && !userCloseAllowed())) {
            event->ignore();
            return true;
        }
        return false;
    }
    // Only the event delivered to the focus widget inside this window is taken, so a key
    // propagating to parent widgets is not handled twice.
    if (m_keyPreview && event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
        && isAncestorOf(static_cast<QWidget *>(watched))) {
        // The command run for a key may close and delete this window; the guard then swallows the
        // event without touching freed members.
        QPointer<ChildFormShell> self(this);
        handleFormKey(static_cast<QKeyEvent *>(event));
        if (!self)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
