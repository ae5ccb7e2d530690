#include "platform/files/DataFolder.h"
#include "support/TestDataFolder.h"

#include <QTest>

class tst_DataFolder : public QObject
{
    Q_OBJECT

private slots:
    void resolveOrder()
    {
        qputenv("DQX_HOME", "/tmp/dqx-env");
        QCOMPARE(DataFolder::resolve({QStringLiteral("dqx"), QStringLiteral("--home"), QStringLiteral("/tmp/dqx-arg")}),
                 QStringLiteral("/tmp/dqx-arg"));
        QCOMPARE(DataFolder::resolve({QStringLiteral("dqx")}), QStringLiteral("/tmp/dqx-env"));
        qunsetenv("DQX_HOME");
        QVERIFY(DataFolder::resolve({QStringLiteral("dqx")}).endsWith(QStringLiteral("/.local/share/dqx")));
    }

    void childPathRefusesEscapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << QStringLiteral("R1.jpg") << true;
        QTest::newRow("slash") << QStringLiteral("a/b.jpg") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b.jpg") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("dots inside") << QStringLiteral("x..y") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void childPathRefusesEscapes()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(DataFolder::childPath(QStringLiteral("/data/Photos"), name).has_value(), allowed);
    }

    void findsWithoutRegardToCase()
    {
        TestDataFolder home;
        home.write(QStringLiteral("Photos/R1.JPG"));
        QCOMPARE(DataFolder::findNoCase(home.file(QStringLiteral("Photos")), QStringLiteral("r1.jpg")),
                 home.file(QStringLiteral("Photos/R1.JPG")));
        QVERIFY(DataFolder::findNoCase(home.file(QStringLiteral("Photos")), QStringLiteral("r2.jpg")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
