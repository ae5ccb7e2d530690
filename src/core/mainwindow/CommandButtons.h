#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

// The fourteen command buttons of Toolbar1 and their twin items of the command menu mnuFile.
// Button i and item i carry command word i and always share one enabled state; the items hold
// the shortcut keys. Indexes count from 1, in the order of CommandHost::commandWords().
class CommandButtons : public QObject
{
    Q_OBJECT

public:
    static constexpr int Count = 14;
    static constexpr int SearchIndex = 7;

    // Actions are parented to owner, so their shortcuts work in owner's window.
    explicit CommandButtons(QWidget *owner);

    // 1..14 for a command word, 0 for any other text.
    static int indexOf(const QString &word);

    QAction *button(int index) const { return m_buttons.at(index - 1); }
    QAction *menuItem(int index) const { return m_items.at(index - 1); }
    const QList<QAction *> &buttons() const { return m_buttons; }
    const QList<QAction *> &menuItems() const { return m_items; }

    bool isEnabled(int index) const;
    void setEnabled(int index, bool enabled);
    // The fourteen enabled flags in command order.
    QList<bool> pattern() const;
    void setPattern(const QList<bool> &pattern);

    // The standard pattern of a mode letter: "N" browse (add, edit, delete, exit, and the four
    // navigation commands when navRows), "U" editing (save, cancel), anything else nothing.
    // The search button is hidden whatever the mode.
    void applyMode(const QString &mode, bool navRows);

signals:
    // A button or item was clicked, or an item's shortcut pressed.
    void buttonClicked(const QString &word);
    void menuItemTriggered(const QString &word);

private:
    QList<QAction *> m_buttons;
    QList<QAction *> m_items;
};
