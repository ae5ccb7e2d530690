/*
 * Tests the document builders for the covering letters. Letterhead.load reads
 * config/letterhead.ini, buildCollegeLetters makes one letter per college with a table of its
 * certificates, and buildCheckList lists printed certificates by certificate number. march()
 * selects C26 on a single day across all ranges. texts() flattens a Document's blocks into
 * paragraph text, with "<table>" for each table, so a position in that list is also a block index.
 */
#include "../../reports/ReportRows.h"
#include "documents/letters/data/CoveringDocuments.h"
#include "documents/letters/data/Letterhead.h"

#include <QDir>
#include <QTest>

namespace {
// The print time for most rows, 10:00 on the day march() selects.
const QDateTime printDay(QDate(2026, 3, 3), QTime(10, 0));

CoveringSelection march()
{
    CoveringSelection s;
    s.convoCode = QStringLiteral("C26");
    s.convoName = QStringLiteral("March 2026");
    // From and to are the same day, so only certificates printed on 3 March 2026 are counted.
    s.fromDate = s.toDate = QDate(2026, 3, 3);
    s.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
    return s;
}

QStringList texts(const Document &d)
{
    QStringList out;
    // Blocks are a variant, and anything that is not a Paragraph is taken as a table.
    for (const Block &b : d.blocks) {
        if (const auto *p = std::get_if<Paragraph>(&b))
            out << p->text();
        else
            out << QStringLiteral("<table>");
    }
    return out;
}

QString cellText(const Table &t, int row, int column)
{
    // Returns only the cell's first paragraph; a cell without paragraphs is not handled.
    return t.rows.at(row).cells.at(column).paragraphs.first().text();
}
} // namespace

// The letters to the colleges: letterhead, one letter a college, the table of its certificates.
class tst_CoveringDocuments : public QObject
{
    Q_OBJECT

private slots:
    void letterheadFile()
    {
        TestDataFolder folder;
        Letterhead head;
        QString message;
        // A missing file fails with the file's path in the message. A file with an empty Address
        // fails with the key and section named.
        QVERIFY(!head.load(folder.path(), &message));
        QVERIFY(message.contains(QStringLiteral("config/letterhead.ini")));
        folder.write(QStringLiteral("config/letterhead.ini"), "[Letterhead]\nKannadaName=C9 CE\nName=Univ\nAddress=\n");
        QVERIFY(!head.load(folder.path(), &message));
        QVERIFY(message.contains(QStringLiteral("the text Address in section [Letterhead]")));
    }

    void lettersByCollege_data() { TestDatabase::addBackendColumn(); }
    void lettersByCollege()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // Adds twelve BSC candidates of college 0012, R01 to R12, with certificates A1 to A12; arg
        // pads i to two digits, so 1 gives "R01". R01 also gets a special subject and a name over
        // thirty letters. R99 of BA in college 0020 is the only candidate of the second letter.
        for (int i = 1; i <= 12; ++i) {
            Columns extra{{QStringLiteral("fcertno"), QStringLiteral("A%1").arg(i)},
                          {QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)}};
            if (i == 1) {
                extra << std::pair{QStringLiteral("fspecial"), QVariant(QStringLiteral("Physics"))}
                      << std::pair{QStringLiteral("fname"), QVariant(QStringLiteral("A NAME LONGER THAN THIRTY LETTERS"))};
            }
            QVERIFY(addCandidate(db, QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("BSC"),
                                 QStringLiteral("0012"), QStringLiteral("C26"), extra));
        }
        QVERIFY(addCandidate(db, QStringLiteral("R99"), QStringLiteral("BA"), QStringLiteral("0020"), QStringLiteral("C26"),
                             {{QStringLiteral("fcertno"), QStringLiteral("B1")},
                              {QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)}}));

        QDir().mkpath(w.folder.file(QStringLiteral("config")));
        QVERIFY(QFile::copy(TestDataFolder::sourceDir() + QStringLiteral("/config/samples/letterhead.ini"),
                            w.folder.file(QStringLiteral("config/letterhead.ini"))));
        Letterhead head;
        QString message;
        QVERIFY2(head.load(w.folder.path(), &message), qPrintable(message));

        const LettersResult result = buildCollegeLetters(db, march(), head);
        QVERIFY(result.outcome.written());
        const Document &d = result.document;
        // Page measures are in points, converted from inches.
        QCOMPARE(d.page.leftMargin, pointsFromInches(0.8));
        QCOMPARE(d.page.headerDistance, pointsFromInches(0.3));

        // The letterhead: two centred bold paragraphs, the address last.
        QCOMPARE(d.header.paragraphs.size(), 2);
        const Paragraph &names = d.header.paragraphs.first();
        QCOMPARE(names.runs.first().format.fontName, QStringLiteral("Nudi 01 k"));
        QCOMPARE(names.runs.first().format.size, 21.0);
        QCOMPARE(names.runs.last().text, QStringLiteral(" SAMPLE UNIVERSITY"));
        QVERIFY(names.runs.last().format.bold);
        QCOMPARE(names.format.alignment, Alignment::Center);
        QCOMPARE(d.header.paragraphs.last().runs.last().format.size, 12.0);

        // Two letters, the second after a page break; each ends with its count.
        const QStringList lines = texts(d);
        // The letter opens with an empty paragraph, then the reference with ten tabs before "Date:
        // ". Blocks 5 to 7 hold the college and its town, followed by an empty paragraph.
        QCOMPARE(lines.first(), QString());
        QCOMPARE(lines.at(1), QStringLiteral("Ref : SU/EXAM/CERT/") + QString(10, u'\t') + QStringLiteral("Date: "));
        QCOMPARE(lines.mid(5, 3), (QStringList{QStringLiteral("0012 - Govt College"), QStringLiteral("Mysuru"), QString()}));
        QVERIFY(lines.contains(QStringLiteral("Enclosed: Total 12 Degree Certificates ")));
        QCOMPARE(lines.last(), QStringLiteral("Enclosed: Total 1 Degree Certificates "));
        const qsizetype second = lines.indexOf(QStringLiteral("0020 - City College"));
        QVERIFY(second > 0);
        QCOMPARE(lines.at(second + 1), QString()); // no town, an empty line
        int pageBreaks = 0;
        for (const Block &b : d.blocks)
            if (const auto *p = std::get_if<Paragraph>(&b); p && p->pageBreakBefore)
                ++pageBreaks;
        QCOMPARE(pageBreaks, 1);

        // The first table is college 0012's, with 13 rows: the heading and one row for each of the
        // twelve candidates.
        const Table &table = std::get<Table>(d.blocks.at(lines.indexOf(QStringLiteral("<table>"))));
        QCOMPARE(table.rows.size(), 13);
        QCOMPARE(table.rowAlignment, Alignment::Center);
        QCOMPARE(table.columnWidths.at(1), pointsFromInches(2.24));
        QCOMPARE(cellText(table, 0, 3), QStringLiteral("Student Name"));
        QVERIFY(!table.rows.at(0).cells.at(0).paragraphs.first().runs.first().format.bold);
        // Row 1 is R01. Its degree carries the special subject in parentheses, and its name is cut
        // to 30 characters, ending at "LETT".
        QCOMPARE(cellText(table, 1, 1), QStringLiteral("Bachelor of Science (Physics)"));
        QCOMPARE(cellText(table, 1, 3), QStringLiteral("A NAME LONGER THAN THIRTY LETT"));
        // Row 12 is numbered 12 and has no special subject. The degree is left-aligned and column
        // 2 is centred.
        QCOMPARE(cellText(table, 12, 0), QStringLiteral("12"));
        QCOMPARE(cellText(table, 12, 1), QStringLiteral("Bachelor of Science"));
        QCOMPARE(table.rows.at(12).cells.at(1).paragraphs.first().format.alignment, Alignment::Left);
        QCOMPARE(table.rows.at(12).cells.at(2).paragraphs.first().format.alignment, Alignment::Center);

        // A day with no printed certificates gives an Empty outcome instead of a document.
        CoveringSelection none = march();
        none.fromDate = none.toDate = QDate(2026, 3, 9);
        QCOMPARE(buildCollegeLetters(db, none, head).outcome.kind, ReportOutcome::Kind::Empty);
    }

    void checkListByCertificate_data() { TestDatabase::addBackendColumn(); }
    void checkListByCertificate()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // Three certificates of two colleges, listed by certificate number.
        const struct
        {
            // R2 is printed at midnight so that its date shows without a time.
            const char *regNo, *degree, *college, *certNo;
            QDateTime printed;
        } rows[] = {{"R1", "BSC", "0020", "A000003", printDay},
                    {"R2", "BA", "0012", "A000001", QDateTime(QDate(2026, 3, 3), QTime(0, 0))},
                    {"R3", "BSC", "0012", "A000002", printDay}};
        for (const auto &r : rows)
            QVERIFY(addCandidate(db, QLatin1String(r.regNo), QLatin1String(r.degree), QLatin1String(r.college),
                                 QStringLiteral("C26"),
                                 {{QStringLiteral("fcertno"), QLatin1String(r.certNo)},
                                  {QStringLiteral("fprintdate"), Sql::toDbValue(db, r.printed)}}));
        QDir().mkpath(w.folder.file(QStringLiteral("config")));
        QVERIFY(QFile::copy(TestDataFolder::sourceDir() + QStringLiteral("/config/samples/letterhead.ini"),
                            w.folder.file(QStringLiteral("config/letterhead.ini"))));
        Letterhead head;
        QString message;
        QVERIFY2(head.load(w.folder.path(), &message), qPrintable(message));

        const LettersResult result = buildCheckList(db, march(), head);
        QVERIFY(result.outcome.written());
        const Document &d = result.document;
        // The title under the letterhead in the header, an empty paragraph either side.
        QCOMPARE(d.header.paragraphs.size(), 5);
        QCOMPARE(d.header.paragraphs.at(3).text(),
                 QStringLiteral("Certificate Printed Details from 03/03/2026 to 03/03/2026"));
        const QStringList lines = texts(d);
        const Table &table = std::get<Table>(d.blocks.at(lines.indexOf(QStringLiteral("<table>"))));
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(cellText(table, 0, 6), QStringLiteral("Printed Date"));
        // The new document's own font, Calibri 11, so headings and dates keep to their cells.
        CharFormat normal;
        normal.fontName = QStringLiteral("Calibri");
        normal.size = 11;
        QCOMPARE(table.rows.at(0).cells.at(6).paragraphs.first().runs.first().format, normal);
        QCOMPARE(table.rows.at(2).cells.at(6).paragraphs.first().runs.first().format, normal);
        QCOMPARE(cellText(table, 1, 5), QStringLiteral("A000001"));
        // Rows follow certificate numbers. A000001 was printed at midnight and shows only its
        // date, while A000002 was printed at 10:00 and shows its time as well. A000003 is R1 of
        // college 0020 in row 3.
        QCOMPARE(cellText(table, 1, 6), QStringLiteral("03/03/2026"));
        QCOMPARE(cellText(table, 2, 6), QStringLiteral("03/03/2026 10:00:00"));
        QCOMPARE(cellText(table, 3, 0), QStringLiteral("3"));
        QCOMPARE(cellText(table, 3, 1), QStringLiteral("0020"));
        QCOMPARE(lines.last(), QStringLiteral("Total No. of Certificates : 3"));
        // The total line is bold in the table's font and left-aligned, and the three blocks before
        // it are empty paragraphs.
        const Paragraph &total = std::get<Paragraph>(d.blocks.last());
        normal.bold = true;
        QCOMPARE(total.runs.first().format, normal);
        QCOMPARE(total.format.alignment, Alignment::Left);
        QCOMPARE(lines.mid(lines.size() - 4, 3), (QStringList{QString(), QString(), QString()}));
    }
};

QTEST_MAIN(tst_CoveringDocuments)
#include "tst_CoveringDocuments.moc"
