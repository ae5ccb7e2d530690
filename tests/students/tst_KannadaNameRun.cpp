/*
 * Tests KannadaNameRun in its two modes on every backend from TestDatabase. Fill writes Kannada
 * spellings of candidate name fields from library pairs, and Build learns pairs from candidates
 * whose English and Kannada names have equal word counts. The cases cover which rows a run reads,
 * progress reporting, the NothingToDo outcome and rollback of the single transaction on failure.
 * They also cover a database lost mid-run and the closing message's list of skipped register
 * numbers. The helpers addPairs and perBackend build library fixtures and data rows.
 */
#include "CandidateRows.h"
#include "students/KannadaNameRun.h"
#include "support/ConnectionKiller.h"
#include "support/RecordingLossService.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTest>

namespace {

using Outcome = KannadaNameRun::Result::Outcome;

// Library pairs written "english=kannada".
bool addPairs(const QSqlDatabase &db, const QStringList &pairs)
{
    for (const QString &pair : pairs) {
        // Splits at the first '=', so "RAO=" gives "RAO" with an empty Kannada word.
        const qsizetype at = pair.indexOf(QLatin1Char('='));
        // Stops at the first failed insert; pairs already written stay in the library.
        if (!addWordPair(db, pair.left(at), pair.mid(at + 1)))
            return false;
    }
    return true;
}

// Adds one row per backend for a case: "<case> <backend>".
template<typename Add>
void perBackend(const char *name, Add add)
{
    // Each case is repeated once per backend; the lambda appends the remaining columns after the
    // backend column.
    for (const QString &backend : TestDatabase::backends())
        add(QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), backend))) << backend);
}

} // namespace

class tst_KannadaNameRun : public QObject
{
    Q_OBJECT

private slots:
    // Columns: the candidate's English name and existing Kannada name, the library pairs, the
    // fnamekan text expected from candidateColumn, and whether R1 must be reported as skipped.
    void fillSpellsOnlyCompleteNames_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("kannada");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("skipped");
        const QStringList first3{QStringLiteral("RAMA=k1"), QStringLiteral("RAO=k3")};
        const QStringList all3 = first3 + QStringList{QStringLiteral("KRISHNA=k2")};
        // "Krishna" has no pair, so nothing is written and R1 is listed as skipped rather than
        // given a partial name.
        perBackend("middle word missing", [&](QTestData &row) {
            row << "Rama Krishna Rao" << QString() << first3 << "<null>" << true;
        });
        perBackend("all words found", [&](QTestData &row) {
            row << "Rama Krishna Rao" << QString() << all3 << "k1 k2 k3" << false;
        });
        // Library words stored in lower or mixed case still match the candidate's words.
        perBackend("library case ignored", [&](QTestData &row) {
            row << "RAMA rao" << "" << QStringList{"rama=k1", "Rao=k3"} << "k1 k3" << false;
        });
        // An existing one-word Kannada name for a three-word English name is overwritten.
        perBackend("fewer Kannada words", [&](QTestData &row) {
            row << "Rama Krishna Rao" << "old" << all3 << "k1 k2 k3" << false;
        });
        // An existing Kannada name with as many words as the English one is kept as it is.
        perBackend("as many Kannada words", [&](QTestData &row) {
            row << "Rama Rao" << "x y" << all3 << "x y" << false;
        });
        // Leading, trailing and doubled blanks yield no empty words, and the result is
        // single-spaced.
        perBackend("doubled blanks", [&](QTestData &row) {
            row << " Rama  Rao " << QString() << all3 << "k1 k3" << false;
        });
        // A pair with an empty Kannada word counts as missing, so the candidate is skipped.
        perBackend("pair without Kannada word", [&](QTestData &row) {
            row << "Rama Rao" << QString() << QStringList{"RAMA=k1", "RAO="} << "<null>" << true;
        });
        // With no English name nothing is written, and the candidate is not counted as skipped.
        perBackend("no English name", [&](QTestData &row) {
            row << QString() << QString() << all3 << "<null>" << false;
        });
    }
    void fillSpellsOnlyCompleteNames()
    {
        QFETCH(QString, backend);
        QFETCH(QString, english);
        QFETCH(QString, kannada);
        QFETCH(QStringList, pairs);
        QFETCH(QString, expected);
        QFETCH(bool, skipped);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        CandidateRow row{.regNo = QStringLiteral("R1"), .name = english, .nameKan = kannada};
        QVERIFY(addCandidate(tdb.db(), row));
        QVERIFY(addPairs(tdb.db(), pairs));

        const KannadaNameRun::Result result = KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode::Fill);
        // A run that skips candidates still ends Done.
        QCOMPARE(result.outcome, Outcome::Done);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fnamekan"), QStringLiteral("R1")), expected);
        QCOMPARE(result.skipped, skipped ? QStringList{QStringLiteral("R1")} : QStringList());
    }

    void fillTreatsEveryNamePair_data() { TestDatabase::addBackendColumn(); }
    void fillTreatsEveryNamePair()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Four name fields; the father's name shares "Rao" with the surname, and the mother's
        // "Devi" has no pair.
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"),
                                        .name = QStringLiteral("Rama"),
                                        .sirName = QStringLiteral("Rao"),
                                        .fatName = QStringLiteral("Ravi Rao"),
                                        .motName = QStringLiteral("Sita Devi")}));
        QVERIFY(addPairs(tdb.db(), {"RAMA=k1", "RAO=k2", "RAVI=k3", "SITA=k4"}));
        const KannadaNameRun::Result result = KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode::Fill);
        QCOMPARE(result.outcome, Outcome::Done);
        // Three of the four fields are written; the mother's name is left unwritten.
        QCOMPARE(result.namesWritten, 3);
        QCOMPARE(result.skipped, QStringList{QStringLiteral("R1")}); // "Devi" is missing
        const QSqlDatabase db = tdb.db();
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), QStringLiteral("R1")), QStringLiteral("k1"));
        QCOMPARE(candidateColumn(db, QStringLiteral("fsirnamekan"), QStringLiteral("R1")), QStringLiteral("k2"));
        // Words are translated in order and joined by one space: "Ravi Rao" becomes "k3 k2".
        QCOMPARE(candidateColumn(db, QStringLiteral("ffatnamekan"), QStringLiteral("R1")), QStringLiteral("k3 k2"));
        QCOMPARE(candidateColumn(db, QStringLiteral("fmotnamekan"), QStringLiteral("R1")), QStringLiteral("<null>"));
    }

    // The name goes only to the row read: the same register number printed in another
    // convocation, or marked as updated, keeps its Kannada name.
    void fillWritesOnlyTheRowItRead_data() { TestDatabase::addBackendColumn(); }
    // C2 has a certificate number, and C3 is marked updated, so neither is read. That leaves C1,
    // C4 and the row with no convocation, which makes three rows read.
    void fillWritesOnlyTheRowItRead()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        const QString rama = QStringLiteral("Rama");
        QVERIFY(addCandidate(db, {.regNo = "R1", .convocation = "C1", .name = rama}));
        QVERIFY(addCandidate(db, {.regNo = "R1", .convocation = "C2", .name = rama, .nameKan = "", .certNo = "77"}));
        QVERIFY(addCandidate(db, {.regNo = "R1", .convocation = "C3", .name = rama, .kanUpdated = "T"}));
        QVERIFY(addCandidate(db, {.regNo = "R1", .convocation = "C4", .name = rama}));
        QVERIFY(addCandidate(db, {.regNo = "R1", .convocation = QString(), .name = rama}));
        QVERIFY(addPairs(db, {"RAMA=k1"}));

        const KannadaNameRun::Result result = KannadaNameRun::run(db, KannadaNameRun::Mode::Fill);
        QCOMPARE(result.outcome, Outcome::Done);
        QCOMPARE(result.rowsRead, 3);
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), "R1", "C1"), QStringLiteral("k1"));
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), "R1", "C2"), QStringLiteral(""));
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), "R1", "C3"), QStringLiteral("<null>"));
        QCOMPARE(candidateColumn(db, QStringLiteral("fnamekan"), "R1", "C4"), QStringLiteral("k1"));
        // The row whose convocation is NULL must still be found and written.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT fnamekan FROM convo WHERE fconvocode IS NULL"))->toString(),
                 QStringLiteral("k1"));
    }

    // Rows are inserted as R3, R1, R2 but reported in register-number order.
    void fillReportsProgress()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        for (const char *regNo : {"R3", "R1", "R2"})
            QVERIFY(addCandidate(tdb.db(), {.regNo = QLatin1String(regNo), .name = "Rama"}));
        QStringList statuses;
        QList<int> percents;
        KannadaNameRun::Listener listener{[&](const QString &text) { statuses << text; },
                                          [&](int percent) { percents << percent; }};
        KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode::Fill, listener);
        QCOMPARE(statuses, (QStringList{"Updating Kannada Names", "Updating Reg. No.: R1", "Updating Reg. No.: R2",
                                        "Updating Reg. No.: R3"}));
        // One initial 0, then truncated shares of three rows: 100/3 gives 33 and 200/3 gives 66,
        // ending at 100.
        QCOMPARE(percents, (QList<int>{0, 33, 66, 100}));
    }

    // Each mode should stop after its opening status when no row qualifies.
    void nothingToDo_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("firstStatus");
        perBackend("fill", [](QTestData &row) { row << int(KannadaNameRun::Mode::Fill) << "Updating Kannada Names"; });
        perBackend("build", [](QTestData &row) { row << int(KannadaNameRun::Mode::Build) << "Building Library..."; });
    }
    void nothingToDo()
    {
        QFETCH(QString, backend);
        QFETCH(int, mode);
        QFETCH(QString, firstStatus);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Printed, and without a Kannada name: nothing for either mode.
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R1", .name = "Rama", .certNo = "5"}));
        QStringList statuses;
        const KannadaNameRun::Result result = KannadaNameRun::run(
            tdb.db(), KannadaNameRun::Mode(mode), {[&](const QString &text) { statuses << text; }, {}});
        QCOMPARE(result.outcome, Outcome::NothingToDo);
        QCOMPARE(statuses, QStringList{firstStatus});
    }

    // Each entry in names is "english|kannada" for one candidate, with its own register and
    // certificate numbers.
    void buildLearnsPairsOfEqualWordCounts_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("names"); // english|kannada per candidate
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        perBackend("two words", [](QTestData &row) {
            row << QStringList{"Rama Krishna|k1 k2"} << QStringList() << QStringList{"KRISHNA=k2", "RAMA=k1"};
        });
        // A word already known in any case is neither replaced nor added again.
        perBackend("known word kept", [](QTestData &row) {
            row << QStringList{"Rama Krishna|k1 k2"} << QStringList{"rama=old"}
                << QStringList{"KRISHNA=k2", "rama=old"};
        });
        // Unequal word counts teach nothing.
        perBackend("word counts differ", [](QTestData &row) {
            row << QStringList{"Rama Krishna|k1"} << QStringList() << QStringList();
        });
        // The second row's "Rama" is already known from the first row, so "x1" is not stored and
        // only RAVI=k3 is learned.
        perBackend("later row finds earlier pair", [](QTestData &row) {
            row << QStringList{"Rama Rao|k1 k2", "Rama Ravi|x1 k3"} << QStringList()
                << QStringList{"RAMA=k1", "RAO=k2", "RAVI=k3"};
        });
        perBackend("empty words never learned", [](QTestData &row) {
            row << QStringList{" Rama  Krishna|k1 k2 "} << QStringList() << QStringList{"KRISHNA=k2", "RAMA=k1"};
        });
    }
    void buildLearnsPairsOfEqualWordCounts()
    {
        QFETCH(QString, backend);
        QFETCH(QStringList, names);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        int n = 0;
        for (const QString &name : names) {
            const QStringList parts = name.split(QLatin1Char('|'));
            ++n;
            QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R%1").arg(n),
                                            .name = parts.at(0),
                                            .nameKan = parts.at(1),  // printed rows teach too
                                            .certNo = QStringLiteral("9%1").arg(n)}));
        }
        QVERIFY(addPairs(tdb.db(), before));
        const KannadaNameRun::Result result = KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode::Build);
        QCOMPARE(result.outcome, Outcome::Done);
        // New English words are stored in upper case; existing rows keep their case.
        QCOMPARE(libraryPairs(tdb.db()), after);
        // wordsLearned must equal the number of pairs the run added.
        QCOMPARE(result.wordsLearned, int(after.size() - before.size()));
        // With nothing skipped, the closing message is only the success line.
        QCOMPARE(KannadaNameRun::closingMessage(result), QStringLiteral("Library Updated Successfully"));
    }

    void failureIsReported_data() { TestDatabase::addBackendColumn(); }
    void failureIsReported()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R1", .name = "Rama", .nameKan = "k1"}));
        // Without the library table, Build cannot complete.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("DROP TABLE kanlib")));
        const KannadaNameRun::Result result = KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode::Build);
        QCOMPARE(result.outcome, Outcome::Failed);
        // A failed run carries an error that errorMessage turns into non-empty text.
        QVERIFY(!KannadaNameRun::errorMessage(result.error).isEmpty());
        // The run's transaction is over: the connection takes new work.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("UPDATE convo SET fnamekan = 'k2'")));
    }

    // The run is one transaction: a failure after some pairs were added takes them back.
    void failureMidRunKeepsNothing()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // "AMAR" is inserted before "ZED", so the trigger aborts after one pair has been written.
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R1", .name = "Amar Zed", .nameKan = "a1 z1"}));
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON kanlib "
                                                      "WHEN new.fengname = 'ZED' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const KannadaNameRun::Result result = KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode::Build);
        QCOMPARE(result.outcome, Outcome::Failed);
        // The database's own error text reaches the message.
        QVERIFY(KannadaNameRun::errorMessage(result.error).contains(QLatin1String("refused")));
        // The AMAR pair inserted earlier is gone, showing the rollback.
        QCOMPARE(libraryPairs(tdb.db()), QStringList());
    }

    // The database lost under the run (the server gone after the first name, the file removed):
    // the run's own statements report it like every other, and the run fails.
    void lossMidRunIsNoticed_data()
    {
        // Every backend is paired with both modes.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("mode");
        for (const QString &backend : TestDatabase::backends()) {
            for (const auto &[name, mode] : {std::pair{"fill", KannadaNameRun::Mode::Fill},
                                             std::pair{"build", KannadaNameRun::Mode::Build}})
                QTest::addRow("%s %s", name, qPrintable(backend)) << backend << int(mode);
        }
    }
    void lossMidRunIsNoticed()
    {
        QFETCH(QString, backend);
        QFETCH(int, mode);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // R1 and R2 carry both names for Build, while R3 and R4 carry only English names for Fill;
        // AMAR and ZED are already in the library.
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R1", .name = "Amar Zed", .nameKan = "a1 z1"}));
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R2", .name = "Rama Rao", .nameKan = "r1 r2"}));
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R3", .name = "Amar"}));
        QVERIFY(addCandidate(tdb.db(), {.regNo = "R4", .name = "Zed"}));
        QVERIFY(addPairs(tdb.db(), {"AMAR=a1", "ZED=z1"}));
        RecordingLossService service;
        // SQLite sees a removed file only as a write begins, so it goes before the run.
        bool lost = !tdb.isPostgres() && QFile::remove(tdb.target().sqliteFile);
        // On PostgreSQL the session is killed at the first "Updating " status after the opening
        // one, so the loss strikes after the run has begun its rows.
        const KannadaNameRun::Listener listener{[&](const QString &text) {
            if (!lost && text.startsWith(QLatin1String("Updating ")) && text != QLatin1String("Updating Kannada Names"))
                lost = killPostgresSession(tdb.db(), tdb.target());
        }};
        const KannadaNameRun::Result result = KannadaNameRun::run(tdb.db(), KannadaNameRun::Mode(mode), listener);
        // Confirms the loss really happened, so the Failed outcome is not met by chance.
        QVERIFY(lost);
        QCOMPARE(result.outcome, Outcome::Failed);
        // Errors recorded by the service show the loss was reported, not only returned as Failed.
        QVERIFY(!service.errors.isEmpty());
    }

    // Skipped register numbers are listed up to twenty; the rest are summed up as "and N more".
    void closingMessageNamesTheSkipped()
    {
        KannadaNameRun::Result result;
        // Twenty-two skipped numbers: R1 to R20 are named, and the remaining two become "and 2
        // more".
        for (int i = 1; i <= 22; ++i)
            result.skipped << QStringLiteral("R%1").arg(i);
        const QString message = KannadaNameRun::closingMessage(result);
        QVERIFY(message.startsWith(QLatin1String("Library Updated Successfully\n\n22 candidate(s) skipped")));
        QVERIFY(message.contains(QLatin1String("R1, R2,")));
        QVERIFY(message.endsWith(QLatin1String("R20 and 2 more")));
        // R21 is past the listed twenty, so it must not appear.
        QVERIFY(!message.contains(QLatin1String("R21")));
    }
};

QTEST_GUILESS_MAIN(tst_KannadaNameRun)
#include "tst_KannadaNameRun.moc"
