/*
 * Tests StudentSearchStore directly against every backend TestDatabase offers, with no window
 * involved. The seeded rows test the match modes, trimming and case folding, and literal wildcard
 * characters. They also test that R2 is repeated once per fee row and that another convocation's
 * candidate is never returned. Other slots check which columns a found row carries, when criteria
 * count as empty, and how a failed query is reported through error().
 */
#include "CandidateRows.h"
#include "students/StudentSearchStore.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {

using Match = StudentSearchCriteria::Match;

// Each fee row carries mobile '999', so a row's mobile of 98 proves it comes from the candidate
// and not from the fee.
bool addFee(const QSqlDatabase &db, const QString &appNo, const QString &regNo)
{
    return Sql::execute(db, QStringLiteral("INSERT INTO convofee (fappno, fregno, fmobile) VALUES (?, ?, '999')"),
                        {appNo, regNo});
}

// R2 has two fees (A2, A3) and so appears twice in results. R3 has none, yet is still found. R4
// and R5 differ only where R4 has % and _, and R6 belongs to C2.
bool addSearchRows(const QSqlDatabase &db)
{
    const QList<CandidateRow> rows{
        {.regNo = "R1", .name = "RAMA KRISHNA", .certNo = "C100", .active = "T", .mobile = "98", .email = "r@x"},
        {.regNo = "R2", .name = "RAMESH", .active = "F"},
        {.regNo = "R3", .name = "SHRIRAM", .certNo = "C200"},
        {.regNo = "R4", .name = "A%B_C"},
        {.regNo = "R5", .name = "AXBYC"},
        {.regNo = "R6", .convocation = "C2", .name = "RAMU"},
    };
    for (const CandidateRow &row : rows)
        if (!addCandidate(db, row))
            return false;
    // R6's fee A4 would begin with A, but R6 is never returned because the search is for C1.
    return addFee(db, "A1", "R1") && addFee(db, "A2", "R2") && addFee(db, "A3", "R2") && addFee(db, "A4", "R6")
        && Sql::execute(db, QStringLiteral("UPDATE convo SET fdate = ? WHERE fregno = 'R1'"), {QDate(2024, 3, 5)});
}

} // namespace

class tst_StudentSearchStore : public QObject
{
    Q_OBJECT

private slots:
    void findsMatchingCandidates_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<StudentSearchCriteria>("criteria");
        QTest::addColumn<QStringList>("found");
        // Each case pairs criteria with the expected register numbers in order, duplicates
        // included.
        const struct
        {
            const char *name;
            StudentSearchCriteria criteria;
            QStringList found;
        } cases[] = {
            {"begins with", {.name = "RAM"}, {"R1", "R2", "R2"}},
            {"case and blanks ignored", {.name = "  ram "}, {"R1", "R2", "R2"}},
            {"contains", {.name = "RAM", .match = Match::Contains}, {"R1", "R2", "R2", "R3"}},
            {"ends with", {.name = "RAM", .match = Match::EndsWith}, {"R3"}},
            {"blank inside kept", {.name = "RAMA K"}, {"R1"}},
            {"two fields both match", {.name = "RAM", .certificateNo = "C1", .match = Match::Contains}, {"R1"}},
            {"application number", {.applicationNo = "A"}, {"R1", "R2", "R2"}},
            {"register number", {.registerNo = "r2"}, {"R2", "R2"}},
            {"wildcards literal", {.name = "%B_", .match = Match::Contains}, {"R4"}},
            {"other convocation never", {.name = "RAMU"}, {}},
        };
        // Every case runs once per backend, and the row name joins the case name and the backend.
        for (const auto &c : cases)
            for (const QString &backend : TestDatabase::backends())
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(c.name), backend)))
                    << backend << c.criteria << c.found;
    }
    void findsMatchingCandidates()
    {
        QFETCH(QString, backend);
        QFETCH(StudentSearchCriteria, criteria);
        QFETCH(QStringList, found);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addSearchRows(tdb.db()));
        StudentSearchStore store(tdb.db());
        // The result is empty-tested for failure, with the reason in error(), and then holds one
        // row per match.
        const auto rows = store.search(QStringLiteral("C1"), criteria);
        QVERIFY2(rows, qPrintable(store.error()));
        QStringList regNos;
        for (const StudentSearchRow &row : *rows)
            regNos << row.registerNo;
        QCOMPARE(regNos, found);
    }

    void rowCarriesTheCandidateAndItsFee()
    {
        // Uses the default backend only, since the columns, not the SQL dialect, are under test.
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addSearchRows(tdb.db()));
        const auto rows = StudentSearchStore(tdb.db()).search(QStringLiteral("C1"), {.name = "RAMA"});
        QVERIFY(rows && rows->size() == 1);
        const StudentSearchRow &row = rows->first();
        QCOMPARE(row.name, QStringLiteral("RAMA KRISHNA"));
        QCOMPARE(row.certificateNo, QStringLiteral("C100"));
        QCOMPARE(row.printedDate, QDate(2024, 3, 5));
        QCOMPARE(row.applicationNo, QStringLiteral("A1"));
        QCOMPARE(row.mobile, QStringLiteral("98")); // the candidate's own, not the fee row's
        QCOMPARE(row.email, QStringLiteral("r@x"));
        // 'T' maps to true, and RAMESH's 'F' below maps to false.
        QVERIFY(row.active);
        const auto ramesh = StudentSearchStore(tdb.db()).search(QStringLiteral("C1"), {.name = "RAMESH"});
        QVERIFY(ramesh && !ramesh->isEmpty() && !ramesh->first().active);
    }

    void blankCriteriaAreEmpty()
    {
        // Fields of blanks only count as empty, while one filled field is enough to search.
        const StudentSearchCriteria blank{.name = "  ", .registerNo = " "};
        QVERIFY(blank.isEmpty());
        const StudentSearchCriteria filled{.applicationNo = "1"};
        QVERIFY(!filled.isEmpty());
    }

    void failureIsReported()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Dropping convofee makes the joined query fail: search returns nothing and error() is
        // set.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("DROP TABLE convofee")));
        StudentSearchStore store(tdb.db());
        QVERIFY(!store.search(QStringLiteral("C1"), {.name = "A"}));
        QVERIFY(!store.error().isEmpty());
    }
};

// The store needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_StudentSearchStore)
#include "tst_StudentSearchStore.moc"
