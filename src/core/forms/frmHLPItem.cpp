/*
 * A modal look-up list fed through the session's four help fields: load() reads the table, fields,
 * condition and values, builds and runs the query, and fills one line per entry, showing the
 * description and holding the code. The same fields then carry the answer back: gHelpCond gets the
 * chosen code and gHelpFields its description, copied on every key release in the list and again
 * on Enter or double-click. Esc empties all four fields. ShowHelpList() creates the dialog on the
 * stack, and runs it only when load() succeeds.
 */
#include "frmHLPItem.h"

#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// Each item's text is the description, and its code sits under this role.
constexpr int CodeRole = Qt::UserRole;

void emptyHelpInputs(Session &s)
{
    s.gHelpTable.clear();
    s.gHelpFields.clear();
    s.gHelpCond.clear();
    s.gHelpCondValues.clear();
}
} // namespace

frmHLPItem::frmHLPItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHLPItem"));
    setWindowTitle(QStringLiteral("Help"));
    setModal(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DataList1"));
    m_list->installEventFilter(this);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_panel1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->addWidget(m_statusBar);
    resize(360, 420);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_panel1->setText(QStringLiteral("Code : ") + item->data(CodeRole).toString());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
}

QString frmHLPItem::statusPanel1() const
{
    return m_panel1->text();
}

bool frmHLPItem::load()
{
    Session &s = Session::current();
    // Without a table no dialog is shown: the message, empty inputs and false.
    if (s.gHelpTable.isEmpty()) {
        MsgBox(QStringLiteral("Table not found."));
        emptyHelpInputs(s);
        return false;
    }
    const QString fields = s.gHelpFields;
    const QString condition = s.gHelpCond;
    const QVariantList values = s.gHelpCondValues;
    // These fields are also the outputs, so they are emptied right after copying; if nothing is
    // chosen, they stay empty.
    s.gHelpFields.clear();
    s.gHelpCond.clear();
    s.gHelpCondValues.clear();

    HelpQuery query;
    QString error;
    QList<HelpEntry> entries;
    // The same message box reports a failure of either step, with whatever text it left in error.
    if (!buildHelpQuery(s.gHelpTable, fields, condition, values, query, error)
        || !HelpListStore(s.gConn).load(query, entries, error)) {
        MsgBox(error);
        emptyHelpInputs(s);
        return false;
    }
    // An empty result also empties the inputs and keeps the dialog from opening.
    if (entries.isEmpty()) {
        MsgBox(QStringLiteral("No data found."), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        emptyHelpInputs(s);
        return false;
    }
    m_list->clear();
    for (const HelpEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.description, m_list);
        item->setData(CodeRole, entry.code);
    }
    m_list->setFocus();
    return true;
}

void frmHLPItem::takeCurrent()
{
    Session &s = Session::current();
    if (QListWidgetItem *item = m_list->currentItem()) {
        // Only when a row is current; with none, the outputs keep what they had.
        s.gHelpCond = item->data(CodeRole).toString();
        s.gHelpFields = item->text();
    }
}

void frmHLPItem::choose()
{
    takeCurrent();
    // The table is cleared on a choice, while Esc clears all four fields.
    Session::current().gHelpTable.clear();
    accept();
}

void frmHLPItem::closeEmpty()
{
    emptyHelpInputs(Session::current());
    reject();
}

void frmHLPItem::keyPressEvent(QKeyEvent *event)
{
    // Esc empties the outputs; the close box keeps what the last key left (QDialog's reject).
    if (event->key() == Qt::Key_Escape) {
        closeEmpty();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmHLPItem::eventFilter(QObject *watched, QEvent *event)
{
    // Arrow keys move the current row, so each key release in the visible list refreshes the
    // outputs.
    if (watched == m_list && event->type() == QEvent::KeyRelease && isVisible())
        takeCurrent();
    return QDialog::eventFilter(watched, event);
}

void frmHLPItem::showEvent(QShowEvent *event)
{
    // At the top edge of the screen, against its right edge.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Example: with an available area whose right edge is 1919 and a frame 380 wide, x = 1919
        // − 380 + 1 = 1540, so the frame ends on the last column.
        move(area.right() - frameGeometry().width() + 1, area.top());
    }
    QDialog::showEvent(event);
}

void ShowHelpList()
{
    // Parented to the window active now, and destroyed when this function returns.
    frmHLPItem list(QApplication::activeWindow());
    if (list.load())
        list.exec();
}
