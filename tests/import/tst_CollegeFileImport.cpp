/*
 * Tests the import of college, degree and student files into the database, and the autonomous CSV
 * import, on each backend TestDatabase offers. init gives each test a fresh TestDataFolder. Each
 * test writes its input under in/ with the ImportFixtures builders, then runs FolderImport::run,
 * CollegeFileImport::importFile or AutonomousImport::run with options from signedInto. It then
 * checks the result counts, the messages, and the rows left in convo, college, degree and class.
 * Some tests open a second named connection, or remove or kill the database, to show that a file
 * that fails writes nothing. The last tests check closing-message text built from results put
 * together by hand.
 */
#include "ImportFixtures.h"
#include "import/data/AutonomousImport.h"
#include "import/data/CollegeFileImport.h"
#include "import/data/FolderImport.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "support/ConnectionKiller.h"
#include "support/RecordingLossService.h"
#include "support/SqliteBusyWaits.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ImportFixtures;

namespace {

// institutionVariants compares the first nine of these; mid(0, 9) leaves out fconvocode.
const QStringList kColumns{"fregno",    "fdegree",   "fsubdegree", "fname",    "fclasscode",
                           "fexamdate", "funivcode", "ffatname",   "fmotname", "fconvocode"};

// Every import in these tests is signed in as CLERK. The run and unit default to a folder run in
// unit 001.
CollegeFileImport::Options signedInto(const QString &convo, CollegeFileImport::Run run = CollegeFileImport::Run::Folder,
                                      const QString &unit = QStringLiteral("001"))
{
    CollegeFileImport::Options options;
    options.run = run;
    options.unitCode = unit;
    options.convoCode = convo;
    options.userName = QStringLiteral("CLERK");
    return options;
}

} // namespace

class tst_CollegeFileImport : public QObject
{
    Q_OBJECT

private:
    // Created by init before each test and dropped by cleanup, so no test sees another test's
    // files.
    std::unique_ptr<TestDataFolder> m_home;

    QString save(const QString &name, const DbfWriter &writer)
    {
        const QString path = m_home->file(QStringLiteral("in/") + name);
        // The in folder is made first, so the save works in a fresh home folder.
        QDir().mkpath(m_home->file(QStringLiteral("in")));
        // A failed write is only warned about; the path is returned anyway.
        if (!writer.save(path))
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void init() { m_home = std::make_unique<TestDataFolder>(); }
    void cleanup() { m_home.reset(); }

    void folderImportsEachKindAndPassesOverOthers_data() { TestDatabase::addBackendColumn(); }
    void folderImportsEachKindAndPassesOverOthers()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // The college code "c01" and the apostrophe are stored as "C01" and "ST. JOSEPH`S", as the
        // query below checks.
        save(QStringLiteral("aCOL.cnv"), colleges({{"c01", "ST. JOSEPH'S", "MYSURU"}}));
        // BCOM has no description, so it is skipped and only BA reaches the degree table.
        save(QStringLiteral("aDEG.cnv"), degrees({{"BA", "BACHELOR OF ARTS"}, {"BCOM", ""}}));
        // U1002 has an empty name and is skipped, which leaves one convo row.
        save(QStringLiteral("aSTU.cnv"),
             students({{.fregno = "U1001", .fname = "D'SOUZA A"}, {.fregno = "U1002", .fname = ""}}));
        // This file is passed over by name, so U9999 never reaches convo.
        save(QStringLiteral("STUDENTS.cnv"), students({{.fregno = "U9999"}}));

        QStringList captions;
        QStringList statuses;
        FolderImport::Listener listener;
        listener.caption = [&](const QString &text) { captions << text; };
        listener.file.status = [&](const QString &text) { statuses << text; };
        const FolderImport::Result result = FolderImport::run(tdb.db(), m_home->file(QStringLiteral("in")),
                                                              signedInto(QStringLiteral("024")), listener);

        QVERIFY2(result.completed, qPrintable(result.error));
        // The list names all four files, including the one passed over, which matches the
        // caption's total of 4.
        QCOMPARE(FolderImport::files(m_home->file(QStringLiteral("in"))),
                 (QStringList{"aCOL.cnv", "aDEG.cnv", "aSTU.cnv", "STUDENTS.cnv"}));
        QCOMPARE(captions.first(), QStringLiteral("Import Data Directorywise . . . Total Files Selected: 4, "
                                                  "Imported Files : 0, Remaining Files : 4"));
        QCOMPARE(captions.last(), QStringLiteral("Import Data Directorywise . . ."));
        QVERIFY(statuses.contains(QStringLiteral("Importing STU Data")));
        QVERIFY(statuses.contains(
            QStringLiteral("Importing, Please wait, College: C01, Reg. No.: U1001 Record No.: 1 / 2")));
        // Three files imported (college, degree, students). The message's Added: 3 counts C01, BA
        // and U1001; its Skipped: 2 counts BCOM and U1002.
        QCOMPARE(result.imported, 3);
        QCOMPARE(result.passedOver, QStringList{"STUDENTS.cnv"});
        QCOMPARE(
            Sql::scalar(tdb.db(), QStringLiteral("SELECT fcollcode || '|' || fcollname || '|' || ftown FROM college"))
                ->toString(),
            QStringLiteral("C01|ST. JOSEPH`S|MYSURU"));
        QCOMPARE(count(tdb.db(), QStringLiteral("degree")), 1);
        // A row added by the import is not active, not manual, and carries the signed-in user and
        // convocation.
        QCOMPARE(candidateRows(tdb.db(), QStringLiteral("U1001"),
                               {"fname", "factive", "fmanual", "fusername", "fconvocode"}),
                 QStringList{"D`SOUZA A|F|F|CLERK|024"});
        QCOMPARE(count(tdb.db(), QStringLiteral("convo")), 1);

        const QString message = FolderImport::closingMessage(result);
        QVERIFY(message.startsWith(QLatin1String("Imported data Successfully\r")));
        QVERIFY2(message.contains(QLatin1String("\rAdded: 3\rCorrected: 0\rSkipped: 2\r")), qPrintable(message));
        QVERIFY(message.contains(QLatin1String("aDEG.cnv record 2 BCOM: no description")));
        QVERIFY(message.contains(QLatin1String("aSTU.cnv record 2 U1002: no name")));
        QVERIFY(message.endsWith(QLatin1String("Passed over: STUDENTS.cnv")));

        // Again: nothing added, the candidate corrected without a question.
        const FolderImport::Result again =
            FolderImport::run(tdb.db(), m_home->file(QStringLiteral("in")), signedInto(QStringLiteral("024")));
        // The same folder a second time adds nothing and counts one correction.
        QCOMPARE(again.added, 0);
        QCOMPARE(again.corrected, 1);
        QCOMPARE(count(tdb.db(), QStringLiteral("convo")), 1);
    }

    // The database lost under an import (the server gone at the first record, the file removed):
    // the candidates' own insert reports it like every other statement, and the import stops.
    void lossUnderTheImportIsNoticed_data() { TestDatabase::addBackendColumn(); }
    void lossUnderTheImportIsNoticed()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        save(QStringLiteral("aSTU.cnv"), students({{.fregno = "U1001"}, {.fregno = "U1002"}}));
        RecordingLossService service;
        // SQLite sees a removed file only as a write begins, so it goes before the run.
        bool lost = !tdb.isPostgres() && QFile::remove(tdb.target().sqliteFile);
        FolderImport::Listener listener;
        listener.file.status = [&](const QString &text) {
            // The session is killed only once, at the first record's status; after that lost is
            // true and further statuses do nothing.
            if (!lost && text.startsWith(QLatin1String("Importing, Please wait, College")))
                lost = killPostgresSession(tdb.db(), tdb.target());
        };
        const FolderImport::Result result = FolderImport::run(tdb.db(), m_home->file(QStringLiteral("in")),
                                                              signedInto(QStringLiteral("024")), listener);
        QVERIFY(lost);
        QVERIFY(!result.completed);
        // RecordingLossService collects the reported loss, so at least one error must have come
        // through it.
        QVERIFY(!service.errors.isEmpty());
    }

    // Another program reading the SQLite file (an open sqlite3 shell) under an import larger than
    // the page cache: the import meets it once, at its commit, and writes nothing; once the reader
    // is gone the same folder imports each candidate once.
    void readerIsMetOnceAtTheCommit()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("PRAGMA cache_size = 10"))); // pages
        QList<StudentFileRow> rows;
        // 500 rows, U10000 to U10499, so the import writes more pages than the 10 allowed above.
        for (int i = 0; i < 500; ++i)
            rows.append({.fregno = "U" + QByteArray::number(10000 + i)});
        save(QStringLiteral("aSTU.cnv"), students(rows));
        const QString folder = m_home->file(QStringLiteral("in"));
        const QString readerName = QStringLiteral("reader");
        {
            const OpenResult reader = openConnection(tdb.target(), readerName);
            QVERIFY(reader.ok());
            // BEGIN followed by a SELECT opens a read transaction on the file, and it lasts until
            // the ROLLBACK below.
            QVERIFY(Sql::execute(reader.db, QStringLiteral("BEGIN")));
            QVERIFY(Sql::scalar(reader.db, QStringLiteral("SELECT count(*) FROM convo")));
            SqliteBusyWaits waits(tdb.db());
            QVERIFY(waits.isInstalled());
            int waitsBeforeTheCommit = -1;
            FolderImport::Listener listener;
            listener.file.percent = [&waits, &waitsBeforeTheCommit](int value) {
                // At 100 percent every row has gone through but nothing has been committed yet, so
                // the count here must still be zero.
                if (value == 100)
                    waitsBeforeTheCommit = waits.count();
            };
            const FolderImport::Result held =
                FolderImport::run(tdb.db(), folder, signedInto(QStringLiteral("024")), listener);
            QVERIFY(!held.completed);
            // The whole file is given up, not only the rows after the lock.
            QCOMPARE(held.error, QStringLiteral("aSTU.cnv: 5 database is locked\rNothing of this file was imported."));
            QCOMPARE(waitsBeforeTheCommit, 0);
            // The single busy wait happens at the commit.
            QCOMPARE(waits.count(), 1);
            QVERIFY(Sql::execute(reader.db, QStringLiteral("ROLLBACK")));
        }
        // Called after the block ends, so the reader's OpenResult no longer holds the connection.
        closeConnection(readerName);
        QCOMPARE(count(tdb.db(), QStringLiteral("convo")), 0);

        const FolderImport::Result again = FolderImport::run(tdb.db(), folder, signedInto(QStringLiteral("024")));
        QVERIFY2(again.completed, qPrintable(again.error));
        QCOMPARE(again.added, 500);
        QCOMPARE(count(tdb.db(), QStringLiteral("convo")), 500);
        // Each register number appears once, so the failed first run left no half rows behind.
        QCOMPARE(Sql::scalar(tdb.db(), QStringLiteral("SELECT count(DISTINCT fregno) FROM convo"))->toInt(), 500);
    }

    void improvementIsAskedBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("yes");
        for (const QString &backend : TestDatabase::backends()) {
            // Each backend is run twice, once answering Yes and once answering No.
            QTest::addRow("%s yes", qPrintable(backend)) << backend << true;
            QTest::addRow("%s no", qPrintable(backend)) << backend << false;
        }
    }
    void improvementIsAskedBeforeAnyWrite()
    {
        QFETCH(QString, backend);
        QFETCH(bool, yes);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // U1001 already sits in convocation 023, so importing it into 024 raises the improvement
        // question.
        QVERIFY(addCandidate(tdb.db(), "U1001", "BA", "C01", "023"));
        const QString path =
            save(QStringLiteral("xSTU.cnv"),
                 students({{.fregno = "U1001", .fname = "NEW NAME"}, {.fregno = "U1003", .fname = "OTHER"}}));
        QStringList asked;
        int rowsWhenAsked = -1;
        int percent = -1;
        int percentWhenAsked = -1;
        CollegeFileImport::Listener listener;
        listener.percent = [&](int value) { percent = value; };
        listener.ask = [&](const QString &question) {
            asked << question;
            // The count taken while the question is open shows the table still at its one seeded
            // row, so nothing was written yet.
            rowsWhenAsked = count(tdb.db(), QStringLiteral("convo"));
            percentWhenAsked = percent;
            return yes;
        };
        const CnvImportResult result = CollegeFileImport(tdb.db(), signedInto(QStringLiteral("024")), listener)
                                           .importFile(path, DbfKind::Students);

        QCOMPARE(result.outcome, CnvImportResult::Outcome::Imported);
        QCOMPARE(asked, QStringList{"This Student (U1001) may Applied for Improvement!! Do you want to overwrite the "
                                    "Data!!\r\nCurrent Convocation No. : 024\r\nPrevious Convocation No. : 023"});
        QCOMPARE(rowsWhenAsked, 1);
        // Checking and planning, before the question, moved the progress too.
        QVERIFY(percentWhenAsked > 0);
        // U1003 is new and is added whatever the answer.
        QCOMPARE(result.added, 1);
        if (yes) {
            QCOMPARE(result.corrected, 1);
            // After Yes, the row moves to 024 and takes the file's values; FC is the builder's
            // default fclassdesc.
            QCOMPARE(candidateRows(tdb.db(), "U1001", {"fname", "fconvocode", "fclasscode"}),
                     QStringList{"NEW NAME|024|FC"});
        } else {
            QCOMPARE(result.corrected, 0);
            // After No, the seeded row is left as it was and the candidate is listed as skipped.
            QCOMPARE(candidateRows(tdb.db(), "U1001", {"fname", "fconvocode", "fclasscode"}),
                     QStringList{"OLD|023|SC"});
            QCOMPARE(result.skipped.size(), 1);
            QCOMPARE(result.skipped.first().text(),
                     QStringLiteral("Record 1 U1001: kept in convocation 023 (answered No)"));
        }
    }

    // Certified rows are never changed; the single file corrects only the signed-in convocation's
    // row and adds a row for a candidate found elsewhere only.
    void singleFileLooksInTheSignedInConvocation_data() { TestDatabase::addBackendColumn(); }
    void singleFileLooksInTheSignedInConvocation()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), "U1", "BA", "C01", "024"));
        QVERIFY(addCandidate(tdb.db(), "U1", "BA", "C01", "023"));
        // U4 has a certificate number, so its row must not change.
        QVERIFY(addCandidate(tdb.db(), "U4", "BA", "C01", "024", "CERT9"));
        const QString path =
            save(QStringLiteral("Stu01.cnv"), students({{.fregno = "U1", .fname = "ONE", .fexamdate = "MAY'23"},
                                                        {.fregno = "U2", .fname = "TWO"},
                                                        {.fregno = "U3", .fname = "THREE"},
                                                        {.fregno = "U4", .fname = "FOUR"}}));
        const CnvImportResult result =
            CollegeFileImport(tdb.db(), signedInto("024", CollegeFileImport::Run::SingleFile))
                .importFile(path, *CnvFile::fileKind(path));
        QCOMPARE(result.outcome, CnvImportResult::Outcome::Imported);
        QCOMPARE(result.total, 4);
        // U2 and U3 are added, and only U1's 024 row is corrected. The total counts all four
        // records.
        QCOMPARE(result.added, 2);
        QCOMPARE(result.corrected, 1);
        // The rows are ordered by convocation: the 023 row is untouched, and its exam date is
        // empty because addCandidate sets none.
        QCOMPARE(candidateRows(tdb.db(), "U1", {"fname", "fconvocode", "fexamdate"}),
                 (QStringList{"OLD|023|", "ONE|024|MAY'23"}));
        QCOMPARE(candidateRows(tdb.db(), "U4", {"fname", "fcertno"}), QStringList{"OLD|CERT9"});
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(result.skipped.first().text(), QStringLiteral("Record 4 U4: certificate already printed"));
    }

    void institutionVariants_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("row");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s any", b.data()) << backend << "001"
                                              << "U2001|BAH|BA|D`SOUZA|FC|APR`23|||";
            QTest::addRow("%s 003", b.data()) << backend << "003"
                                              << "U2001|BAH|BA|D`SOUZA|I|APR`23|||";
            QTest::addRow("%s 008", b.data()) << backend << "008"
                                              << "U2001|BAH|BA|D`SOUZA|FC|APR`23|008||";
            QTest::addRow("%s 027", b.data()) << backend << "027"
                                              << "U2001|BAH|BA|D`SOUZA|FC|MAY`23||O`NEIL|MARY";
        }
    }
    // Codes trimmed and upper case, the degrees exchanged, the institution's columns; the same
    // values again when the file is imported a second time (a correction).
    void institutionVariants()
    {
        QFETCH(QString, backend);
        QFETCH(QString, unit);
        QFETCH(QString, row);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // The leading blank and the lower case are there to show that codes are trimmed and
        // upper-cased, so " u2001" becomes U2001.
        const QString path = save(QStringLiteral("vSTU.cnv"), students({{.fregno = " u2001",
                                                                         .fname = "D'SOUZA",
                                                                         .fdegree = "ba",
                                                                         .fsubdegree = "bah",
                                                                         .fcollcode = "c01",
                                                                         .fclassdesc = "fc",
                                                                         .fclasssht = "i",
                                                                         .fexamdate = "APR'23",
                                                                         .fcexam = "MAY'23",
                                                                         .ffatname = "O'NEIL",
                                                                         .fmotname = "MARY"}}));
        // The first pass adds the row and the second corrects it; both must leave the same values.
        for (int run = 0; run < 2; ++run) {
            const CnvImportResult result =
                CollegeFileImport(tdb.db(), signedInto("024", CollegeFileImport::Run::Folder, unit))
                    .importFile(path, DbfKind::Students);
            QVERIFY2(result.outcome == CnvImportResult::Outcome::Imported, qPrintable(result.error));
            QCOMPARE(result.added + result.corrected, 1);
            QCOMPARE(candidateRows(tdb.db(), "U2001", kColumns.mid(0, 9)), QStringList{row});
        }
    }

    void badFileWritesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("college");
        QTest::addColumn<QString>("message");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s missing field", b.data())
                << backend << true
                << "Some field is missing from cnv file\rbCOL.cnv: ftown\rNothing of this file was imported.";
            QTest::addRow("%s value too long", b.data())
                << backend << false
                << "bSTU.cnv: record 7, fclassdesc: \"FIRST\" has 5 characters, at most 4\r"
                   "Nothing of this file was imported.";
        }
    }
    void badFileWritesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(bool, college);
        QFETCH(QString, message);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QList<StudentFileRow> rows;
        // Only record 7 has the five-character "FIRST", one more than its field may take.
        for (int i = 1; i <= 7; ++i)
            rows.append({.fregno = "U" + QByteArray::number(i), .fclassdesc = i == 7 ? "FIRST" : "FC"});
        const QString path =
            college ? save("bCOL.cnv", colleges({{"C01", "A COLLEGE"}}, false)) : save("bSTU.cnv", students(rows));
        const CnvImportResult result = CollegeFileImport(tdb.db(), signedInto("024"))
                                           .importFile(path, college ? DbfKind::Colleges : DbfKind::Students);
        QCOMPARE(result.outcome, CnvImportResult::Outcome::Failed);
        QCOMPARE(result.error, message);
        // The six sound records before it were not written either.
        QCOMPARE(count(tdb.db(), "convo") + count(tdb.db(), "college"), 0);
    }

    // The file's rows are imported in code order, but a row is named by its record in the file,
    // where the operator looks for it.
    void rowNamedByItsRecordInTheFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("college without name") << int(DbfKind::Colleges) << "Record 2 C01: no name";
        QTest::newRow("degree without description") << int(DbfKind::Degrees) << "Record 2 BA: no description";
        QTest::newRow("student without name") << int(DbfKind::Students) << "Record 2 U1: no name";
        QTest::newRow("student value too long")
            << int(DbfKind::Students)
            << "gSTU.cnv: record 3, fclassdesc: \"FIRST\" has 5 characters, at most 4\r"
               "Nothing of this file was imported.";
    }
    void rowNamedByItsRecordInTheFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QString path;
        switch (DbfKind(kind)) {
        case DbfKind::Colleges:
            // C01 sorts first, yet it is named as record 2, its place in the file.
            path = save("gCOL.cnv", colleges({{"C02", "B COLLEGE", "TOWN"}, {"C01", "", "TOWN"}}));
            break;
        case DbfKind::Degrees:
            path = save("gDEG.cnv", degrees({{"MA", "MASTER OF ARTS"}, {"BA", ""}}));
            break;
        case DbfKind::Students:
            path = save("gSTU.cnv", students({{.fregno = "U3"},
                                              {.fregno = "U1", .fname = ""},
                                              {.fregno = "U2", .fclassdesc = expected.contains("FIRST") ? "FIRST" : "FC"}}));
            break;
        }
        const CnvImportResult result =
            CollegeFileImport(tdb.db(), signedInto("024")).importFile(path, DbfKind(kind));
        if (result.outcome == CnvImportResult::Outcome::Failed) {
            QCOMPARE(result.error, expected);
        } else {
            QCOMPARE(result.skipped.size(), 1);
            QCOMPARE(result.skipped.first().text(), expected);
        }
    }

    // Another operator certifies the row while the question waits: the plan no longer holds, so
    // nothing of the file is written.
    void changeMadeMeanwhileStopsTheFile_data() { TestDatabase::addBackendColumn(); }
    void changeMadeMeanwhileStopsTheFile()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), "U1001", "BA", "C01", "023"));
        const QString path = save("rSTU.cnv", students({{.fregno = "U1001", .fname = "NEW"}, {.fregno = "U1002"}}));
        const QString other = QStringLiteral("second_operator");
        {
            const OpenResult opened = openConnection(tdb.target(), other);
            QVERIFY(opened.ok());
            CollegeFileImport::Listener listener;
            listener.ask = [&](const QString &) {
                // The certificate lands on another connection after the plan was made and before
                // anything was written.
                Sql::execute(opened.db, "UPDATE convo SET fcertno = 'C7' WHERE fregno = 'U1001'");
                return true;
            };
            const CnvImportResult result =
                CollegeFileImport(tdb.db(), signedInto("024"), listener).importFile(path, DbfKind::Students);
            QCOMPARE(result.outcome, CnvImportResult::Outcome::Failed);
            QVERIFY2(result.error.contains(QLatin1String("changed meanwhile")), qPrintable(result.error));
        }
        closeConnection(other);
        // The other operator's certificate stays, and nothing from the file, U1002 included, was
        // written.
        QCOMPARE(candidateRows(tdb.db(), "U1001", {"fname", "fconvocode", "fcertno"}), QStringList{"OLD|023|C7"});
        QCOMPARE(count(tdb.db(), "convo"), 1);
    }

    void autonomousFile_data() { TestDatabase::addBackendColumn(); }
    void autonomousFile()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), "QV777", "MA", "C01", "023"));
        QVERIFY(addCandidate(tdb.db(), "QV888", "BA", "C01", "023", "CERT1"));
        // These nine values a to i, with their bars, fill the middle of each line.
        const QByteArray fields5to13 = "|a|b|c|d|e|f|g|h|i|";
        m_home->write("auto.csv", "SLNO|REGNO|NAME\r\n"
                                  "1|12345|D'SOUZA|F|GM" +
                                      fields5to13 +
                                      "FC|2023|R|APRIL 2023\r\n"
                                      "\r\n"
                                      "2|777|OTHER|M|GM" +
                                      fields5to13 +
                                      "FC|2023|R|APRIL 2023\r\n"
                                      "3|888|CERTIFIED|M|GM" +
                                      fields5to13 + "FC|2023|R|APRIL 2023\r\n");
        const AutonomousImport::Codes codes{"q01", "ba", "c01"};
        const AutonomousImport::Result first =
            AutonomousImport::run(tdb.db(), m_home->file("auto.csv"), codes, "024", "CLERK");
        QVERIFY2(first.outcome == AutonomousImport::Result::Outcome::Imported, qPrintable(first.error));
        // Five lines: the header, 12345, the blank line, 777 and 888.
        QCOMPARE(first.lines, 5);
        QCOMPARE(first.added, 1);
        // The register number is stored with the prefix QV, and the codes in upper case.
        QCOMPARE(candidateRows(tdb.db(), "QV12345",
                               {"fname", "fdegree", "fcollcode", "funivcode", "fclasscode", "fconvocode"}),
                 QStringList{"D`SOUZA|BA|C01|Q01|FC|024"});
        QCOMPARE(Sql::scalar(tdb.db(), "SELECT fclasscode || '|' || fclassdesc FROM class")->toString(),
                 QStringLiteral("FC|????"));
        QCOMPARE(AutonomousImport::closingMessage(first),
                 QStringLiteral("Imported Successfully\rTotal Records: 5\rImported Records: 1\rCorrected: 0\r"
                                "Skipped: 2\rLine 4 QV777: registered under another degree only\r"
                                "Line 5 QV888: certificate already printed"));

        const AutonomousImport::Result again =
            AutonomousImport::run(tdb.db(), m_home->file("auto.csv"), codes, "024", "CLERK");
        QVERIFY2(again.outcome == AutonomousImport::Result::Outcome::Imported, qPrintable(again.error));
        QCOMPARE(again.added, 0);
        QCOMPARE(again.corrected, 1);
        // The table holds QV777, QV888 and QV12345, and FC is not added a second time.
        QCOMPARE(count(tdb.db(), "convo"), 3);
        QCOMPARE(count(tdb.db(), "class"), 1);

        // The lines are checked before anything is written; the status follows the check too.
        m_home->write("short.csv", "1|12346|GOOD|F|GM" + fields5to13 + "FC|2023|R|APRIL 2023\r\n" +
                                       "2|12347|SHORT|F|GM|a|b\r\n");
        QStringList statuses;
        const AutonomousImport::Result bad =
            AutonomousImport::run(tdb.db(), m_home->file("short.csv"), codes, "024", "CLERK",
                                  [&statuses](const QString &text) { statuses << text; });
        QCOMPARE(bad.outcome, AutonomousImport::Result::Outcome::Failed);
        QCOMPARE(bad.error, QStringLiteral("short.csv: line 2 has 7 fields, 18 are needed\r"
                                           "Nothing of this file was imported."));
        // The status names only the line checked before the failure, so the check itself drives
        // the status.
        QCOMPARE(statuses, QStringList{"Importing, please wait...QV12346"});
        QCOMPARE(count(tdb.db(), "convo"), 3);
    }

    void filesBeforeAFailureStayImported_data()
    {
        QTest::addColumn<int>("imported");
        QTest::addColumn<QString>("line");
        // The wording switches between one file and several files.
        QTest::newRow("one") << 1 << "1 file before it stays imported.";
        QTest::newRow("two") << 2 << "2 files before it stay imported.";
    }
    void filesBeforeAFailureStayImported()
    {
        QFETCH(int, imported);
        QFETCH(QString, line);
        FolderImport::Result result;
        result.completed = false;
        result.error = QStringLiteral("cSTU.cnv: failed");
        result.imported = imported;
        QCOMPARE(FolderImport::closingMessage(result).split(QLatin1Char('\r')).mid(0, 2),
                 (QStringList{"cSTU.cnv: failed", line}));
    }

    // A run stopped by a later file: "Online only ?" would send files not imported here, so the
    // message sends the operator to the whole import instead.
    void notUploadedFileBeforeAFailure()
    {
        FolderImport::Result result;
        result.completed = false;
        result.error = QStringLiteral("cSTU.cnv: failed");
        result.imported = 2;
        result.withUpload = true;
        // The three parts are the file, an empty value and the reason; the reason text is shown
        // after the colon in the message.
        result.notUploaded.append({QStringLiteral("bSTU.cnv"), QString(), QStringLiteral("1146 no table")});
        QCOMPARE(FolderImport::closingMessage(result).split(QLatin1Char('\r')).mid(0, 5),
                 (QStringList{"cSTU.cnv: failed", "2 files before it stay imported.",
                              "bSTU.cnv was imported here but not uploaded: 1146 no table",
                              "It is uploaded when this folder is imported again with \"Upload to Online\" ticked: "
                              "rows already online are passed over.",
                              ""}));
    }

    void skipLinesStopAtTwenty()
    {
        QList<ImportSkip> skips;
        // 23 skips, three more than the listing shows.
        for (int i = 1; i <= 23; ++i)
            skips.append({QStringLiteral("Record %1").arg(i), QString(), QStringLiteral("no name")});
        const QStringList lines = skipLines(skips).split(QLatin1Char('\r'));
        // Twenty listed lines plus "and 3 more" make 21.
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(19), QStringLiteral("Record 20: no name"));
        QCOMPARE(lines.last(), QStringLiteral("and 3 more"));
    }
};

QTEST_GUILESS_MAIN(tst_CollegeFileImport)
#include "tst_CollegeFileImport.moc"
