#include "FakeLp.h"
#include "core/reports/LinePrinter.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QMap>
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
                 (QStringList{QStringLiteral("-t"), QStringLiteral("REP 001;$(x).Prn")} + LinePrinter::pageOptions(80, 1)
                  + QStringList{home.file(QStringLiteral("REP 001;$(x).Prn"))}));
    }

    // The spooler's text filter fits int(width * cpi) characters on a line and int(height * lpi)
    // lines on a page: every report width and page length must fit, with type no smaller than needed.
    void pageFitsA4_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("fitLines");
        QTest::newRow("80 x 66") << 80 << 66 << 66;
        QTest::newRow("82 x 45") << 82 << 45 << 45;
        QTest::newRow("120 x 60") << 120 << 60 << 60;
        QTest::newRow("narrow, short") << 40 << 10 << 10;
        QTest::newRow("66 lines and a form feed") << 80 << 67 << 67;
        QTest::newRow("more than a page") << 80 << 500 << 67;
    }

    void pageFitsA4()
    {
        QFETCH(int, columns);
        QFETCH(int, lines);
        QFETCH(int, fitLines);
        const QStringList args = LinePrinter::pageOptions(columns, lines);
        QMap<QString, QString> options;
        for (int i = 0; i + 1 < args.size(); i += 2) {
            QCOMPARE(args.at(i), QStringLiteral("-o"));
            const QStringList pair = args.at(i + 1).split(QLatin1Char('='));
            options.insert(pair.first(), pair.last());
        }
        QCOMPARE(options.value(QStringLiteral("media")), QStringLiteral("A4"));
        for (const char *side : {"page-left", "page-right", "page-top", "page-bottom"})
            QCOMPARE(options.value(QLatin1String(side)), QStringLiteral("36"));
        const double cpi = options.value(QStringLiteral("cpi")).toDouble();
        const double lpi = options.value(QStringLiteral("lpi")).toDouble();
        QVERIFY(int(LinePrinter::printableWidth * cpi) >= std::max(columns, 80));
        QVERIFY(int(LinePrinter::printableHeight * lpi) >= fitLines);
        // Never smaller than needed: a tenth less would not fit (or the type is at its usual size).
        QVERIFY(cpi == 10.0 || int(LinePrinter::printableWidth * (cpi - 0.1)) < std::max(columns, 80));
        QVERIFY(lpi == 6.0 || int(LinePrinter::printableHeight * (lpi - 0.1)) < fitLines);
    }

    void pageFollowsTheReport()
    {
        // The widest line and the longest page between form feeds decide, CR LF or not; a page
        // after a form feed starts with an empty line.
        const QString wide = QString(120, QLatin1Char('-'));
        QStringList page(58, QStringLiteral("x"));
        const QString text = page.join(QStringLiteral("\r\n")) + QStringLiteral("\f\r\n") + wide + QStringLiteral("\r\n\f");
        QCOMPARE(LinePrinter::pageOptions(text), LinePrinter::pageOptions(120, 59));
        QCOMPARE(LinePrinter::pageOptions(page.join(QStringLiteral("\r\n"))), LinePrinter::pageOptions(80, 58));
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
