/*
 * Tests the dispatch register text report once for each database backend. A helper builds a
 * one-day selection that leaves every degree and college range open. Another helper adds
 * candidates that are printed on that day, each with a certificate number derived from its
 * register number. Each test seeds masters and candidates through ReportWorld, writes the register
 * to the world's target, and then compares the written lines by position against the expected
 * headings, pair lines, college totals and page ends.
 */
#include "../../reports/ReportRows.h"
#include "documents/letters/data/DispatchRegister.h"

#include <QTest>

namespace {
// The report's rule line is 80 equals signs. A page end is the same rule followed by a form feed,
// and the split lines show it as a line of its own.
const QString rule = QString(80, QLatin1Char('='));
const QString pageEnd = rule + QChar(12);
// The only day the selection covers. A candidate printed at midnight on the next day falls outside
// it.
const QDateTime printDay(QDate(2026, 3, 3), QTime(16, 45));

// From and to are both 3 March 2026, so only that day is selected. The ranges "00000"–"ZZZZZ" and
// "0000"–"ZZZZ" span every degree and college code used here. The eject flag asks for a page per
// college.
CoveringSelection march(bool eject)
{
    CoveringSelection s;
    s.convoCode = QStringLiteral("C26");
    s.convoName = QStringLiteral("March 2026");
    s.fromText = QStringLiteral("03/03/2026");
    s.toText = QStringLiteral("03/03/2026");
    s.fromDate = QDate(2026, 3, 3);
    s.toDate = QDate(2026, 3, 3);
    s.ranges = {QStringLiteral("00000"), QStringLiteral("ZZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
    s.ejectEachCollege = eject;
    return s;
}

// The certificate number is "A" plus the register number without its first character. For example,
// "R043" gives "A043", which matches the expected "R043 - A043" pair. The convocation is always
// C26, and the print time defaults to printDay.
bool addPrinted(const QSqlDatabase &db, const QString &regNo, const QString &degree, const QString &college,
                const QDateTime &when = printDay)
{
    return addCandidate(db, regNo, degree, college, QStringLiteral("C26"),
                        {{QStringLiteral("fcertno"), QStringLiteral("A") + regNo.mid(1)},
                         {QStringLiteral("fprintdate"), Sql::toDbValue(db, when)}});
}
} // namespace

// The dispatch register: pairs three a line, groups by college and degree, page ends.
class tst_DispatchRegister : public QObject
{
    Q_OBJECT

private slots:
    // The data function supplies the backend column fetched below, so the test runs once for each
    // row it adds.
    void oneCertificateAndSelection_data() { TestDatabase::addBackendColumn(); }
    void oneCertificateAndSelection()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // R1 is the only candidate that meets every condition, so it is the only one expected in
        // the register.
        QVERIFY(addPrinted(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012")));
        // Not listed: printed the next day, unprinted, another convocation.
        QVERIFY(addPrinted(db, QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("0012"),
                           QDateTime(QDate(2026, 3, 4), QTime(0, 0))));
        // R3 has a print date but no certificate number.
        QVERIFY(addCandidate(db, QStringLiteral("R3"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)}}));
        // R4 is printed that day and has a certificate, but it belongs to convocation C25 rather
        // than C26.
        QVERIFY(addCandidate(db, QStringLiteral("R4"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C25"),
                             {{QStringLiteral("fcertno"), QStringLiteral("A4")},
                              {QStringLiteral("fprintdate"), Sql::toDbValue(db, printDay)}}));

        QVERIFY(writeDispatchRegister(w.target(), march(false)).written());
        const QStringList lines = w.lines();
        // The title is centred in 80 columns: "MARCH 2026 CONVOCATION" has 22 characters, and (80
        // − 22) / 2 = 29 leading spaces. The convocation name is upper-cased with " CONVOCATION"
        // added.
        QCOMPARE(lines.at(4), QString(29, u' ') + QStringLiteral("MARCH 2026 CONVOCATION"));
        QCOMPARE(lines.at(5).trimmed(), QStringLiteral("Certificate Printed Details : 03/03/2026 to 03/03/2026"));
        QCOMPARE(lines.at(7), QStringLiteral("  Reg. No.   Cert. no.    Reg. No.  Cert. no.     Reg. No.  Cert. no."));
        const QString college = QStringLiteral("COLLEGE: 0012 - GOVT COLLEGE, MYSURU");
        const QString degree = QStringLiteral("BSC - Bachelor of Science");
        // Each heading is underlined with tildes of its own length. The single pair is padded
        // after its certificate number. The tail ends with 13 tildes, which is the length of "End
        // of Report".
        QCOMPARE(lines.mid(9),
                 (QStringList{college, QString(college.size(), u'~'), degree, QString(degree.size(), u'~'),
                              QStringLiteral("  R1 - A1   "), QString(), QStringLiteral("  College Total (0012) : 1"),
                              QString(), QString(80, u'-'), QStringLiteral("Total Certificates : 1"), rule,
                              QStringLiteral("End of Report"), QString(13, u'~')}));

        // A range without certificates: nothing selected, the file left empty.
        CoveringSelection later = march(false);
        // Both dates move to 5 March, a day on which no candidate was printed, since R2 was
        // printed on the 4th.
        later.fromDate = later.toDate = QDate(2026, 3, 5);
        QCOMPARE(writeDispatchRegister(w.target(), later).kind, ReportOutcome::Kind::Empty);
        // QFileInfo reports size 0 for a missing file as well, so this check holds whether the
        // file was truncated or never created.
        QCOMPARE(QFileInfo(w.folder.file(QStringLiteral("REP001.Prn"))).size(), 0);
    }

    void pagesAndGroups_data() { TestDatabase::addBackendColumn(); }
    void pagesAndGroups()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // Register numbers R001 to R046 are zero-padded to three digits, so their text order
        // matches their numeric order. All of them are BSC of college 0012.
        for (int i = 1; i <= 46; ++i)
            QVERIFY(addPrinted(db, QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("BSC"),
                               QStringLiteral("0012")));
        // A second degree after one pair, a second college (no town).
        QVERIFY(addPrinted(db, QStringLiteral("R100"), QStringLiteral("BA"), QStringLiteral("0020")));

        QVERIFY(writeDispatchRegister(w.target(), march(false)).written());
        QStringList lines = w.lines();
        // 45 pairs on page 1 in 15 lines; the 46th after the page end and page 2's heading.
        QCOMPARE(lines.at(41), QStringLiteral("  R043 - A043     R044 - A044     R045 - A045   "));
        // The 15th pair line holds pairs 43 to 45. It is followed by two blank lines and then the
        // page end.
        QCOMPARE(lines.mid(42, 3), (QStringList{QString(), QString(), pageEnd}));
        QVERIFY(lines.at(48).endsWith(QStringLiteral("Page No :  2")));
        // The page-2 heading fills the lines between the page end and this one. The 46th pair
        // stands alone on its line.
        QCOMPARE(lines.at(54), QStringLiteral("  R046 - A046   "));
        // A college that ends with one pair on its line gets a blank line, its total, and a dash
        // line before the next college heading. The heading ends with a bare ", " because college
        // 0020 has no town.
        QCOMPARE(lines.mid(55, 4), (QStringList{QString(), QStringLiteral("  College Total (0012) : 46"), QString(80, u'-'),
                                                QStringLiteral("COLLEGE: 0020 - CITY COLLEGE, ")}));
        QCOMPARE(lines.at(60), QStringLiteral("BA - Bachelor of Arts"));
        // The grand total is 46 BSC certificates plus R100's BA certificate, which makes 47.
        QVERIFY(lines.contains(QStringLiteral("Total Certificates : 47")));

        // A page per college: the total ends the page, the next heading names the college.
        QVERIFY(writeDispatchRegister(w.target(), march(true)).written());
        // The same target is written again, so the lines are read afresh.
        lines = w.lines();
        const qsizetype total = lines.indexOf(QStringLiteral("  College Total (0012) : 46"));
        QVERIFY(total > 0);
        // With a page per college, the page end comes right after the college total, without the
        // blank and dash lines seen above.
        QCOMPARE(lines.at(total + 1), pageEnd);
        // The next college heading sits inside the new page's heading block, padded, so it is
        // compared after trimming.
        QCOMPARE(lines.at(total + 8).trimmed(), QStringLiteral("COLLEGE: 0020 - CITY COLLEGE,"));
        // Under ejecting, the column heading starts with four spaces, two more than on the first
        // page checked above.
        QCOMPARE(lines.mid(total + 9, 4),
                 (QStringList{rule, QStringLiteral("    Reg. No.   Cert. no.    Reg. No.  Cert. no.     Reg. No.  Cert. no."),
                              rule, QStringLiteral("BA - Bachelor of Arts")}));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output must be included after
// QTEST_MAIN.
QTEST_MAIN(tst_DispatchRegister)
#include "tst_DispatchRegister.moc"
