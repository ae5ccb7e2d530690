#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

// The main window's menus as data: MdiMainMenu builds its menu bar from these rows, the
// window registry opens windows by them and the rights use their names.
namespace MenuTable {

// How a menu entry shows its window.
enum class ShowKind {
    Modeless,      // child window of the main window; brought forward when open
    Modal,         // blocks the main window until closed
    ShowThenClose, // shown, which makes it do its work while loading, then closed at once
    Action,        // runs a routine, no window
};

// Which convocation an entry works in ("ADMN" is the administration pseudo-convocation).
enum class Convocation { Any, AdmnOnly, NotAdmn };

struct TopMenu
{
    QString name;
    QString caption;
};

struct Entry
{
    QString name;
    QString caption; // "-" for a separator
    QString menu;    // name of the top menu holding it
    QKeySequence shortcut;
    bool visible = true;
    QString window; // the window's name; empty for separators and actions
    ShowKind show = ShowKind::Modeless;
    Convocation convocation = Convocation::Any;
    // Set for the two certificate entries: the Tag given to the window, and no second copy.
    bool setsTag = false;
    QString tag;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// "&Masters", "&Transactions", "&Reports", "&Utilities": the menus of working entries.
const QList<TopMenu> &workMenus();
// Every entry and separator of the work menus, in menu order.
const QList<Entry> &entries();
const Entry *findEntry(const QString &name);

// The names the rights string grants: the four work menus and every entry under them.
QStringList rightsNames();

inline const QString &administration()
{
    static const QString admn = QStringLiteral("ADMN");
    return admn;
}

} // namespace MenuTable
