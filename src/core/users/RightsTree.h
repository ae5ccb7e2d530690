#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;

// The rights as a tree with a check box on every node, made from the main window's own menus
// so that every menu entry that exists is offered. A node's key is its menu control's name
// (N1, N14, ...); the rights string is the keys of the checked nodes in tree order, each
// followed by "*". A check the user makes is carried to the node's items and parents; checks
// the program sets are not.
class RightsTree : public QObject
{
    Q_OBJECT

public:
    explicit RightsTree(QTreeWidget *tree);

    // Rebuilds the nodes from the menu bar, up to the window list; nothing checked. An error
    // ends the walk with the tree as far as built and the message shown; false then.
    bool build(const QMenuBar *menuBar);
    QString rightsString() const;
    // Ticks every node whose key followed by "*" occurs in the rights string.
    void tick(const QString &rights);

    QTreeWidgetItem *node(const QString &key) const;
    static QString keyOf(const QTreeWidgetItem *item);

private:
    // Why the walk over the menus stopped, numbered as the tree control numbered it.
    struct BuildError
    {
        int number;
        QString description;
    };
    std::optional<BuildError> addNodes(const QList<QAction *> &controls, QHash<QString, QTreeWidgetItem *> &byKey);
    void onItemChanged(QTreeWidgetItem *item, int column);
    // The user's check on item, carried to its items and its parents.
    void carry(QTreeWidgetItem *item);
    void setState(QTreeWidgetItem *item, bool checked);

    QTreeWidget *m_tree;
    bool m_programSets = false;
};
