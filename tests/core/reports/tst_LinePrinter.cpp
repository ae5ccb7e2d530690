#include "FakeLp.h"
#include "core/reports/LinePrinter.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QTest>

class tst_LinePrinter : public QObject
{
    Q_OBJECT

private slots:
    void passesTheFileAsOneArgument()
    {
        TestDataFolder home;
        // A name a shell would split or expand reaches the command unchanged.
        home.write(QStringLiteral("REP 001;$(x).Prn"), "report");
        LinePrinter printer(fakeLp(home, 0));
        int code = -1;
        QString error;
        QVERIFY2(printer.print(home.file(QStringLiteral("REP 001;$(x).Prn")), &code, &error), qPrintable(error));
        QCOMPARE(code, 0);
        QFile args(home.file(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("-t"), QStringLiteral("REP 001;$(x).Prn"), home.file(QStringLiteral("REP 001;$(x).Prn"))}));
    }

    void reportsFailures()
    {
        TestDataFolder home;
        home.write(QStringLiteral("REP001.Prn"), "report");
        int code = 0;
        QString error;
        QVERIFY(!LinePrinter(fakeLp(home, 1)).print(home.file(QStringLiteral("REP001.Prn")), &code, &error));
        QCOMPARE(code, 1);
        QCOMPARE(error, QStringLiteral("refused"));

        QVERIFY(!LinePrinter(home.file(QStringLiteral("no-such-command"))).print(home.file(QStringLiteral("REP001.Prn")), &code, &error));
        QCOMPARE(code, -1);
        QVERIFY(!error.isEmpty());

        QVERIFY(!LinePrinter(fakeLp(home, 0)).print(home.file(QStringLiteral("REP404.Prn")), &code, &error));
        QCOMPARE(code, -1);
    }
};

QTEST_GUILESS_MAIN(tst_LinePrinter)
#include "tst_LinePrinter.moc"
