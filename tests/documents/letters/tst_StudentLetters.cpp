/*
 * Tests the student letters document and the amount formatting it uses, once for each backend. The
 * Fixture adds six printed candidate-degree rows, adds five online applications to convofee, and
 * copies the sample letterhead settings into the test folder. Each test calls buildStudentLetters
 * and splits the document's blocks into letters at page breaks. It then checks paragraph texts,
 * formats and table rows position by position. The helpers reduce each letter to a list of texts
 * in which a table appears as a "<table>" marker.
 */
#include "../../reports/ReportRows.h"
#include "documents/letters/data/Letterhead.h"
#include "documents/letters/data/StudentLetters.h"

#include <QDir>
#include <QTest>

namespace {
// Every candidate in the fixture shares this print time, and march() selects only its day.
const QDateTime printDay(QDate(2026, 3, 3), QTime(10, 0));
// The reference line and the closing line are both padded with these ten tabs.
const QString tenTabs(10, u'\t');

// Convocation C26, one day, and every degree and college range open.
CoveringSelection march()
{
    CoveringSelection s;
    s.convoCode = QStringLiteral("C26");
    s.fromDate = s.toDate = QDate(2026, 3, 3);
    s.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
    return s;
}

// Each table is replaced by the marker "<table>", so a list index still shows where the table
// stands among the paragraphs.
QStringList texts(const QList<Block> &blocks)
{
    QStringList out;
    for (const Block &b : blocks) {
        if (const auto *p = std::get_if<Paragraph>(&b))
            out << p->text();
        else
            out << QStringLiteral("<table>");
    }
    return out;
}

// Takes the first paragraph of each cell in the given row, so every cell in that row must have at
// least one paragraph.
QStringList rowTexts(const Table &t, int row)
{
    QStringList out;
    for (const TableCell &c : t.rows.at(row).cells)
        out << c.paragraphs.first().text();
    return out;
}

// The letters' blocks, one list a letter, split where a page break starts the next.
QList<QList<Block>> letters(const Document &d)
{
    // Starts with one empty list, so blocks before the first break belong to letter 0. A paragraph
    // marked pageBreakBefore opens a new list and becomes its first block. For this reason the
    // second and later letters start with that break paragraph.
    QList<QList<Block>> out{{}};
    for (const Block &b : d.blocks) {
        if (const auto *p = std::get_if<Paragraph>(&b); p && p->pageBreakBefore)
            out.append(QList<Block>());
        out.last().append(b);
    }
    return out;
}

// Returns the table whose zero-based position among the letter's tables is which. The
// post-decrement compares first and counts down afterwards, so which = 1 skips the first table.
// When the letter has fewer tables, the function returns a static empty Table instead.
const Table &tableOf(const QList<Block> &letter, int which = 0)
{
    for (const Block &b : letter)
        if (const auto *t = std::get_if<Table>(&b); t && which-- == 0)
            return *t;
    static const Table none;
    return none;
}

// ready becomes true only when every row has been inserted and the letterhead has loaded. error
// then explains the first step that failed, for QVERIFY2.
struct Fixture
{
    ReportWorld w;
    Letterhead head;
    bool ready = false;
    QString error;

    explicit Fixture(const QString &backend) : w(backend)
    {
        const QSqlDatabase db = w.tdb.db();
        if (!w.tdb.isOpen() || !addReportMasters(db)) {
            error = QStringLiteral("no database: ") + QLatin1String(w.tdb.errorText());
            return;
        }
        // Adds the certificate number and print day to the extra columns and inserts the row. If
        // the insert fails, it records which register number and degree it could not add.
        const auto printed = [&](const char *regNo, const char *degree, const char *college, const char *certNo,
                                 Columns extra = {}) {
            extra << std::pair{QStringLiteral("fcertno"), QVariant(QLatin1String(certNo))}
                  << std::pair{QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)};
            if (addCandidate(db, QLatin1String(regNo), QLatin1String(degree), QLatin1String(college),
                             QStringLiteral("C26"), extra))
                return true;
            error = QStringLiteral("candidate %1 %2 not added").arg(QLatin1String(regNo), QLatin1String(degree));
            return false;
        };
        // Every application is stored under the scheme TATKAL. A null application number or amount
        // is inserted as null, as R1's and R4's are. insertRow writes its own failure text into
        // error.
        const auto application = [&](const char *regNo, const QVariant &appNo, const QVariant &amount,
                                     Columns extra = {}) {
            extra << std::pair{QStringLiteral("fregno"), QVariant(QLatin1String(regNo))}
                  << std::pair{QStringLiteral("fappno"), appNo} << std::pair{QStringLiteral("famount"), amount}
                  << std::pair{QStringLiteral("fscheme"), QVariant(QStringLiteral("TATKAL"))};
            return insertRow(db, QStringLiteral("convofee"), extra, &error);
        };
        // R1 holds two degrees of two colleges with R2 between them in the order: two letters.
        // R2 applied twice: one letter of two rows. R3 has no application. R4 has no name nor amount.
        ready = printed("R1", "BSC", "0012", "A1",
                        {{QStringLiteral("fname"), QStringLiteral("Asha Kumari Raghavendra Prasad Long")},
                         {QStringLiteral("fspecial"), QStringLiteral("Physics")},
                         {QStringLiteral("faddr1"), QStringLiteral("12, main road")},
                         {QStringLiteral("faddr2"), QVariant()},
                         {QStringLiteral("faddr3"), QString()},
                         {QStringLiteral("faddr4"), QStringLiteral("  ")},
                         {QStringLiteral("fmobile"), QStringLiteral("9900011122")}}) &&
                printed("R1", "BA", "0020", "A4") && printed("R2", "BSC", "0012", "A2") &&
                printed("R3", "BSC", "0012", "A3") &&
                printed("R4", "BA", "0020", "A5", {{QStringLiteral("fname"), QVariant()}}) &&
                printed("R5", "BA", "0020", "") &&
                application("R1", QVariant(), 1500.00,
                            {{QStringLiteral("fcity"), QStringLiteral("mysuru")},
                             {QStringLiteral("fpincode"), QStringLiteral("570001")}}) &&
                application("R2", QStringLiteral("AP2"), QStringLiteral("1500.50")) &&
                application("R2", QStringLiteral("AP3"), 250) && application("R4", QVariant(), QVariant()) &&
                application("R5", QStringLiteral("AP5"), 100);
        // The config folder is created even when row insertion failed.
        QDir().mkpath(w.folder.file(QStringLiteral("config")));
        if (!ready)
            return;
        // This message is set before the copy, so it remains if QFile::copy fails. head.load
        // receives the same string and can replace it with its own reason.
        error = QStringLiteral("no letterhead");
        ready = QFile::copy(TestDataFolder::sourceDir() + QStringLiteral("/config/samples/letterhead.ini"),
                            w.folder.file(QStringLiteral("config/letterhead.ini"))) &&
                head.load(w.folder.path(), &error);
    }
};
} // namespace

// The letters to students who applied online, with and without the office copy.
class tst_StudentLetters : public QObject
{
    Q_OBJECT

private slots:
    // A whole-number value drops its fraction, and a half keeps one digit, whether it arrives as a
    // double or as server text. For example, "1500.50" becomes "1500.5". A null value becomes an
    // empty string.
    void amounts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("whole") << QVariant(1500.0) << "1500";
        QTest::newRow("half") << QVariant(1500.5) << "1500.5";
        QTest::newRow("server text") << QVariant(QStringLiteral("1500.00")) << "1500";
        QTest::newRow("server text half") << QVariant(QStringLiteral("1500.50")) << "1500.5";
        QTest::newRow("integer") << QVariant(250) << "250";
        QTest::newRow("ten") << QVariant(QStringLiteral("10")) << "10";
        // A value this large keeps both decimals and is not shown in exponent form.
        QTest::newRow("large") << QVariant(9999999999.99) << "9999999999.99";
        QTest::newRow("none") << QVariant() << "";
    }
    void amounts()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QCOMPARE(amountText(stored), typed);
    }

    void withOfficeCopy_data() { TestDatabase::addBackendColumn(); }
    void withOfficeCopy()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.ready, qPrintable(f.error));
        const LettersResult result =
            buildStudentLetters(f.w.tdb.db(), march(), f.head, Acknowledgement::WithOfficeCopy);
        QVERIFY(result.outcome.written());
        const Document &d = result.document;
        // The page margins come from the letterhead settings loaded by the fixture.
        QCOMPARE(d.page.leftMargin, pointsFromInches(0.8));
        QCOMPARE(d.header.paragraphs.size(), 2);

        // R1 (0012), R2 (0012), R1 (0020), R4 (0020): R3 has no application, R5 no certificate.
        const QList<QList<Block>> all = letters(d);
        // The four letters are R1 of 0012, R2 of 0012, R1 of 0020 and R4 of 0020. R1 gets two
        // letters because R2 falls between its two rows in the order. R3 has no application, and
        // R5 has no certificate.
        QCOMPARE(all.size(), 4);
        const QString ref = QStringLiteral("Ref : SU/EXAM/CERT/") + tenTabs + QStringLiteral("Date: ");
        // The name is upper-cased after "Mr / Mrs ", followed by a tab and the application number
        // in brackets, which is empty for R1. Address lines are upper-cased. The null faddr2 and
        // empty faddr3 are dropped, while faddr4, which holds only spaces, is kept.
        const QStringList addressee{QStringLiteral("Mr / Mrs ASHA KUMARI RAGHAVENDRA PRASAD LONG\t[]"),
                                    QStringLiteral("12, MAIN ROAD"),
                                    QStringLiteral("  "),
                                    QStringLiteral("MYSURU"),
                                    QStringLiteral("Pincode: 570001"),
                                    QStringLiteral("Mobile: 9900011122")};
        const QStringList first = texts(all.at(0));
        // The letter opens with a blank line, the reference line, another blank line and "To,".
        // The addressee's six lines and a blank line follow. The salutation comes at index 11 and
        // the subject at index 13.
        QCOMPARE(first.mid(0, 4), (QStringList{QString(), ref, QString(), QStringLiteral("To,")}));
        QCOMPARE(first.mid(4, 7), addressee + QStringList{QString()});
        QCOMPARE(first.at(11), QStringLiteral("Sir / Madam,"));
        QCOMPARE(first.at(13), QStringLiteral("\tSubject: Dispatching of the Degree certificate."));

        // Name line bold, address lines not.
        const auto paragraph = [](const QList<Block> &letter, int i) { return std::get<Paragraph>(letter.at(i)); };
        QVERIFY(paragraph(all.at(0), 4).runs.first().format.bold);
        QVERIFY(!paragraph(all.at(0), 5).runs.first().format.bold);
        QCOMPARE(paragraph(all.at(0), 5).runs.first().format.fontName, QStringLiteral("Calibri"));

        const Table &table = tableOf(all.at(0));
        // Column index 6 is the amount column.
        QCOMPARE(table.columnWidths.at(6), pointsFromInches(0.67));
        QCOMPARE(rowTexts(table, 0),
                 (QStringList{"Sl.no", "Degree", "Reg.no.", "Student Name", "Cert. no.", "Quota", "Amount"}));
        QVERIFY(!table.rows.at(0).cells.at(0).paragraphs.first().runs.first().format.bold);
        // The degree is shown with its specialisation in parentheses. The table shows the name cut
        // to "Asha Kumari Raghavendra Prasad", the first 30 of its 35 characters, while the
        // addressee line keeps it whole. The stored double 1500.00 is shown as "1500".
        QCOMPARE(rowTexts(table, 1), (QStringList{"1", "Bachelor of Science (Physics)", "R1",
                                                  "Asha Kumari Raghavendra Prasad", "A1", "TATKAL", "1500"}));

        // The office copy under the closing, made from the letter.
        const qsizetype closing = first.indexOf(tenTabs + QStringLiteral("    Yours Faithfully"));
        QVERIFY(closing > 0);
        // The two lines just before the closing are blank.
        QCOMPARE(first.mid(closing - 2, 2), (QStringList{QString(), QString()}));
        const QStringList tail = first.mid(closing + 1);
        // After the closing come two blank lines and a line of tabs ending in a space. Then come a
        // blank line, a cut line of 142 dashes, the centred "Office Copy" title and the reference
        // line again.
        QCOMPARE(tail.mid(0, 7), (QStringList{QString(), QString(), tenTabs + QStringLiteral(" "), QString(),
                                              QString(142, u'-'), QStringLiteral("Office Copy"), ref}));
        // The copy repeats a blank line, the addressee, a blank line and the table. It ends with
        // four blank lines and a line of nine tabs.
        const QStringList copied =
            QStringList{QString()} + addressee +
            QStringList{QString(), QStringLiteral("<table>"), QString(), QString(), QString(), QString(9, u'\t')};
        QCOMPARE(tail.mid(7), copied);
        // "Office Copy" sits six blocks after the closing, with the reference line after it. The
        // pasted name line comes two blocks later, after the copy's leading blank line.
        const Paragraph office = paragraph(all.at(0), int(closing) + 6);
        QVERIFY(office.runs.first().format.bold && office.runs.first().format.underline);
        QCOMPARE(office.format.alignment, Alignment::Center);
        const Paragraph officeRef = paragraph(all.at(0), int(closing) + 7);
        QVERIFY(officeRef.runs.first().format.bold && !officeRef.runs.first().format.underline);
        QCOMPARE(officeRef.format.alignment, Alignment::Left);
        QVERIFY(paragraph(all.at(0), int(closing) + 9).runs.first().format.bold); // the pasted name line
        QVERIFY(!paragraph(all.at(0), int(closing) + 10).runs.first().format.bold);
        // The second table in the first letter belongs to the office copy.
        const Table &copy = tableOf(all.at(0), 1);
        QCOMPARE(copy.rows.size(), table.rows.size());
        QCOMPARE(rowTexts(copy, 1), rowTexts(table, 1));
        QCOMPARE(copy.columnWidths, table.columnWidths);

        // R2's two applications: one letter, rows numbered from 1, the amounts as typed.
        const Table &second = tableOf(all.at(1));
        // The table has a heading row plus one row for each of R2's two applications.
        QCOMPARE(second.rows.size(), 3);
        QCOMPARE(rowTexts(second, 1).at(0), QStringLiteral("1"));
        QCOMPARE(rowTexts(second, 1).at(1), QStringLiteral("Bachelor of Science")); // the candidate's, not the degree's
        QCOMPARE(rowTexts(second, 2).at(0), QStringLiteral("2"));
        // The two rows are compared as a set because their order is not asserted. The text
        // "1500.50" appears as "1500.5", and the integer 250 as "250".
        const QSet<QString> amounts{rowTexts(second, 1).at(6), rowTexts(second, 2).at(6)};
        QCOMPARE(amounts, (QSet<QString>{QStringLiteral("1500.5"), QStringLiteral("250")}));
        // The bracket carries one of R2's two application numbers, and either one is accepted.
        QVERIFY(texts(all.at(1)).contains(QStringLiteral("Mr / Mrs NAME OF R2\t[AP2]")) ||
                texts(all.at(1)).contains(QStringLiteral("Mr / Mrs NAME OF R2\t[AP3]")));

        // R1 again after R2: a letter of its own numbered from 1; the page starts with an empty line.
        QCOMPARE(texts(all.at(2)).mid(0, 2), (QStringList{QString(), ref}));
        // R1's BA letter numbers its rows from 1 again.
        QCOMPARE(rowTexts(tableOf(all.at(2)), 1).mid(0, 3), (QStringList{"1", "Bachelor of Arts", "R1"}));

        // No name and no amount type as empty; no page break after the last office copy.
        const QStringList last = texts(all.at(3));
        // R4's null name leaves nothing after "Mr / Mrs ", and its null application number leaves
        // the brackets empty.
        QCOMPARE(last.at(4), QStringLiteral("Mr / Mrs \t[]"));
        QCOMPARE(rowTexts(tableOf(all.at(3)), 1), (QStringList{"1", "Bachelor of Arts", "R4", "", "A5", "TATKAL", ""}));
        // The document ends on the office copy's line of nine tabs.
        QCOMPARE(last.last(), QString(9, u'\t'));
    }

    void withoutAcknowledgement_data() { TestDatabase::addBackendColumn(); }
    void withoutAcknowledgement()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.ready, qPrintable(f.error));
        // Without acknowledgement, no office copy follows the closing.
        const LettersResult result = buildStudentLetters(f.w.tdb.db(), march(), f.head, Acknowledgement::Without);
        QVERIFY(result.outcome.written());
        const Document &d = result.document;
        const QList<QList<Block>> all = letters(d);
        QCOMPARE(all.size(), 4);
        const QString closing = tenTabs + QStringLiteral("    Yours Faithfully");
        // The closing line and two paragraph marks before the page break; three after the last.
        const QStringList first = texts(all.at(0));
        // After the table of a non-last letter come two blank lines, the closing and two more
        // blank lines before the next letter's break paragraph.
        QCOMPARE(first.mid(first.indexOf(QStringLiteral("<table>")) + 1),
                 (QStringList{QString(), QString(), closing, QString(), QString()}));
        // The second letter begins with the empty paragraph that carries its page break.
        QCOMPARE(texts(all.at(1)).first(), QString());
        const QStringList last = texts(all.at(3));
        // The last letter ends with three blank lines after the closing.
        QCOMPARE(last.mid(last.indexOf(QStringLiteral("<table>")) + 1),
                 (QStringList{QString(), QString(), closing, QString(), QString(), QString()}));
        for (const QString &line : texts(d.blocks))
            QVERIFY(line != QStringLiteral("Office Copy") && !line.startsWith(QStringLiteral("---")));

        // Everything of the main text at 1.5 lines, the table's cells too; the letterhead keeps its own.
        for (const Block &b : d.blocks) {
            // Every body paragraph has line spacing of 1.5 lines.
            if (const auto *p = std::get_if<Paragraph>(&b)) {
                QCOMPARE(p->format.lineSpacing, LineSpacing::lines(1.5));
                continue;
            }
            // Any block that is not a Paragraph is read as a Table. std::get would throw if the
            // document held any other kind of block.
            for (const TableRow &row : std::get<Table>(b).rows)
                for (const TableCell &cell : row.cells)
                    QCOMPARE(cell.paragraphs.first().format.lineSpacing, LineSpacing::lines(1.5));
        }
        // The letterhead's header keeps its own single spacing.
        QCOMPARE(d.header.paragraphs.first().format.lineSpacing, LineSpacing::lines(1));
    }

    void nothingSelected_data() { TestDatabase::addBackendColumn(); }
    void nothingSelected()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.ready, qPrintable(f.error));
        // Only R3 in this range, printed but without an application.
        CoveringSelection s = march();
        // Narrowing to BSC of 0012 leaves out R1's BA row, R4 and R5.
        s.ranges.fromDegree = s.ranges.toDegree = QStringLiteral("BSC");
        s.ranges.fromCollege = s.ranges.toCollege = QStringLiteral("0012");
        // Deleting R1's and R2's applications leaves R3 alone, and R3 has no application.
        QVERIFY(Sql::execute(f.w.tdb.db(), QStringLiteral("delete from convofee where fregno in ('R1', 'R2')"), {}));
        // Both acknowledgement kinds must report an Empty outcome for this selection.
        for (Acknowledgement a : {Acknowledgement::WithOfficeCopy, Acknowledgement::Without}) {
            const LettersResult result = buildStudentLetters(f.w.tdb.db(), s, f.head, a);
            QCOMPARE(result.outcome.kind, ReportOutcome::Kind::Empty);
        }
    }
};

QTEST_MAIN(tst_StudentLetters)
#include "tst_StudentLetters.moc"
