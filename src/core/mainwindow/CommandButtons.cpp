/*
 * Builds, for each of the fourteen commands, a toolbar action and a menu action from a fixed
 * design table, both tagged with the command word taken from CommandHost::commandWords() at the
 * same position. A toolbar action's trigger emits buttonClicked(word), and a menu action's emits
 * menuItemTriggered(word), so receivers work with words, not indexes. Enabling is always done on
 * both twins together; pattern() and setPattern() save and restore the fourteen flags, and
 * applyMode() sets the standard pattern of a mode letter. Every index is 1-based.
 */
#include "CommandButtons.h"

#include "core/session/CommandHost.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace {

// One command's look: hasPicture false leaves the toolbar action without an icon, which is what
// the search command uses, with its caption ".".
struct ButtonDesign
{
    const char *buttonCaption;
    const char *menuCaption;
    QKeySequence shortcut;
    QStyle::StandardPixmap picture;
    bool hasPicture;
};

const ButtonDesign &design(int index)
{
    // Entry i−1 describes command i, so the order has to match commandWords(); design() takes an
    // index in 1..Count only.
    static const ButtonDesign designs[CommandButtons::Count] = {
        {"Add", "&Add", QKeySequence(Qt::Key_F4), QStyle::SP_FileIcon, true},
        {"Edit", "&Edit", QKeySequence(Qt::Key_F5), QStyle::SP_FileDialogDetailedView, true},
        {"Delete", "&Delete", QKeySequence(Qt::Key_F7), QStyle::SP_TrashIcon, true},
        {"Save", "&Save", QKeySequence(Qt::Key_F6), QStyle::SP_DialogSaveButton, true},
        {"Cancel", "&Cancel", QKeySequence(Qt::Key_F11), QStyle::SP_DialogCancelButton, true},
        {"Exit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_T), QStyle::SP_DialogCloseButton, true},
        {".", "Sea&rch", QKeySequence(Qt::CTRL | Qt::Key_H), QStyle::SP_FileDialogContentsView, false},
        {"Preview", "Pre&view", QKeySequence(Qt::CTRL | Qt::Key_W), QStyle::SP_FileDialogInfoView, true},
        {"Print", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P), QStyle::SP_DriveFDIcon, true},
        {"Spool", "Sp&ool", QKeySequence(Qt::CTRL | Qt::Key_O), QStyle::SP_DriveHDIcon, true},
        {"First", "&First", QKeySequence(Qt::Key_F8), QStyle::SP_MediaSkipBackward, true},
        {"Prev", "Prev&ious", QKeySequence(Qt::Key_F2), QStyle::SP_MediaSeekBackward, true},
        {"Next", "&Next", QKeySequence(Qt::Key_F3), QStyle::SP_MediaSeekForward, true},
        {"Last", "&Last", QKeySequence(Qt::Key_F9), QStyle::SP_MediaSkipForward, true},
    };
    return designs[index - 1];
}

} // namespace

CommandButtons::CommandButtons(QWidget *owner)
    : QObject(owner)
{
    const QStringList &words = CommandHost::commandWords();
    for (int i = 1; i <= Count; ++i) {
        const ButtonDesign &d = design(i);
        // commandWords() needs at least Count entries, or at() fails here.
        const QString word = words.at(i - 1);

        auto *button = new QAction(QString::fromLatin1(d.buttonCaption), owner);
        button->setObjectName(QStringLiteral("Toolbar1_%1").arg(i));
        button->setData(word);
        if (d.hasPicture)
            button->setIcon(QApplication::style()->standardIcon(d.picture));
        // The word is captured by value, so each action emits its own word, even after the loop
        // has moved on.
        connect(button, &QAction::triggered, this, [this, word] { emit buttonClicked(word); });
        m_buttons << button;

        auto *item = new QAction(QString::fromLatin1(d.menuCaption), owner);
        item->setObjectName(QStringLiteral("mnuFile_%1").arg(i));
        item->setData(word);
        item->setShortcut(d.shortcut);
        // Child windows are inside the main window, so a window-wide shortcut reaches them all.
        item->setShortcutContext(Qt::WindowShortcut);
        connect(item, &QAction::triggered, this, [this, word] { emit menuItemTriggered(word); });
        m_items << item;
    }
}

int CommandButtons::indexOf(const QString &word)
{
    // Example: an unknown word gives −1 + 1 = 0, and the first word gives 0 + 1 = 1.
    return int(CommandHost::commandWords().indexOf(word)) + 1;
}

bool CommandButtons::isEnabled(int index) const
{
    // The item, since a hidden button (search) always reports itself disabled.
    return menuItem(index)->isEnabled();
}

void CommandButtons::setEnabled(int index, bool enabled)
{
    button(index)->setEnabled(enabled);
    menuItem(index)->setEnabled(enabled);
}

QList<bool> CommandButtons::pattern() const
{
    QList<bool> flags;
    for (int i = 1; i <= Count; ++i)
        flags << isEnabled(i);
    return flags;
}

void CommandButtons::setPattern(const QList<bool> &pattern)
{
    // A shorter list sets only its own count of commands and leaves the rest as they were; extra
    // flags are ignored.
    for (int i = 1; i <= Count && i <= pattern.size(); ++i)
        setEnabled(i, pattern.at(i - 1));
}

void CommandButtons::applyMode(const QString &mode, bool navRows)
{
    // Everything is switched off first, so each mode turns on only its own set.
    for (int i = 1; i <= Count; ++i)
        setEnabled(i, false);
    if (mode == QLatin1String("N")) {
        // Add, edit, delete and exit, by the design table's order; 11..14 are first, previous,
        // next and last.
        for (int i : {1, 2, 3, 6})
            setEnabled(i, true);
        if (navRows) {
            for (int i = 11; i <= 14; ++i)
                setEnabled(i, true);
        }
    } else if (mode == QLatin1String("U")) {
        setEnabled(4, true);
        setEnabled(5, true);
    }
    // Only the toolbar action is hidden; the menu item stays, with its enabled state following the
    // flags above.
    button(SearchIndex)->setVisible(false);
}
