/*
 * Builds a checkable tree of rights from the main window's menu bar and keeps the checks
 * consistent while the user edits them. build walks the menus recursively through addNodes and
 * gives each node its key as item data. rightsString and tick turn the checks into the rights
 * string and back. The tree's itemChanged signal drives carry, which pushes a user's check down to
 * descendants and up to ancestors. A shared flag, set by a scoped guard, tells onItemChanged to
 * ignore the changes that build, tick and carry make themselves.
 */
#include "RightsTree.h"

#include "platform/dialogs/MsgBox.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The item data role in column 0 that holds a node's key, written by addNodes and read by keyOf.
constexpr int KeyRole = Qt::UserRole;

// Scoped guard: it sets the referenced flag for its lifetime, then puts back the value the flag
// had before, so nested guards leave it set until the outermost one ends.
class ProgramSets
{
public:
    explicit ProgramSets(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~ProgramSets() { m_flag = m_was; }
    ProgramSets(const ProgramSets &) = delete;
    ProgramSets &operator=(const ProgramSets &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace

// Parented to the tree, so this object is destroyed along with the tree widget.
RightsTree::RightsTree(QTreeWidget *tree) : QObject(tree), m_tree(tree)
{
    connect(m_tree, &QTreeWidget::itemChanged, this, &RightsTree::onItemChanged);
}

QString RightsTree::keyOf(const QTreeWidgetItem *item)
{
    // A null item, or an item without a key, gives an empty string.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem *RightsTree::node(const QString &key) const
{
    // Linear search in tree order. It returns the first node whose key matches, or null when no
    // node matches.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (keyOf(*it) == key)
            return *it;
    }
    return nullptr;
}

bool RightsTree::build(const QMenuBar *menuBar)
{
    // Clearing and filling the tree emits itemChanged. The guard keeps those changes from being
    // carried.
    ProgramSets guard(m_programSets);
    m_tree->clear();
    if (!menuBar)
        return true;
    QList<QAction *> menus;
    // The window list, the help menu and the command menu behind it are no rights.
    for (QAction *top : menuBar->actions()) {
        if (top->objectName() == QLatin1String("mnuwindow"))
            break;
        menus << top;
    }
    // Key-to-item map for this build only. addNodes uses it to find parents and to spot repeated
    // keys.
    QHash<QString, QTreeWidgetItem *> byKey;
    const std::optional<BuildError> error = addNodes(menus, byKey);
    // The tree is expanded even after an error, so the part built so far is fully shown.
    m_tree->expandAll();
    if (error) {
        MsgBox(QStringLiteral("Error Message ") + QString::number(error->number) + QStringLiteral(". ")
               + error->description);
        return false;
    }
    return true;
}

std::optional<RightsTree::BuildError> RightsTree::addNodes(const QList<QAction *> &controls,
                                                           QHash<QString, QTreeWidgetItem *> &byKey)
{
    for (const QAction *control : controls) {
        // Separators are skipped, whether they are real separators or entries whose text is "-".
        if (control->isSeparator() || control->text() == QLatin1String("-"))
            continue;
        const QString key = control->objectName();
        // Only names 2 to 9 characters long become nodes. Other actions get no node, but their
        // submenus are still walked.
        if (key.size() >= 2 && key.size() <= 9) {
            if (byKey.contains(key))
                return BuildError{35602, QStringLiteral("Key is not unique in collection")};
            // A 2-character key is a top-level node. A longer key hangs under the key that is one
            // character shorter, so "N14" goes under "N1", and that parent must already have been
            // built earlier in the walk.
            QTreeWidgetItem *parent = key.size() == 2 ? nullptr : byKey.value(key.chopped(1));
            if (key.size() > 2 && !parent)
                return BuildError{35601, QStringLiteral("Element not found")};
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            // The '&' mnemonic markers are stripped, so "&Password" shows as "Password".
            item->setText(0, control->text().remove(QLatin1Char('&')));
            item->setData(0, KeyRole, key);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            byKey.insert(key, item);
        }
        if (const QMenu *menu = control->menu()) {
            // Recursion into submenus shares byKey. The first error stops the whole walk and is
            // passed up unchanged.
            if (std::optional<BuildError> error = addNodes(menu->actions(), byKey))
                return error;
        }
    }
    return std::nullopt;
}

QString RightsTree::rightsString() const
{
    // Preorder over the whole tree. For example, checked N1 and N14 give "N1*N14*". An empty
    // string means nothing is checked.
    QString rights;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            rights += keyOf(*it) + QLatin1Char('*');
    }
    return rights;
}

void RightsTree::tick(const QString &rights)
{
    // Checks are only ever added here, never removed, and they are not carried to parents or
    // children. Call this after build, which leaves every node unchecked.
    ProgramSets guard(m_programSets);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        // The trailing '*' keeps "N1" from matching inside "N14*", because "N1*" does not occur in
        // "N14*".
        if (rights.contains(keyOf(*it) + QLatin1Char('*')))
            (*it)->setCheckState(0, Qt::Checked);
    }
}

void RightsTree::setState(QTreeWidgetItem *item, bool checked)
{
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void RightsTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    // Ignores changes the program makes while a guard is alive, including the setState calls made
    // by carry itself.
    if (m_programSets || column != 0)
        return;
    ProgramSets guard(m_programSets);
    carry(item);
}

void RightsTree::carry(QTreeWidgetItem *item)
{
    const bool checked = item->checkState(0) == Qt::Checked;
    const QString key = keyOf(item);
    // Keys grow one character per level, so every later node whose key starts with this key is a
    // descendant. Those descendants take the item's state.
    QTreeWidgetItemIterator it(item);
    for (++it; *it; ++it) {
        if (keyOf(*it).startsWith(key))
            setState(*it, checked);
    }
    auto anyChildChecked = [](const QTreeWidgetItem *parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->checkState(0) == Qt::Checked)
                return true;
        }
        return false;
    };
    // Walks up the ancestors. A check always marks every ancestor. An uncheck clears a parent only
    // when none of its children is still checked, and it stops at the first parent that keeps a
    // checked child. For example, with N11 and N12 checked, unchecking N11 leaves N1 checked.
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent()) {
        if (checked)
            setState(up, true);
        else if (!anyChildChecked(up))
            setState(up, false);
        else
            break;
    }
}
