/*
 * Checks Rights against the rights names from MenuTable. enabledEntries maps every name to an
 * enabled flag from a user's name and rights string. A user named ADMIN in any case gets
 * everything. Any other user gets only the entries listed, matched case-sensitively, plus the
 * menus above them. withFormerlyOpenEntries appends the entries implied by a held menu.
 */
#include "core/mainwindow/MenuTable.h"
#include "core/signin/Rights.h"

#include <QTest>

class tst_Rights : public QObject
{
    Q_OBJECT

private slots:
    void enabledEntries_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("enabled"); // every other listed name is disabled
        const QStringList all = MenuTable::rightsNames();
        // N21 also enables its menu N2.
        QTest::newRow("N21 only") << "CLERK" << "N21*" << QStringList{"N2", "N21"};
        // N43* and N45* are listed here too, yet only N4 and N42 are expected enabled.
        QTest::newRow("security and restore") << "CLERK" << "N4*N43*N45*N42*" << QStringList{"N4", "N42"};
        QTest::newRow("null rights") << "CLERK" << QString() << QStringList{};
        // "n11*" grants nothing because names are matched case-sensitively.
        QTest::newRow("case-sensitive") << "CLERK" << "n11*" << QStringList{};
        QTest::newRow("formerly open entries need rights") << "CLERK" << "N1*N11*" << QStringList{"N1", "N11"};
        // Holding the entry N3A enables its menu N3.
        QTest::newRow("menu from its entry") << "CLERK" << "N3A*" << QStringList{"N3", "N3A"};
        QTest::newRow("admin without rights") << "ADMIN" << QString() << all;
        // The ADMIN name is matched without regard to case and overrides whatever rights are
        // given.
        QTest::newRow("admin in lower case") << "admin" << "N11*" << all;
    }
    void enabledEntries()
    {
        QFETCH(QString, user);
        QFETCH(QString, rights);
        QFETCH(QStringList, enabled);
        const QHash<QString, bool> result = Rights::enabledEntries(user, rights, MenuTable::rightsNames());
        // The result holds exactly one key per rights name, so each name is checked against the
        // expected list.
        QCOMPARE(result.size(), MenuTable::rightsNames().size());
        for (auto it = result.cbegin(); it != result.cend(); ++it)
            QVERIFY2(it.value() == enabled.contains(it.key()), qPrintable(it.key()));
    }

    void rightsListCoversEveryEntry()
    {
        const QStringList names = MenuTable::rightsNames();
        // The list holds both menus, such as N1 and N4, and entries, such as N14 and N2F.
        for (const char *name : {"N1", "N14", "N15", "N2", "N2A", "N2F", "N28", "N3", "N3A", "N4", "N47", "N49"})
            QVERIFY2(names.contains(QString::fromLatin1(name)), name);
        // Separators such as N14sep and names like MnuExit are not part of the rights list.
        QVERIFY(!names.contains(QStringLiteral("N14sep")));
        QVERIFY(!names.contains(QStringLiteral("MnuExit")));
    }

    void formerlyOpenEntries_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("granted");
        // Holding N1 appends N14 and N15 at the end.
        QTest::newRow("masters") << "N1*N11*" << "N1*N11*N14*N15*";
        // N2 brings N2A to N2F and N3 brings N3A, in that order after the existing text.
        QTest::newRow("transactions and reports") << "N2*N21*N3*N31*"
                                                  << "N2*N21*N3*N31*N2A*N2B*N2C*N2D*N2E*N2F*N3A*";
        // Entries already present are not added a second time.
        QTest::newRow("already there") << "N1*N14*N15*" << "N1*N14*N15*";
        // N4 implies nothing, so the string is unchanged.
        QTest::newRow("utilities only") << "N4*N42*" << "N4*N42*";
        QTest::newRow("empty") << "" << "";
    }
    void formerlyOpenEntries()
    {
        QFETCH(QString, rights);
        QFETCH(QString, granted);
        QCOMPARE(Rights::withFormerlyOpenEntries(rights), granted);
    }
};

QTEST_GUILESS_MAIN(tst_Rights)
#include "tst_Rights.moc"
