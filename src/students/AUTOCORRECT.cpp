/*
 * Keeps the English-to-Kannada word library by hand: two fields take a pair, and a grid lists
 * every stored pair read through KannadaLibraryStore. Moving through the grid copies the row's
 * pair into the fields. OK saves the fields, either as a new word or as a replacement once
 * confirmed, then reloads the grid. Delete in the grid removes the row's word after a
 * confirmation. Form_Activate reloads the grid each time the window turns active, whether it sits
 * in an MDI sub-window or stands alone; m_active records that state so the reload runs only on the
 * change from inactive to active.
 */
#include "AUTOCORRECT.h"

#include "core/admin/ApplyAppearance.h"

#include "core/session/CommandTarget.h"
#include "core/session/Session.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/kannada/KannadaFonts.h"
#include "platform/kannada/KannadaGlyphPicker.h"
#include "platform/kannada/KannadaLineEdit.h"
#include "students/KannadaLibraryStore.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "English" in the Kannada font's glyph codes.
const QString kannadaHeading = QString::fromLatin1("\xba\xc9\xb8\xc0\x67\xc0\xc4");

} // namespace

AUTOCORRECT::AUTOCORRECT(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AUTOCORRECT"));
    setWindowTitle(QStringLiteral("Kannada Library . . ."));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);
    m_english = new QLineEdit(this);
    m_english->setObjectName(QStringLiteral("text_0"));
    // The library's column holds 50 characters.
    m_english->setMaxLength(KannadaLibraryStore::wordWidth);
    m_english->setFont(QFont(QStringLiteral("MS Sans Serif")));
    m_kannada = new KannadaLineEdit(this);
    m_kannada->setObjectName(QStringLiteral("text_1"));
    // Both fields take at most the library's word width, so a saved pair always fits its columns.
    m_kannada->setMaxLength(KannadaLibraryStore::wordWidth);
    m_kannada->setKannadaFamily(QLatin1String(KannadaFonts::brh));
    auto *englishLabel = new QLabel(QStringLiteral("English"), this);
    englishLabel->setObjectName(QStringLiteral("Label1_0"));
    auto *kannadaLabel = new QLabel(QStringLiteral("Kannada"), this);
    kannadaLabel->setObjectName(QStringLiteral("Label1_1"));
    fields->addWidget(englishLabel, 0, 0);
    fields->addWidget(m_english, 0, 1);
    fields->addWidget(kannadaLabel, 1, 0);
    fields->addWidget(m_kannada, 1, 1);

    m_spread = new SpreadGrid(this);
    m_spread->setObjectName(QStringLiteral("spread"));
    // Two columns, English then Kannada; the row count stays 1 until Form_Activate sizes it to the
    // pairs.
    m_spread->setMaxCols(2);
    m_spread->setColHeader(1, QStringLiteral("English"));
    m_spread->setColWidth(1, 33.75);
    m_spread->setColHeader(2, kannadaHeading);
    m_spread->setColWidth(2, 34.5);
    m_spread->setColFont(2, KannadaFonts::fieldFont(QLatin1String(KannadaFonts::brh)));
    m_spread->setAllLocked(true);
    m_spread->setMaxRows(1);
    layout->addWidget(m_spread, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Index 0 is OK and 1 is Cancel; the lambda captures i, so cmd_Click receives the button's
    // index.
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(i == 0 ? QStringLiteral("&OK") : QStringLiteral("&Cancel"), this);
        button->setObjectName(QStringLiteral("cmd_%1").arg(i));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        buttons->addWidget(button);
        m_cmd << button;
    }
    layout->addLayout(buttons);

    setTabOrder(m_english, m_kannada);
    setTabOrder(m_kannada, m_cmd[0]);
    setTabOrder(m_cmd[0], m_cmd[1]);
    // Each control gets the filter, so Esc closes the window from whichever of them has the focus.
    for (QWidget *control : {static_cast<QWidget *>(m_english), static_cast<QWidget *>(m_kannada),
                             static_cast<QWidget *>(m_cmd[0]), static_cast<QWidget *>(m_cmd[1]),
                             static_cast<QWidget *>(m_spread)})
        control->installEventFilter(this);

    // As the selection leaves a cell, the pair on the new row is copied into the fields; takeRow
    // ignores rows below 1.
    connect(m_spread, &SpreadGrid::leaveCell, this,
            [this](int, int, int, int newRow) { takeRow(newRow); });
    // Entering the grid also copies the active row, but only when a column is active.
    connect(m_spread, &SpreadGrid::gotFocus, this, [this] {
        if (m_spread->activeCol() >= 1)
            takeRow(m_spread->activeRow());
    });
    connect(m_spread, &SpreadGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) { spread_KeyDown(key); });
    resize(560, 420);
    // A dialog border without minimise and maximise buttons.
    setProperty(CommandTarget::frameFlagsProperty, int(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    ApplyAppearance(this);
}

QLineEdit *AUTOCORRECT::text(int i) const
{
    return i == 0 ? m_english : m_kannada;
}

void AUTOCORRECT::showEvent(QShowEvent *event)
{
    // In the work area the parent is the QMdiSubWindow. The m_subWindow check connects each
    // sub-window only once, so repeated shows add no duplicate handlers.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub != m_subWindow) {
        m_subWindow = sub;
        // A fixed border: the size the work area gave it from the window.
        sub->setFixedSize(sub->size());
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
            const bool active = now.testFlag(Qt::WindowActive);
            // Only the change from inactive to active reloads; further state changes that keep the
            // window active do not.
            if (active && !m_active)
                Form_Activate();
            m_active = active;
        });
        if (sub->isActiveWindow() || sub->windowState().testFlag(Qt::WindowActive)) {
            m_active = true;
            Form_Activate();
        }
    } else if (!sub && !m_active) {
        m_active = true;
        Form_Activate();
    }
    QWidget::showEvent(event);
}

void AUTOCORRECT::changeEvent(QEvent *event)
{
    // Shown on its own, outside the main window's work area.
    if (event->type() == QEvent::ActivationChange && !m_subWindow) {
        const bool active = isActiveWindow();
        if (active && !m_active)
            Form_Activate();
        m_active = active;
    }
    QWidget::changeEvent(event);
}

void AUTOCORRECT::Form_Activate()
{
    m_spread->setColHeaderFont(2, KannadaFonts::fieldFont(QLatin1String(KannadaFonts::brh)));
    KannadaLibraryStore store(Session::current().gConn);
    const std::optional<QList<KannadaWordPair>> pairs = store.pairs();
    // When the pairs cannot be read, the error is shown and the grid keeps what it held before.
    if (!pairs) {
        showError(store.error());
        return;
    }
    // Cleared first, so a pair deleted last does not linger in the grid.
    m_spread->clearGrid();
    // Always at least one row: an empty library leaves one blank row, and 3 pairs fill rows 1 to
    // 3, with pair n-1 in row n.
    m_spread->setMaxRows(std::max<int>(1, int(pairs->size())));
    for (int n = 1; n <= int(pairs->size()); ++n) {
        m_spread->setCellText(1, n, pairs->at(n - 1).english);
        m_spread->setCellText(2, n, pairs->at(n - 1).kannada);
    }
}

void AUTOCORRECT::cmd_Click(int index)
{
    if (index == 0)
        savePair();
    else if (index == 1)
        unload();
}

void AUTOCORRECT::savePair()
{
    const KannadaWordPair pair{m_english->text().trimmed(), m_kannada->text().trimmed()};
    // Both fields are trimmed first, so a field of blanks counts as empty.
    if (pair.english.isEmpty() || pair.kannada.isEmpty()) {
        MsgBox(QStringLiteral("Replace or With fields should be Entered"), MsgButtons::Ok, MsgIcon::Information);
        m_english->setFocus();
        return;
    }
    KannadaLibraryStore store(Session::current().gConn);
    const std::optional<bool> present = store.contains(pair.english);
    // An empty optional means the look-up itself failed, as distinct from "not present".
    if (!present) {
        showError(store.error());
        return;
    }
    bool saved = true;
    // A new word is inserted. An existing one is replaced only on Yes; on No, saved stays true and
    // the grid simply reloads with nothing written. A result of replace below 0 counts as a
    // failure.
    if (!*present) {
        saved = store.insert(pair);
    } else if (MsgBox(QStringLiteral("This Code already exist. Do you want to replace old one"), MsgButtons::YesNo,
                      MsgIcon::Information)
               == MsgAnswer::Yes) {
        saved = store.replace(pair) >= 0;
    }
    if (!saved) {
        showError(store.error());
        return;
    }
    Form_Activate();
}

void AUTOCORRECT::takeRow(int row)
{
    // Grid rows count from 1, so 0 or a negative row leaves the fields as they are.
    if (row < 1)
        return;
    m_english->setText(m_spread->cellText(1, row));
    m_kannada->setText(m_spread->cellText(2, row));
}

void AUTOCORRECT::spread_KeyDown(int key)
{
    const int row = m_spread->activeRow();
    // Only Delete on a row whose English cell has text does anything; every other key returns
    // here.
    const QString word = m_spread->cellText(1, row).trimmed();
    if (key != Qt::Key_Delete || word.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Are you sure?"), MsgButtons::YesNo, MsgIcon::Information) != MsgAnswer::Yes)
        return;
    KannadaLibraryStore store(Session::current().gConn);
    const int removed = store.remove(word);
    if (removed < 0) {
        showError(store.error());
        return;
    }
    // A count of 0 means no row matched, yet the grid is still reloaded so that it drops the stale
    // row.
    if (removed == 0)
        MsgBox(QStringLiteral("The word is no longer in the library."), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("Message"));
    Form_Activate();
    m_spread->setFocus();
    // The same row is reselected, clamped to the new row count. For example, deleting row 5 of 5
    // leaves 4 rows, so row 4 becomes active.
    m_spread->activateCell(1, std::min(row, m_spread->maxRows()));
}

void AUTOCORRECT::showError(const QString &description)
{
    MsgBox(description, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
}

void AUTOCORRECT::unload()
{
    // In the work area the frame itself is closed; otherwise the widget closes, and
    // WA_DeleteOnClose then deletes it.
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void AUTOCORRECT::keyPressEvent(QKeyEvent *event)
{
    // Handles Esc when the window itself, rather than a filtered control, has the focus.
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AUTOCORRECT::eventFilter(QObject *watched, QEvent *event)
{
    // Esc closes the window from either field, either button and the grid, without saving.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && !(watched == m_spread && m_spread->isEditing())) {
        unload();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
