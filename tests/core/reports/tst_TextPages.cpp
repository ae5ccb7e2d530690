/*
 * Checks how TextPages turns report text into pages. split breaks the text into per-page lists of
 * lines at form feed characters. fit cuts pages down to a line limit. columns reports the widest
 * line, but never less than 80. print renders one PDF page per form page on A4 with half-inch
 * margins.
 */
#include "core/reports/TextPages.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QPdfWriter>
#include <QTest>

class tst_TextPages : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtFormFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("pages");
        // Character 12 is the ASCII form feed, which marks a page break in the report text.
        const QString ff(QChar(12));
        // The leading CRLF yields an empty first line, but the trailing CRLF adds no empty line
        // after "B", and no second page appears.
        QTest::newRow("one page") << QStringLiteral("\r\nA\r\nB\r\n") << QList<QStringList>{{QString(), QStringLiteral("A"), QStringLiteral("B")}};
        // The form feed ends the page after "===" and takes the CRLF that follows it, so the
        // second page starts with the blank line from the next CRLF: {"A","==="} then {"","B"}.
        QTest::newRow("rule with form feed ends a page")
            << QStringLiteral("A\r\n===") + ff + QStringLiteral("\r\n\r\nB\r\n")
            << QList<QStringList>{{QStringLiteral("A"), QStringLiteral("===")}, {QString(), QStringLiteral("B")}};
        // A form feed in mid-line splits that line across two pages, and a bare LF also ends a
        // line.
        QTest::newRow("form feed inside a line")
            << QStringLiteral("A") + ff + QStringLiteral("B\nC")
            << QList<QStringList>{{QStringLiteral("A")}, {QStringLiteral("B"), QStringLiteral("C")}};
        // Nothing but a CRLF after the final form feed produces no empty trailing page.
        QTest::newRow("form feed at the very end") << QStringLiteral("A") + ff + QStringLiteral("\r\n")
                                                   << QList<QStringList>{{QStringLiteral("A")}};
    }
    void splitsAtFormFeeds()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, pages);
        QCOMPARE(TextPages::split(text), pages);
    }

    void fitsLongPagesAndMeasuresWidth()
    {
        const QStringList lines{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString(120, QLatin1Char('x'))};
        // With a limit of 3, the four-line page becomes {"1","2","3"} and {120 x's}, and {"5"}
        // stays as it is, giving 3 pages; the long line is not cut by width.
        const QList<QStringList> pages = TextPages::fit({lines, {QStringLiteral("5")}}, 3);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(1), QStringList{QString(120, QLatin1Char('x'))});
        // The 120-character line sets the width, while a page of short lines still reports the
        // 80-column floor.
        QCOMPARE(TextPages::columns(pages), 120);
        QCOMPARE(TextPages::columns({{QStringLiteral("short")}}), 80);
    }

    void printsOnePdfPageEachFormPage()
    {
        TestDataFolder home;
        const QString pdf = home.file(QStringLiteral("report.pdf"));
        QString report;
        // Three form pages of 56 lines each are built, and only the first two end in a rule plus
        // form feed, so the expected PDF page count is 3, not 4.
        for (int page = 0; page < 3; ++page) {
            for (int line = 0; line < 56; ++line)
                report += QStringLiteral("line %1 of page %2\r\n").arg(line).arg(page);
            if (page < 2)
                report += QString(80, QLatin1Char('=')) + QChar(12) + QStringLiteral("\r\n");
        }
        {
            // The writer lives in its own block so it is destroyed, and its PDF finished, before
            // the file is read back.
            QPdfWriter writer(pdf);
            QString error;
            QVERIFY2(TextPages::print(writer, report, &error), qPrintable(error));
            QCOMPARE(writer.pageLayout().pageSize().id(), QPageSize::A4);
            QCOMPARE(writer.pageLayout().margins(QPageLayout::Inch), QMarginsF(0.5, 0.5, 0.5, 0.5));
        }
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Each PDF page object is counted by "/Type /Page" followed by a delimiter, which leaves
        // out the "/Type /Pages" tree node; the four followers cover the separators a writer may
        // emit.
        QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r") + content.count("/Type /Page/")
                     + content.count("/Type /Page>"),
                 3);
    }
};

QTEST_MAIN(tst_TextPages)
#include "tst_TextPages.moc"
