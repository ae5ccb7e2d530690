/*
 * Writes the student list and the degree-wise summary with writeStudentList and writeDegreeSummary
 * into a ReportWorld target, then checks the file's lines exactly. The checks cover centred
 * titles, column headings, college groups, truncated fields, page breaks and the closing trailer.
 * Pages end with a line of 80 '=' followed by a form feed, and a new page repeats the page heading
 * but not the group heading. Each slot builds its own small convocation in the database of the
 * backend under test.
 */
#include "ReportRows.h"
#include "core/reports/ReportWriter.h"
#include "reports/data/StudentListReport.h"

#include <QTest>

namespace {
// The 80-character rule that marks page ends and the trailer; pageEnd is that rule with form feed
// (12) appended on the same line.
const QString rule = QString(80, QLatin1Char('='));
const QString pageEnd = rule + QChar(12);
} // namespace

// The student list and the degree-wise summary, written from small convocations.
class tst_StudentListReport : public QObject
{
    Q_OBJECT

    static StudentListSelection selection(const QString &degree = QStringLiteral("BSC"))
    {
        // Defaults to convocation C26 and the single college 0012; tests widen the range when
        // needed.
        StudentListSelection s;
        s.convoCode = QStringLiteral("C26");
        s.convoName = QStringLiteral("March 2026");
        s.degree = degree;
        s.fromCollege = QStringLiteral("0012");
        s.toCollege = QStringLiteral("0012");
        return s;
    }

private slots:
    void listPagesAndTitles_data() { TestDatabase::addBackendColumn(); }
    void listPagesAndTitles()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(insertRow(db, QStringLiteral("degree"),
                          {{QStringLiteral("fdegree"), QStringLiteral("BSC")},
                           {QStringLiteral("fdescpn"), QStringLiteral("Bachelor of Science")},
                           {QStringLiteral("fspecial"), QStringLiteral("Physics")}}));
        QVERIFY(insertRow(db, QStringLiteral("college"),
                          {{QStringLiteral("fcollcode"), QStringLiteral("0012")},
                           {QStringLiteral("fcollname"), QStringLiteral("Govt College")}}));
        // 43 candidates, one more than page one holds; numbers are zero-padded to three digits,
        // R001 to R043.
        for (int i = 1; i <= 43; ++i) {
            const QString regNo = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            Columns extra;
            // Only R001 gets a certificate, a date and a 43-character name, which the list cuts to
            // 30 characters.
            if (i == 1)
                extra = {{QStringLiteral("fcertno"), QStringLiteral("A000012")},
                         {QStringLiteral("fdate"), Sql::toDbValue(db, QDate(2026, 3, 5))},
                         {QStringLiteral("fname"), QStringLiteral("A NAME LONGER THAN THIRTY CHARACTERS IN ALL")}};
            QVERIFY(addCandidate(db, regNo, QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"), extra));
        }
        // Not listed: another convocation, another degree, a college missing from the masters.
        QVERIFY(addCandidate(db, QStringLiteral("X1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C25")));
        QVERIFY(addCandidate(db, QStringLiteral("X2"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C26")));

        QVERIFY(writeStudentList(w.target(), selection()).written());
        const QStringList lines = w.lines();
        // Titles after 29, 32, 30, 36 and 27 blanks; the second keeps its trailing blank.
        const QStringList titles = lines.mid(4, 5);
        QCOMPARE(titles, (QStringList{QString(29, u' ') + QStringLiteral("MARCH 2026 CONVOCATION"),
                                      QString(32, u' ') + QStringLiteral("STUDENT DETAILS "),
                                      QString(30, u' ') + QStringLiteral("BACHELOR OF SCIENCE"),
                                      QString(36, u' ') + QStringLiteral("(PHYSICS)"),
                                      QString(27, u' ') + QStringLiteral("COLLEGE RANGE 0012 TO 0012")}));
        QCOMPARE(lines.at(10), QStringLiteral("Sl.  Reg.        Student                         Year  Class   Cert.      Date"));
        QCOMPARE(lines.at(11).size(), 78);
        // Each college group is headed by a blank line, "College: code - name" and a tilde line as
        // long as that heading, 28 characters here.
        QCOMPARE(lines.mid(13, 3), (QStringList{QString(), QStringLiteral("College: 0012 - Govt College"),
                                                QString(28, u'~')}));
        // The 30-character name field keeps "A NAME LONGER THAN THIRTY CHAR", and the date prints
        // as dd/MM/yyyy.
        QCOMPARE(lines.at(16), QStringLiteral("  1  R001        A NAME LONGER THAN THIRTY CHAR  2025  FC     A000012   "
                                              "05/03/2026"));
        // Null certificate number and date print as blanks.
        QCOMPARE(lines.at(17), QStringLiteral("  2  R002        NAME OF R002                    2025  FC   ") + QString(22, u' '));
        // 42 candidates on page 1, the 43rd on page 2 under the page heading, no group heading.
        const qsizetype end = lines.indexOf(pageEnd);
        QCOMPARE(end, 16 + 42);
        QVERIFY(lines.at(end - 1).startsWith(QStringLiteral(" 42  R042")));
        QVERIFY(lines.at(end + 4).endsWith(QStringLiteral("Page No :  2")));
        // On page two the page number is 4 lines after the break, the column rule 13 lines after
        // and the first row 14 lines after.
        QCOMPARE(lines.at(end + 13), lines.at(12)); // rule under the column headings
        QVERIFY(lines.at(end + 14).startsWith(QStringLiteral(" 43  R043")));
        // The trailer is the rule, "End of Report" and 13 tildes, as long as that text.
        QCOMPARE(lines.mid(end + 15), (QStringList{rule, QStringLiteral("End of Report"), QString(13, u'~')}));
        QCOMPARE(lines.filter(QStringLiteral("X1")).size() + lines.filter(QStringLiteral("X2")).size(), 0);
    }

    void listFiltersAndLimits()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        // 82 characters, wider than the 80-column line.
        const QString longName = QString(82, u'D');
        QVERIFY(insertRow(db, QStringLiteral("degree"),
                          {{QStringLiteral("fdegree"), QStringLiteral("BSC")}, {QStringLiteral("fdescpn"), longName}}));
        QVERIFY(insertRow(db, QStringLiteral("college"), {{QStringLiteral("fcollcode"), QStringLiteral("0012")}}));
        QVERIFY(addCandidate(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fcertno"), QStringLiteral("A1")}}));
        QVERIFY(addCandidate(db, QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fcertno"), QStringLiteral("")}}));

        // Printed only: R2's empty number leaves it out; a description too long to centre
        // starts in the first column instead of stopping the list.
        StudentListSelection s = selection(QStringLiteral(" bsc "));
        s.printedOnly = true;
        QVERIFY(writeStudentList(w.target(), s).written());
        QStringList lines = w.lines();
        QCOMPARE(lines.at(5), QString(19, u' ') + QStringLiteral("STUDENT DETAILS (CERTIFICATE PRINTED ONLY)"));
        QCOMPARE(lines.at(6), longName);
        // Only R1 matches, since R2's certificate number is empty.
        QCOMPARE(lines.filter(QStringLiteral("  R1  ")).size() + lines.filter(QStringLiteral("  R2  ")).size(), 1);

        // A degree without candidates selects nothing and leaves an empty file.
        QCOMPARE(writeStudentList(w.target(), selection(QStringLiteral("XYZ"))).kind, ReportOutcome::Kind::Empty);
        QCOMPARE(w.lines(), QStringList{QString()});
    }

    void summaryPagesAndTotals_data() { TestDatabase::addBackendColumn(); }
    void summaryPagesAndTotals()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        // 51 degrees; D00 and D01 share a description and come in code order.
        for (int i = 0; i < 51; ++i) {
            const QString code = QStringLiteral("D%1").arg(50 - i, 2, 10, QLatin1Char('0'));
            const QString description = i >= 49 ? QStringLiteral("Arts") : QStringLiteral("Degree %1").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(insertRow(db, QStringLiteral("degree"),
                              {{QStringLiteral("fdegree"), code}, {QStringLiteral("fdescpn"), description}}));
            QVERIFY(addCandidate(db, code + QStringLiteral("A"), code, QStringLiteral("0012"), QStringLiteral("C26"),
                                 {{QStringLiteral("fcertno"), QStringLiteral("N") + code}}));
            QVERIFY(addCandidate(db, code + QStringLiteral("B"), code, QStringLiteral("0020"), QStringLiteral("C26")));
        }
        // X1's college 0099 lies outside 0000..0050, while X2 adds a third, pending D01 candidate.
        QVERIFY(addCandidate(db, QStringLiteral("X1"), QStringLiteral("D01"), QStringLiteral("0099"), QStringLiteral("C26")));
        QVERIFY(addCandidate(db, QStringLiteral("X2"), QStringLiteral("D01"), QStringLiteral("0012"), QStringLiteral("C26")));
        StudentListSelection s = selection();
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("0050");
        QVERIFY(writeDegreeSummary(w.target(), s).written());
        const QStringList lines = w.lines();

        QCOMPARE(lines.at(7), rule);
        QCOMPARE(lines.at(8), QStringLiteral("Sl.  Degree                                                Elig. <----Cert---->"));
        QCOMPARE(lines.at(9), QStringLiteral("No.                                                        Cand. Printed   Pend"));
        // The two Arts rows sort first and in code order: D00 has 2 eligible, 1 printed and 1
        // pending, and D01 has 3, 1 and 2.
        QCOMPARE(lines.at(11), ReportWriter::columns({QStringLiteral("  1"), ReportWriter::padText(QStringLiteral("Arts "), 50),
                                                      QStringLiteral("     2"), QStringLiteral("     1"), QStringLiteral("     1")}));
        QVERIFY(lines.at(12).startsWith(QStringLiteral("  2  Arts ")));
        QVERIFY(lines.at(12).endsWith(QStringLiteral("     3       1       2")));
        QCOMPARE(lines.at(11 + 50), pageEnd);
        QVERIFY(lines.at(11 + 50 - 1).startsWith(QStringLiteral(" 50  Degree 47")));
        QVERIFY(lines.at(62 + 3).endsWith(QStringLiteral("Page No :  2")));
        QVERIFY(lines.at(62 + 11).startsWith(QStringLiteral(" 51  Degree 48")));
        // Totals: 51 × 2 + 1 = 103 eligible, 51 printed and 52 pending; the serial column is
        // blank, and the last tilde line ends with a form feed.
        QCOMPARE(lines.mid(62 + 12), (QStringList{rule, ReportWriter::columns({QStringLiteral("   "),
                                                                                ReportWriter::padText(QStringLiteral("Total"), 50),
                                                                                QStringLiteral("   103"), QStringLiteral("    51"),
                                                                                QStringLiteral("    52")}),
                                                  rule, QStringLiteral("End of Report"), QString(13, u'~') + QChar(12)}));
    }
};

QTEST_MAIN(tst_StudentListReport)
#include "tst_StudentListReport.moc"
