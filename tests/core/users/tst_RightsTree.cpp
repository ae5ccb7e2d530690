/*
 * Tests RightsTree, which turns the main menu bar into a checkable tree and turns checks into a
 * rights string. The string lists each checked key followed by '*', in tree order. The Fixture
 * makes the current Session before MdiMainMenu, builds the tree from its menu bar, and flips check
 * boxes as a user's click would. Checking a menu checks all its entries, and clearing its last
 * entry clears it. Loading a stored string with tick() sets checks exactly as given. A malformed
 * menu bar makes build() show an error and stop.
 */
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/MenuTable.h"
#include "core/session/Session.h"
#include "core/signin/Rights.h"
#include "core/users/RightsTree.h"
#include "support/ScriptedDialogs.h"

#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The rights tree made from the program's own main menu: its nodes, how a user's check is
// carried and the rights string it gives.
class tst_RightsTree : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        Session session;
        ScriptedDialogs dialogs;
        std::unique_ptr<MdiMainMenu> main;
        // The tree is declared before the rights object, so it exists when RightsTree is
        // constructed with its address and outlives it on destruction.
        QTreeWidget tree;
        RightsTree rights{&tree};

        Fixture()
        {
            // The session must be current before the main window is created, and it is cleared in
            // the destructor so no later test sees a dangling pointer.
            Session::setCurrent(&session);
            main = std::make_unique<MdiMainMenu>(session);
            rights.build(main->menuBar());
        }
        ~Fixture() { Session::setCurrent(nullptr); }

        // What a click on the node's check box does.
        void click(const QString &key)
        {
            QTreeWidgetItem *item = rights.node(key);
            QVERIFY2(item, qPrintable(key));
            // Flipping the state through setCheckState lets RightsTree react as it would to a real
            // click.
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    };

private slots:
    void nodesFollowTheMenus()
    {
        Fixture f;
        QStringList keys;
        for (QTreeWidgetItemIterator it(&f.tree); *it; ++it)
            keys << RightsTree::keyOf(*it);
        // Every work menu and entry (hidden ones too) in menu order; no separator, window list or help.
        QCOMPARE(keys, MenuTable::rightsNames());
        // The work menus give four top-level nodes, and the second of them holds fifteen entries.
        QCOMPARE(f.tree.topLevelItemCount(), 4);
        QCOMPARE(f.rights.node(QStringLiteral("N2"))->childCount(), 15);
        QCOMPARE(f.rights.node(QStringLiteral("N28"))->parent(), f.rights.node(QStringLiteral("N2")));
        QCOMPARE(f.rights.node(QStringLiteral("N1"))->text(0), QStringLiteral("Masters"));
        QCOMPARE(f.rights.node(QStringLiteral("N34"))->text(0), QStringLiteral("Address Label Printing"));
        QCOMPARE(f.rights.rightsString(), QString());
    }

    void clicksGiveTheRightsString_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("rights");
        // Checked entries come out in menu order, not click order: N14 precedes N11 in the menu,
        // and their menu N1 is added in front.
        QTest::newRow("two entries tick their menu") << QStringList{"N14", "N11"} << "N1*N14*N11*";
        QTest::newRow("security alone") << QStringList{"N43"} << "N4*N43*";
        QTest::newRow("a menu ticks all its entries")
            << QStringList{"N3"} << "N3*N31*N32*N33*N34*N35*N36*N37*N38*N39*N3A*";
        QTest::newRow("clearing a menu clears its entries") << QStringList{"N2", "N2"} << "";
        QTest::newRow("clearing the only entry clears the menu") << QStringList{"N12", "N12"} << "";
        QTest::newRow("clearing one of two keeps the menu") << QStringList{"N41", "N49", "N41"} << "N4*N49*";
        // N49 is the tree's last node, so this row checks that the walk still reports a checked
        // entry at the very end.
        QTest::newRow("the last node of the tree counts") << QStringList{"N49", "N41", "N41"} << "N4*N49*";
        QTest::newRow("clearing an entry of a ticked menu")
            << QStringList{"N1", "N13"} << "N1*N14*N11*N12*N15*";
    }
    void clicksGiveTheRightsString()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, rights);
        Fixture f;
        for (const QString &key : clicks)
            f.click(key);
        QCOMPARE(f.rights.rightsString(), rights);
    }

    void wholeTreeGivesEveryEntry()
    {
        Fixture f;
        for (const MenuTable::TopMenu &menu : MenuTable::workMenus())
            f.click(menu.name);
        const QString all = f.rights.rightsString();
        QCOMPARE(all, Rights::allOf(MenuTable::rightsNames()));
        // 160 characters covers every work menu and entry key with its asterisk.
        QCOMPARE(all.size(), 160);
        // Every entry is granted at sign-in, those once left always enabled included.
        const QHash<QString, bool> enabled =
            Rights::enabledEntries(QStringLiteral("CLERK"), all, MenuTable::rightsNames());
        for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
            // Every granted entry is enabled for CLERK except N43 and N45, which stay off for
            // anyone but ADMIN.
            const bool adminOnly = it.key() == QLatin1String("N43") || it.key() == QLatin1String("N45");
            QVERIFY2(it.value() != adminOnly, qPrintable(it.key()));
        }
    }

    void storedRightsAreShownAsStored()
    {
        Fixture f;
        // A child without its menu, and a string that was never made by the tree.
        f.rights.tick(QStringLiteral("N21*N3A*N4*"));
        QCOMPARE(f.rights.node(QStringLiteral("N21"))->checkState(0), Qt::Checked);
        QCOMPARE(f.rights.node(QStringLiteral("N2"))->checkState(0), Qt::Unchecked);
        QCOMPARE(f.rights.node(QStringLiteral("N41"))->checkState(0), Qt::Unchecked);
        QCOMPARE(f.rights.rightsString(), QStringLiteral("N21*N3A*N4*"));
        // A key counts only with its asterisk: "N2" inside "N21*" ticks nothing.
        f.rights.build(f.main->menuBar());
        f.rights.tick(QStringLiteral("N21"));
        QCOMPARE(f.rights.rightsString(), QString());
        // After loading, the user's clicks are carried again.
        f.rights.tick(QStringLiteral("N21*"));
        f.click(QStringLiteral("N22"));
        // Clicking N22 after the load brings the rest of the rules back into force, and N2 is
        // checked because an entry under it is.
        QCOMPARE(f.rights.rightsString(), QStringLiteral("N2*N21*N22*"));
    }

    void brokenMenuStopsTheWalk_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("built");
        QTest::newRow("entry without its menu")
            << QStringList{"N1", "N11", "N2", "N31", "N21"} << "Error Message 35601. Element not found" << "N1,N11,N2";
        QTest::newRow("same name twice")
            << QStringList{"N1", "N11", "N2", "N11"} << "Error Message 35602. Key is not unique in collection"
            << "N1,N11,N2";
        // Only two-character names become menus and three-character names become entries. Other
        // lengths are skipped without an error, so build() succeeds with just N1.
        QTest::newRow("names of other lengths get no node")
            << QStringList{"N1", "X", "N1234567890"} << "" << "N1";
    }
    void brokenMenuStopsTheWalk()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        QFETCH(QString, built);
        ScriptedDialogs dialogs;
        QMenuBar bar;
        QMenu *menu = nullptr;
        for (const QString &name : names) {
            QAction *action = nullptr;
            // Two-character names open a new top menu, and every other name becomes an action in
            // the last menu opened. This is why each row starts with a menu.
            if (name.size() == 2) {
                menu = bar.addMenu(name);
                action = menu->menuAction();
            } else {
                action = menu->addAction(name);
            }
            action->setObjectName(name);
        }
        QTreeWidget tree;
        RightsTree rights(&tree);
        // build() returns true exactly when no error message was shown. ScriptedDialogs records
        // the text of the last message box.
        QCOMPARE(rights.build(&bar), message.isEmpty());
        QCOMPARE(dialogs.lastText(), message);
        QStringList keys;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            keys << RightsTree::keyOf(*it);
        QCOMPARE(keys.join(QLatin1Char(',')), built);
    }
};

QTEST_MAIN(tst_RightsTree)
#include "tst_RightsTree.moc"
