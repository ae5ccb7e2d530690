/*
 * Tests ReportWriter and PrintPageHeader against an in-memory SQLite CONTROL table holding the
 * institution name and two address lines. setControl replaces the table's single row, and heading
 * writes one page heading with a fixed date into a temporary file and returns its lines. Further
 * tests cover the centring and padding helpers, paging at 45 detail rows with form feeds and CR LF
 * endings, group headings, per-character widths, and open failures.
 */
#include "core/reports/PageHeader.h"
#include "core/reports/ReportWriter.h"
#include "core/session/Session.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

// A named connection keeps this database apart from the default connection; it is removed in
// cleanupTestCase.
const QString Connection = QStringLiteral("tst_ReportWriter");

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class tst_ReportWriter : public QObject
{
    Q_OBJECT

    Session m_session;

    // Clears the table first. An empty row leaves it empty, which tests the fallback heading.
    // Values bind to FCOMPANY, FADD1 and FADD2 in order, and a null QVariant binds as NULL.
    void setControl(const QVariantList &row)
    {
        QSqlQuery query(m_session.gConn);
        QVERIFY(query.exec(QStringLiteral("DELETE FROM CONTROL")));
        if (row.isEmpty())
            return;
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO CONTROL (FCOMPANY, FADD1, FADD2) VALUES (?, ?, ?)")));
        for (const QVariant &value : row)
            query.addBindValue(value);
        QVERIFY(query.exec());
    }

    // Writes one page heading and returns the file's lines.
    QStringList heading(int width, int &pageNo, QStringList *messages = nullptr)
    {
        TestDataFolder home;
        ReportWriter writer(m_session, width);
        // A fixed date gives a fixed heading line, "Date : 11/12/2026".
        writer.setToday(QDate(2026, 12, 11));
        writer.open(home.file(QStringLiteral("REP001.Prn")));
        // Increments pageNo on success, which pageHeading checks.
        PrintPageHeader(width, writer, pageNo);
        writer.close();
        if (messages)
            *messages = writer.messages();
        QString text = readAll(home.file(QStringLiteral("REP001.Prn")));
        // Drops the final CR LF so the split does not end in an empty entry.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

private slots:
    void initTestCase()
    {
        m_session.gConn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        // ":memory:" gives a database that exists only while this connection is open.
        m_session.gConn.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_session.gConn.open());
        QSqlQuery query(m_session.gConn);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE CONTROL (FCOMPANY VARCHAR(100), FADD1 VARCHAR(100), FADD2 VARCHAR(100))")));
    }

    // headingRefreshesInstitution sets gAdd2, so it is cleared to keep the other tests independent
    // of it.
    void init() { m_session.gAdd2.clear(); }

    // The handle is closed and replaced before removeDatabase, so no QSqlDatabase still refers to
    // the connection when it is removed.
    void cleanupTestCase()
    {
        m_session.gConn.close();
        m_session.gConn = QSqlDatabase();
        QSqlDatabase::removeDatabase(Connection);
    }

    void pageHeading_data()
    {
        QTest::addColumn<QVariantList>("control");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pageBefore");
        QTest::addColumn<QStringList>("expected");
        const QString date = QStringLiteral("Date : 11/12/2026");
        // Each heading line is centred with halves rounded up. "ABC College" is 11 characters, and
        // (80 - 11) / 2 = 34.5 gives 35 blanks. The 21-character address gives 29.5, so 30. The
        // date is followed by 45 blanks at width 80.
        QTest::newRow("width 80 page 1")
            << QVariantList{QStringLiteral("ABC College"), QStringLiteral("Main Road"), QStringLiteral("North Town")} << 80 << 0
            << QStringList{QString(), blanks(35) + QStringLiteral("ABC College"),
                           blanks(30) + QStringLiteral("Main Road, North Town"),
                           date + blanks(45) + QStringLiteral("Page No :  1")};
        // A NULL second address line shows the first line alone: (80 - 9) / 2 = 35.5, so 36
        // blanks. A two-digit page number keeps the same 45-blank gap.
        QTest::newRow("no second address line, page 10")
            << QVariantList{QStringLiteral("ABC College"), QStringLiteral("Main Road"), QVariant()} << 80 << 9
            << QStringList{QString(), blanks(35) + QStringLiteral("ABC College"), blanks(36) + QStringLiteral("Main Road"),
                           date + blanks(45) + QStringLiteral("Page No :  10")};
        // The trailing blank of "Main Road " is trimmed, and an all-blank second line counts as
        // absent.
        QTest::newRow("blank second address line")
            << QVariantList{QStringLiteral("ABC College"), QStringLiteral("Main Road "), QStringLiteral("   ")} << 80 << 0
            << QStringList{QString(), blanks(35) + QStringLiteral("ABC College"), blanks(36) + QStringLiteral("Main Road"),
                           date + blanks(45) + QStringLiteral("Page No :  1")};
        // At width 120: (120 - 11) / 2 = 54.5 gives 55 blanks, and the gap after the date grows to
        // 85.
        QTest::newRow("ledger width")
            << QVariantList{QStringLiteral("ABC College"), QStringLiteral("Main Road"), QStringLiteral("North Town")} << 120 << 0
            << QStringList{QString(), blanks(55) + QStringLiteral("ABC College"),
                           blanks(50) + QStringLiteral("Main Road, North Town"),
                           date + blanks(85) + QStringLiteral("Page No :  1")};
        // With no CONTROL row the heading uses a built-in name and address, centred by the same
        // rule.
        QTest::newRow("no CONTROL row")
            << QVariantList() << 80 << 0
            << QStringList{QString(), blanks(37) + QStringLiteral("Quenmar"), blanks(36) + QStringLiteral("Kelvaduri"),
                           date + blanks(45) + QStringLiteral("Page No :  1")};
        const QString longName(82, QLatin1Char('N'));
        // A name longer than the width is written from column 0, with no blanks.
        QTest::newRow("name too long to centre")
            << QVariantList{longName, QStringLiteral("Main Road"), QString()} << 80 << 0
            << QStringList{QString(), longName, blanks(36) + QStringLiteral("Main Road"),
                           date + blanks(45) + QStringLiteral("Page No :  1")};
    }
    void pageHeading()
    {
        QFETCH(QVariantList, control);
        QFETCH(int, width);
        QFETCH(int, pageBefore);
        QFETCH(QStringList, expected);
        setControl(control);
        int pageNo = pageBefore;
        QStringList messages;
        QCOMPARE(heading(width, pageNo, &messages), expected);
        QCOMPARE(pageNo, pageBefore + 1);
        // A successful heading leaves no messages.
        QVERIFY(messages.isEmpty());
    }

    void headingRefreshesInstitution()
    {
        // Set beforehand to show that the fallback case does not overwrite the second address
        // line.
        m_session.gAdd2 = QStringLiteral("kept");
        setControl({});
        int pageNo = 0;
        heading(80, pageNo);
        QCOMPARE(m_session.gCompany, QStringLiteral("Quenmar"));
        QCOMPARE(m_session.gAdd2, QStringLiteral("kept"));
        setControl({QStringLiteral("X"), QVariant(), QVariant()});
        // A row with NULL address lines sets both session address fields to empty strings.
        heading(80, pageNo);
        QCOMPARE(m_session.gCompany, QStringLiteral("X"));
        QCOMPARE(m_session.gAdd1, QString());
        QCOMPARE(m_session.gAdd2, QString());
    }

    void headingFailureIsReportedAndAbsorbed()
    {
        // Renaming the table makes the heading's query fail.
        QSqlQuery(m_session.gConn).exec(QStringLiteral("ALTER TABLE CONTROL RENAME TO CONTROL_AWAY"));
        int pageNo = 3;
        QStringList messages;
        const QStringList lines = heading(80, pageNo, &messages);
        // Renamed back before any QCOMPARE, because a failing check returns from the test and
        // would leave the table missing for later tests.
        QSqlQuery(m_session.gConn).exec(QStringLiteral("ALTER TABLE CONTROL_AWAY RENAME TO CONTROL"));
        QCOMPARE(lines, QStringList{QString()});
        // The failure stops the heading before the page number is counted.
        QCOMPARE(pageNo, 3);
        QCOMPARE(messages.size(), 1);
        // The one message has the form "Error Occurred : ", a code, " . " and the database text.
        QVERIFY2(messages.first().startsWith(QStringLiteral("Error Occurred : ")), qPrintable(messages.first()));
        QVERIFY(messages.first().contains(QStringLiteral(" . ")));
    }

    void columnsAndTitles_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // left(28) checks the blank count up to the first T: (80 - 26) / 2 = 27 blanks.
        QTest::newRow("title 26") << ReportWriter::centred(QString(26, QLatin1Char('T')), 80).left(28) << blanks(27) + QLatin1Char('T');
        // (80 - 25) / 2 = 27.5 becomes 28, the even neighbour, so T appears at index 28.
        QTest::newRow("title 25 rounds half up to even")
            << ReportWriter::centred(QString(25, QLatin1Char('T')), 80).left(29) << blanks(28) + QLatin1Char('T');
        // (80 - 27) / 2 = 26.5 becomes 26, again the even neighbour. This differs from the page
        // heading, which always rounds up.
        QTest::newRow("title 27 rounds half down to even")
            << ReportWriter::centred(QString(27, QLatin1Char('T')), 80).left(27) << blanks(26) + QLatin1Char('T');
        // (80 - 23) / 2 = 28.5 becomes 28.
        QTest::newRow("title 23") << ReportWriter::centred(QString(23, QLatin1Char('T')), 80).left(29) << blanks(28) + QLatin1Char('T');
        // A title wider than the page is returned unchanged.
        QTest::newRow("title 81") << ReportWriter::centred(QString(81, QLatin1Char('T')), 80) << QString(81, QLatin1Char('T'));
        QTest::newRow("title 90") << ReportWriter::centred(QString(90, QLatin1Char('T')), 80) << QString(90, QLatin1Char('T'));
        // padText pads on the right or cuts from the right to the exact width.
        QTest::newRow("text padded") << ReportWriter::padText(QStringLiteral("AB"), 5) << QStringLiteral("AB   ");
        QTest::newRow("text cut") << ReportWriter::padText(QStringLiteral("ABCDEFG"), 5) << QStringLiteral("ABCDE");
        QTest::newRow("text empty") << ReportWriter::padText(QString(), 3) << blanks(3);
        // padNumber right-aligns. When too long it keeps the last digits, so "1000" at width 3
        // becomes "000".
        QTest::newRow("number padded") << ReportWriter::padNumber(QStringLiteral("42"), 5) << QStringLiteral("   42");
        QTest::newRow("number keeps last digits") << ReportWriter::padNumber(QStringLiteral("1000"), 3) << QStringLiteral("000");
        QTest::newRow("number empty") << ReportWriter::padNumber(QString(), 3) << blanks(3);
        // Columns are joined with two blanks: "1  " + two blanks + "AB " gives "1    AB ".
        QTest::newRow("columns") << ReportWriter::columns({QStringLiteral("1  "), QStringLiteral("AB ")})
                                 << QStringLiteral("1    AB ");
    }
    void columnsAndTitles()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // A page holds 45 detail rows: 45 rows make one page, 46 make two, and 91 = 45 + 45 + 1 make
    // three.
    void pagesAndEnd_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("formFeeds");
        QTest::addColumn<int>("headings");
        QTest::newRow("one row") << 1 << 0 << 1;
        QTest::newRow("exactly one page") << 45 << 0 << 1;
        QTest::newRow("one more") << 46 << 1 << 2;
        QTest::newRow("three pages") << 91 << 2 << 3;
    }
    void pagesAndEnd()
    {
        QFETCH(int, rows);
        QFETCH(int, formFeeds);
        QFETCH(int, headings);
        setControl({QStringLiteral("ABC College"), QStringLiteral("Main Road"), QStringLiteral("North Town")});
        TestDataFolder home;
        const QString path = home.file(QStringLiteral("REP001.Prn"));
        ReportWriter writer(m_session);
        // Called at each page heading. The heading text is expected in upper case, which is why
        // "STUDENT LIST" is counted once per page.
        writer.setPageTitles([](ReportWriter &out) {
            out.writeTitle(QStringLiteral("Student list"));
            out.writeRule();
            out.writeLine(QStringLiteral("Sl.No  Name"));
            out.writeRule();
        });
        QVERIFY(writer.open(path));
        for (int row = 1; row <= rows; ++row) {
            // startRow comes before each detail line. Here the 46th row opens page 2.
            writer.startRow();
            writer.writeDetail(ReportWriter::columns({ReportWriter::padNumber(QString::number(row), 5), QStringLiteral("NAME")}));
        }
        writer.writeEnd();
        QVERIFY(writer.close());
        QCOMPARE(writer.pageNumber(), headings);

        const QString text = readAll(path);
        // Every line break is CR LF; no LF appears without a CR before it.
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
        QCOMPARE(text.count(QChar(12)), formFeeds);
        QCOMPARE(text.count(QStringLiteral("STUDENT LIST")), headings);
        // Each page but the last ends with a rule of 80 '=' followed by a form feed and CR LF.
        QCOMPARE(text.count(QString(80, QLatin1Char('=')) + QChar(12) + QStringLiteral("\r\n")), formFeeds);
        // The last page ends with the rule and an underlined "End of Report" instead.
        QVERIFY(text.endsWith(QString(80, QLatin1Char('=')) + QStringLiteral("\r\nEnd of Report\r\n~~~~~~~~~~~~~\r\n")));
        QVERIFY(text.startsWith(QStringLiteral("\r\n") + blanks(35) + QStringLiteral("ABC College\r\n")));
        if (formFeeds > 0) {
            // The 46th row opens page 2 right after the page end.
            const QString pageTwo = text.section(QChar(12), 1, 1);
            // After the form feed's CR LF comes the heading's own blank line, hence two CR LF
            // before the name.
            QVERIFY(pageTwo.startsWith(QStringLiteral("\r\n\r\n") + blanks(35) + QStringLiteral("ABC College")));
            QVERIFY(pageTwo.contains(QStringLiteral("Page No :  2")));
            QVERIFY(pageTwo.contains(QStringLiteral("   46  NAME")));
        }
    }

    // Checks that a group heading takes a blank line, the heading, and an underline of '~' as long
    // as the heading text.
    void groupHeadingsCountThreeLines()
    {
        setControl({QStringLiteral("ABC College"), QStringLiteral("Main Road"), QString()});
        TestDataFolder home;
        ReportWriter writer(m_session);
        QVERIFY(writer.open(home.file(QStringLiteral("REP001.Prn"))));
        writer.startRow();
        writer.writeGroupHeading(QStringLiteral("B.A."));
        writer.writeDetail(QStringLiteral("row"));
        // Three of the counted lines come from the group heading and one from the detail row.
        QCOMPARE(writer.lineCounter(), 5);
        QVERIFY(writer.close());
        QVERIFY(readAll(home.file(QStringLiteral("REP001.Prn"))).endsWith(QStringLiteral("\r\n\r\nB.A.\r\n~~~~\r\nrow\r\n")));
    }

    void unicodeWidthsInCharacters()
    {
        // Kannada glyph codes are one character each: the columns stay aligned in characters.
        const QString kannada = QString::fromLatin1("\xC1\xE9\xF3");
        // Padding counts characters, so three characters padded to 5 give 5.
        QCOMPARE(ReportWriter::padText(kannada, 5).size(), 5);
        TestDataFolder home;
        ReportWriter writer(m_session);
        QVERIFY(writer.open(home.file(QStringLiteral("REP001.Prn"))));
        writer.writeLine(kannada);
        QVERIFY(writer.close());
        // The file, read back as UTF-8, holds exactly the same characters followed by CR LF.
        QCOMPARE(readAll(home.file(QStringLiteral("REP001.Prn"))), kannada + QStringLiteral("\r\n"));
    }

    void openFailsWithoutName()
    {
        ReportWriter writer(m_session);
        // An empty path fails and sets errorString. A path in a missing folder fails too.
        QVERIFY(!writer.open(QString()));
        QVERIFY(!writer.errorString().isEmpty());
        QVERIFY(!writer.open(QStringLiteral("/nonexistent-folder/REP001.Prn")));
    }
};

// No widgets are needed here, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_ReportWriter)
#include "tst_ReportWriter.moc"
