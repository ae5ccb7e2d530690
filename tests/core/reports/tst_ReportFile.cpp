/*
 * Tests how report output files are named: "REP" plus a three-digit number and ".Prn", taking the
 * lowest free number from 1 up to ReportFile::LastNumber. Existing names are matched regardless of
 * case, and names of any other shape are ignored. A ReportFile object picks its name on first use
 * in the folder of the live TestDataFolder, as the expected paths show. It keeps that name until
 * forget or remove.
 */
#include "core/reports/ReportFile.h"
#include "platform/files/DataFolder.h"
#include "support/TestDataFolder.h"

#include <QFileInfo>
#include <QTest>

class tst_ReportFile : public QObject
{
    Q_OBJECT

private slots:
    void takesFirstFreeNumber_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty folder") << QStringList() << QStringLiteral("REP001.Prn");
        QTest::newRow("two taken") << QStringList{QStringLiteral("REP001.Prn"), QStringLiteral("REP002.Prn")}
                                   << QStringLiteral("REP003.Prn");
        QTest::newRow("gap reused") << QStringList{QStringLiteral("REP001.Prn"), QStringLiteral("REP003.Prn")}
                                    << QStringLiteral("REP002.Prn");
        // Case is ignored when checking which numbers are taken, so 001 and 002 are in use and 003
        // is next.
        QTest::newRow("other case counts") << QStringList{QStringLiteral("rep001.prn"), QStringLiteral("Rep002.PRN")}
                                           << QStringLiteral("REP003.Prn");
        // A different extension, or a number without zero padding, does not take a number.
        QTest::newRow("other names ignored") << QStringList{QStringLiteral("REP001.txt"), QStringLiteral("REP1.Prn")}
                                             << QStringLiteral("REP001.Prn");
    }
    void takesFirstFreeNumber()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        TestDataFolder home;
        for (const QString &name : present)
            home.write(name, "x");
        QCOMPARE(ReportFile::firstFreePath(home.path()), home.file(expected));
    }

    void noNameWhenAllTaken()
    {
        TestDataFolder home;
        // Every number from 1 to LastNumber is taken, so no path can be chosen and a ReportFile is
        // left without one.
        for (int n = 1; n <= ReportFile::LastNumber; ++n)
            home.write(ReportFile::fileName(n));
        QVERIFY(ReportFile::firstFreePath(home.path()).isEmpty());
        ReportFile report;
        QVERIFY(report.path().isEmpty());
        QVERIFY(!report.isChosen());
    }

    void windowKeepsItsFileUntilItForgets()
    {
        TestDataFolder home;
        home.write(QStringLiteral("REP001.Prn"));
        home.write(QStringLiteral("REP002.Prn"));
        ReportFile report;
        const QString first = report.path();
        // The first call picks 003, the lowest free number while 001 and 002 exist.
        QCOMPARE(first, home.file(QStringLiteral("REP003.Prn")));
        home.write(QStringLiteral("REP003.Prn"), "run 1");
        // The name is remembered: the file now existing does not move the choice on to 004.
        QCOMPARE(report.path(), first); // a second run rewrites the same file

        report.forget();
        // After forget the next call picks again, and 003 is now taken.
        QCOMPARE(report.path(), home.file(QStringLiteral("REP004.Prn")));
        QVERIFY(QFileInfo::exists(first)); // a forgotten file stays until the next start

        home.write(QStringLiteral("REP004.Prn"), "run 2");
        // remove deletes the current file and drops the choice.
        report.remove();
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("REP004.Prn"))));
        QVERIFY(!report.isChosen());
    }
};

QTEST_GUILESS_MAIN(tst_ReportFile)
#include "tst_ReportFile.moc"
