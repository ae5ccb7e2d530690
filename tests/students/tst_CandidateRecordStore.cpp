/*
 * Tests CandidateRecordStore, which inserts, updates, reads and deactivates candidate rows of one
 * signed-in convocation for a named user, and tests CandidatePhotos, which finds and stores
 * photograph files. Most tests run once per backend, seed convo rows with the shared helpers, save
 * a CandidateRecord, and then read single columns back, often on a second connection so that only
 * committed data counts. The tests cover trimming and case folding, the certificate number that
 * only ADMIN writes, refusal of numbers already in use, stale and ambiguous saves, drawing serials
 * under concurrency, learning words for the library, rollback on failure, and photograph names
 * kept inside the Photos folder.
 */
#include "CandidateRows.h"
#include "masters/QueryRows.h"
#include "platform/db/DbConnection.h"
#include "students/CandidateRecordStore.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>

#include <latch>
#include <memory>
#include <unistd.h>

namespace {

// Kannada glyph text: one character per byte.
QString glyphs(const char *bytes)
{
    // Each byte becomes one QChar of the same code, so glyph bytes go through QString unchanged.
    return QString::fromLatin1(bytes);
}

// 8-bit glyph text with an apostrophe, a backquote, bytes above 127 and blanks at both ends.
const QString glyphName = glyphs(" \xba\x27\xc9 \x60\xff\x80 ");

// A record complete enough to pass the store's checks: convocation C1, degree BSC, college 001,
// and inactive unless told otherwise.
CandidateRecord recordOf(const QString &regNo, const QString &active = QStringLiteral("F"))
{
    CandidateRecord record;
    record.regNo = regNo;
    record.name = QStringLiteral("RAMA");
    record.degree = QStringLiteral("BSC");
    record.collCode = QStringLiteral("001");
    record.classCode = QStringLiteral("FC");
    record.sex = QStringLiteral("M");
    record.year = QStringLiteral("2024");
    record.examDate = QStringLiteral("MAY 2024");
    record.active = active;
    record.convoCode = QStringLiteral("C1");
    return record;
}

// Sets the serial (fprintord) of one row directly; a null serial clears it to NULL.
bool setSerial(const QSqlDatabase &db, const QString &regNo, const QString &serial,
               const QString &convocation = QStringLiteral("C1"))
{
    // The register number and convocation must match exactly here; no trimming or case folding is
    // done.
    return Sql::execute(db, QStringLiteral("UPDATE convo SET fprintord = ? WHERE fregno = ? AND fconvocode = ?"),
                        {orNull(serial), regNo, convocation});
}

// Makes every insert into the word library fail while look-ups still work.
bool breakWordLibrary(const QSqlDatabase &db)
{
    // Renames the table and puts a read-only view of the same name in its place, so SELECTs on
    // kanlib still work but any INSERT into it fails on both backends.
    return Sql::execute(db, QStringLiteral("ALTER TABLE kanlib RENAME TO kanlib_kept")) &&
           Sql::execute(db,
                        QStringLiteral("CREATE VIEW kanlib AS SELECT DISTINCT fengname, fkanname FROM kanlib_kept"));
}

// The edit of the row as it is stored now, as when the window has just opened it.
CandidateSaveResult updateOpened(CandidateRecordStore &store, const QSqlDatabase &db, const CandidateRecord &record)
{
    // Passes the row as it is stored right now, so the store's stale check finds nothing changed
    // since opening.
    return store.update(record, openedRow(db, record.regNo, record.openDegree));
}

// Whether another connection sees the column as committed.
QString seenElsewhere(const TestDatabase &tdb, const QString &column, const QString &regNo)
{
    // A fixed connection name; the helper is never called from two threads at once.
    const QString name = QStringLiteral("elsewhere");
    QString value;
    {
        // The inner scope ends the OpenResult and its QSqlDatabase copy before closeConnection,
        // because Qt warns when a connection is removed while a copy is still in use.
        const OpenResult opened = openConnection(tdb.target(), name);
        // Another connection sees only committed data, so this shows whether a save really
        // committed or was rolled back.
        value = opened.ok() ? candidateColumn(opened.db, column, regNo) : QStringLiteral("<not opened>");
    }
    closeConnection(name);
    return value;
}

// The candidate's degree rows in one convocation as "degree:column", ordered.
QStringList degreeRows(const QSqlDatabase &db, const QString &column, const QString &regNo)
{
    // Lists every degree row of one register number in C1, with NULLs shown as "<null>", sorted by
    // degree and then by value.
    QSqlQuery query(db);
    Sql::exec(query,
              QStringLiteral("SELECT coalesce(fdegree, '<null>'), coalesce(%1, '<null>') FROM convo "
                             "WHERE fregno = ? AND fconvocode = 'C1' ORDER BY 1, 2")
                  .arg(column),
              {regNo});
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
    return rows;
}

} // namespace

// QTEST_GUILESS_MAIN is used because none of these tests needs widgets.
class tst_CandidateRecordStore : public QObject
{
    Q_OBJECT

private slots:
    void insertsAsTyped_data() { TestDatabase::addBackendColumn(); }
    // An insert stores the fields as typed, apart from the normalising shown below: the register
    // number, degree and university code are trimmed and upper-cased, and the English name is
    // trimmed.
    void insertsAsTyped()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("C1"));
        // Register number " r1 " is stored as "R1", which is why r1 below is "R1".
        CandidateRecord record = recordOf(QStringLiteral(" r1 "), QStringLiteral("T"));
        record.name = QStringLiteral(" RAMA KRISHNA ");
        record.nameKan = glyphName;
        record.fatName = QStringLiteral(" DASA");
        record.fatNameKan = glyphs("\xe0\xe1");
        record.degree = QStringLiteral(" bsc ");
        record.univCode = QStringLiteral(" u1");
        record.certNo = QStringLiteral("C9");
        // The record is active, yet an insert draws no serial; result.serial stays empty and
        // fprintord stays NULL.
        const CandidateSaveResult result = store.insert(record);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        QVERIFY(result.serial.isEmpty());

        const QString r1 = QStringLiteral("R1");
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), r1), QStringLiteral("RAMA KRISHNA"));
        // The Kannada glyph text keeps its blanks at both ends and its quote characters, so it is
        // neither trimmed nor broken by quoting.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fnamekan"), r1), glyphName);
        // The father's name keeps its leading blank, unlike the candidate's own name.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("ffatname"), r1), QStringLiteral(" DASA"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("ffatnamekan"), r1), glyphs("\xe0\xe1"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fdegree"), r1), QStringLiteral("BSC"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("funivcode"), r1), QStringLiteral("U1"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), r1), QStringLiteral("T"));
        // An insert marks the row as entered by hand and records the user name given to the store.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fmanual"), r1), QStringLiteral("T"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fusername"), r1), QStringLiteral("OPER"));
        // A field never set is stored as an empty text, not as NULL.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fcaste"), r1), QString());
        // OPER typed C9, but only ADMIN writes the certificate number, so it stays NULL.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fcertno"), r1), QStringLiteral("<null>"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), r1), QStringLiteral("<null>"));
        // The add teaches the word library nothing.
        QCOMPARE(libraryPairs(tdb.db()), QStringList());
    }

    // ADMIN's Cert. No. is checked as the certificate runs check a number, whether or not the
    // unique index is there: one another candidate of the convocation holds, or one logged as
    // cancelled, is refused naming its holder, and nothing is saved.
    void refusesANumberInUse_data()
    {
        // Data: each backend, with and without the CONVO_CERTNO index, typing a number held in C1,
        // one logged as cancelled, and one held only in C2.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("index"); // else dropped, as an older database held a number twice
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: saved
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toUtf8();
            for (const bool index : {true, false}) {
                const char *with = index ? "with the index" : "without the index";
                // The typed number has a leading blank; the refusal message shows it trimmed.
                QTest::addRow("%s %s, held", b.constData(), with)
                    << backend << index << " A000001"
                    << "Cert. No. A000001 is held by R2 (convocation C1): nothing was saved.";
                QTest::addRow("%s %s, cancelled", b.constData(), with)
                    << backend << index << "A000009"
                    << "Cert. No. A000009 is held by R4 (cancelled): nothing was saved.";
                // A number held only in another convocation does not block the save.
                QTest::addRow("%s %s, held in another convocation", b.constData(), with)
                    << backend << index << "A000005" << "";
            }
        }
    }
    void refusesANumberInUse()
    {
        QFETCH(QString, backend);
        QFETCH(bool, index);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        // R1 is the row being saved; R2 holds A000001 in C1; R4 has its number A000009 logged in
        // certcan.
        QVERIFY(addCandidate(db, {.regNo = QStringLiteral("R1"), .name = QStringLiteral("OLD")}));
        QVERIFY(addCandidate(db, {.regNo = QStringLiteral("R2"), .certNo = QStringLiteral("A000001")}));
        QVERIFY(addCandidate(db, {.regNo = QStringLiteral("R4")}));
        QVERIFY(addCandidate(db, {.regNo = QStringLiteral("R5"), .convocation = QStringLiteral("C2"),
                                  .certNo = QStringLiteral("A000005")}));
        QVERIFY(Sql::execute(db, QStringLiteral("insert into certcan (fregno, fcertno) values ('R4', 'A000009')")));
        // Without the index the database can hold a number twice, as R2 and R3 do here; the
        // refusal still names R2.
        if (!index) {
            QVERIFY(Sql::execute(db, QStringLiteral("drop index CONVO_CERTNO")));
            QVERIFY(addCandidate(db, {.regNo = QStringLiteral("R3"), .certNo = QStringLiteral("A000001")}));
        }
        CandidateRecordStore store(db, QStringLiteral("ADMIN"), QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"));
        record.name = QStringLiteral("NEW");
        record.certNo = typed;
        // ADMIN saves R1 with a new name and the typed number.
        const CandidateSaveResult result = updateOpened(store, db, record);
        // On refusal, result.column names fcertno and nothing is committed: another connection
        // still sees OLD and a NULL number.
        QCOMPARE(result.error.text(), refusal);
        QCOMPARE(result.ok, refusal.isEmpty());
        QCOMPARE(result.column, refusal.isEmpty() ? QString() : QStringLiteral("fcertno"));
        QCOMPARE(seenElsewhere(tdb, QStringLiteral("fname"), QStringLiteral("R1")),
                 refusal.isEmpty() ? QStringLiteral("NEW") : QStringLiteral("OLD"));
        // When the save goes through, the stored number is the trimmed typed text.
        QCOMPARE(seenElsewhere(tdb, QStringLiteral("fcertno"), QStringLiteral("R1")),
                 refusal.isEmpty() ? typed.trimmed() : QStringLiteral("<null>"));
    }

    // A writer that does not take the number lock (another program) writes the number while
    // ADMIN saves: the unique index refuses the save once that writer commits, and the refusal
    // names the holder as the check does.
    void indexRefusalNamesTheHolder()
    {
        // Needs the Postgres backend, because a second writer must run at the same time as the
        // save.
        if (!TestDatabase::backends().contains(QStringLiteral("postgres")))
            QSKIP("DQX_TEST_PG is not set: SQLite lets no writer in beside the save");
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("OLD")}));
        // The row is read before the other writer starts, so the save's stale check sees no
        // change.
        const QSqlRecord opened = openedRow(tdb.db(), QStringLiteral("R1"));
        const QString otherName = QStringLiteral("other");
        // A second connection, outside the store, that never takes the store's number lock.
        QSqlDatabase other = openConnection(tdb.target(), otherName).db;
        // Clears the QSqlDatabase copy before removing the connection on every way out of the
        // test.
        const auto closeOther = qScopeGuard([&] {
            other = QSqlDatabase();
            closeConnection(otherName);
        });
        // The insert of R2 holding A000001 stays uncommitted until the save is already waiting.
        QVERIFY(other.transaction());
        QVERIFY(addCandidate(other, {.regNo = QStringLiteral("R2"), .certNo = QStringLiteral("A000001")}));

        CandidateSaveResult result;
        // The save runs on its own thread and connection, because it blocks until the other
        // transaction ends.
        std::unique_ptr<QThread> saver(QThread::create([&] {
            const QString name = QStringLiteral("saver");
            {
                const OpenResult opened2 = openConnection(tdb.target(), name);
                CandidateRecordStore store(opened2.db, QStringLiteral("ADMIN"), QStringLiteral("C1"));
                CandidateRecord record = recordOf(QStringLiteral("R1"));
                record.name = QStringLiteral("NEW");
                record.certNo = QStringLiteral("A000001");
                // The save is reported to the main thread through result, which is read only after
                // wait() returns.
                result = store.update(record, opened);
            }
            closeConnection(name);
        }));
        saver->start();
        // The save waits for the other transaction's entry in the index.
        QTRY_VERIFY_WITH_TIMEOUT(Sql::scalar(tdb.db(), QStringLiteral("select count(*) from pg_stat_activity where "
                                                                      "datname = current_database() and "
                                                                      "wait_event_type = 'Lock'"))
                                         ->toInt() == 1,
                                 20000);
        // Once the other writer commits, the save's insert into the unique index fails, and the
        // store turns that failure into the same holder message as its own check.
        QVERIFY(other.commit());
        QVERIFY(saver->wait(60000));
        QCOMPARE(result.error.text(), QStringLiteral("Cert. No. A000001 is held by R2 (convocation C1): nothing was saved."));
        QCOMPARE(result.column, QStringLiteral("fcertno"));
        // The refused save left R1's name as it was.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")), QStringLiteral("OLD"));
    }

    // The store's own checks refuse before anything is written.
    void refusesRecord_data()
    {
        // Each row is a record that breaks one of the store's own rules, together with the column
        // the refusal must name.
        QTest::addColumn<CandidateRecord>("record");
        QTest::addColumn<QString>("column");
        CandidateRecord record = recordOf(QStringLiteral("R1"));
        // A convocation of blanks counts as none.
        record.convoCode = QStringLiteral("  ");
        QTest::newRow("no convocation") << record << "fconvocode";
        record = recordOf(QStringLiteral(" "));
        QTest::newRow("no register number") << record << "fregno";
        // "R12345678901" is 12 characters, which is too wide for the register number column.
        record = recordOf(QStringLiteral("R12345678901"));
        QTest::newRow("register number too wide") << record << "fregno";
        record = recordOf(QStringLiteral("R1"));
        // 101 glyph characters, which is too wide for the Kannada surname.
        record.surnameKan = QString(101, QLatin1Char('\xba'));
        QTest::newRow("Kannada surname too wide") << record << "fsirnamekan";
    }
    void refusesRecord()
    {
        QFETCH(CandidateRecord, record);
        QFETCH(QString, column);
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("OLD")}));
        CandidateRecordStore store(tdb.db(), QStringLiteral("ADMIN"), QStringLiteral("C1"));
        // Both insert and update refuse before touching the database; update is given an empty
        // opened row, which these checks never reach.
        for (const CandidateSaveResult &result : {store.insert(record), store.update(record, QSqlRecord())}) {
            QVERIFY(!result.ok);
            QCOMPARE(result.column, column);
            QVERIFY(result.error.isValid());
        }
        // Still one row, R1 with its old name, so neither call wrote anything.
        QCOMPARE(*Sql::scalar(tdb.db(), QStringLiteral("SELECT count(*) FROM convo")), QVariant(1));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")), QStringLiteral("OLD"));
    }

    void editsUncertifiedRow_data() { TestDatabase::addBackendColumn(); }
    // An operator's edit of a row without a certificate number: the row is found by trimmed,
    // case-folded keys and only that row changes.
    void editsUncertifiedRow()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("OLD")}));
        QVERIFY(addCandidate(
            tdb.db(),
            {.regNo = QStringLiteral("R1"), .convocation = QStringLiteral("C2"), .name = QStringLiteral("OTHER")}));
        // The store's convocation "c1 " is normalised to C1 like the register number "r1 ".
        CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("c1 "));
        CandidateRecord record = recordOf(QStringLiteral("r1 "));
        record.name = QStringLiteral("NEW NAME ");
        record.nameKan = glyphName;
        record.certNo = QStringLiteral("C9");
        // The result flags show that the row was not certified, was found, and had no
        // administrator fields written.
        const CandidateSaveResult result = updateOpened(store, tdb.db(), record);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        QVERIFY(!result.certified);
        QVERIFY(!result.notFound);
        QVERIFY(!result.adminWritten);
        // The trailing blank of "NEW NAME " is dropped when it is stored.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")), QStringLiteral("NEW NAME"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fnamekan"), QStringLiteral("R1")), glyphName);
        // fexamdate comes from recordOf, so every field of the record is written, not just those
        // the test changed.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fexamdate"), QStringLiteral("R1")),
                 QStringLiteral("MAY 2024"));
        // Only the administrator writes the certificate number; other convocations are left alone.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fcertno"), QStringLiteral("R1")), QStringLiteral("<null>"));
        // R1's row in convocation C2 is left alone.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1"), QStringLiteral("C2")),
                 QStringLiteral("OTHER"));
    }

    // A candidate with a BSC and an MSC row: each save, the administrator's certificate number,
    // the activation serial and the delete change the opened degree row only; a degree typed in
    // the window moves that row to it.
    void changesOpenedDegreeRowOnly_data() { TestDatabase::addBackendColumn(); }
    // openDegree picks which row is changed, and the record's degree is what that row gets.
    void changesOpenedDegreeRowOnly()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Two degree rows of R1 in C1, both inactive and named OLD.
        for (const char *degree : {"BSC", "MSC"})
            QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"),
                                            .name = QStringLiteral("OLD"),
                                            .active = QStringLiteral("F"),
                                            .degree = QLatin1String(degree)}));
        CandidateRecordStore store(tdb.db(), QStringLiteral("ADMIN"), QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"), QStringLiteral("T"));
        // Worked case: the opened MSC row becomes MCOM, is renamed NEW, gets ADMIN's CN7, and
        // draws serial 00001 because its active flag goes from F to T. The BSC row stays OLD and
        // has no number.
        record.degree = QStringLiteral("MCOM");
        // The opened degree is matched trimmed and case-folded, so "msc " finds the MSC row.
        record.openDegree = QStringLiteral("msc ");
        record.name = QStringLiteral("NEW");
        record.certNo = QStringLiteral("CN7");
        const CandidateSaveResult result = updateOpened(store, tdb.db(), record);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        QCOMPARE(result.serial, QStringLiteral("00001"));
        QCOMPARE(degreeRows(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")),
                 (QStringList{QStringLiteral("BSC:OLD"), QStringLiteral("MCOM:NEW")}));
        QCOMPARE(degreeRows(tdb.db(), QStringLiteral("fcertno"), QStringLiteral("R1")),
                 (QStringList{QStringLiteral("BSC:<null>"), QStringLiteral("MCOM:CN7")}));
        QCOMPARE(degreeRows(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")),
                 (QStringList{QStringLiteral("BSC:<null>"), QStringLiteral("MCOM:00001")}));

        // BSC is made active with serial 00002 directly, and then deactivated by degree.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("UPDATE convo SET fprintord = '00002', factive = 'T' "
                                                      "WHERE fdegree = 'BSC'")));
        const CandidateSaveResult deleted = store.deactivate(QStringLiteral("R1"), QStringLiteral("BSC"));
        QVERIFY2(deleted.ok, qPrintable(deleted.error.text()));
        // Deactivating BSC clears only BSC's serial; MCOM keeps 00001.
        QCOMPARE(degreeRows(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")),
                 (QStringList{QStringLiteral("BSC:<null>"), QStringLiteral("MCOM:00001")}));
    }

    // Another connection writes the row between its opening and the save (a print run's
    // certificate number, another operator's edit): the save writes nothing and says why.
    void refusesStaleSave_data()
    {
        // Each case pairs a user with a column another connection writes after the row was opened:
        // ADMIN after a print's certificate number or an edit, and an operator after an edit or an
        // activation serial.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("column"); // written by the other connection
        QTest::addColumn<QString>("value");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toUtf8();
            QTest::addRow("%s ADMIN after a print", b.constData()) << backend << "ADMIN" << "fcertno" << "A000021";
            QTest::addRow("%s ADMIN after an edit", b.constData()) << backend << "ADMIN" << "fmotname" << "SITA";
            QTest::addRow("%s operator after an edit", b.constData()) << backend << "OPER" << "fmotname" << "SITA";
            QTest::addRow("%s operator after an activation", b.constData()) << backend << "OPER" << "fprintord" << "00007";
        }
    }
    void refusesStaleSave()
    {
        QFETCH(QString, backend);
        QFETCH(QString, user);
        QFETCH(QString, column);
        QFETCH(QString, value);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"),
                                        .fatName = QStringLiteral("DASA"),
                                        .motName = QStringLiteral("LAKSHMI"),
                                        .active = QStringLiteral("F"),
                                        .degree = QStringLiteral("BSC")}));
        // The opened row is taken before the other connection's change, so the save finds the row
        // changed since then.
        const QSqlRecord opened = openedRow(tdb.db(), QStringLiteral("R1"), QStringLiteral("BSC"));
        // executeElsewhere returns an empty error text on success.
        QCOMPARE(tdb.executeElsewhere(QStringLiteral("UPDATE convo SET %1 = ? WHERE fregno = 'R1'").arg(column), {value}),
                 QString());

        CandidateRecordStore store(tdb.db(), user, QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"));
        record.openDegree = QStringLiteral("BSC");
        record.fatName = QStringLiteral("RAMAPPA");
        record.motName = QStringLiteral("LAKSHMI");
        // The record changes the father's name and keeps the mother's name as opened.
        const CandidateSaveResult result = store.update(record, opened);
        QVERIFY(!result.ok);
        // changedElsewhere is set, and the message asks the operator to open the row again.
        QVERIFY(result.changedElsewhere);
        QCOMPARE(result.error.text(), QStringLiteral("Reg. No. R1 (BSC) was changed by another operator since it was "
                                                     "opened: nothing was saved. Open it again."));
        // The other connection's value stands and nothing of the save is written: the father's
        // name stays DASA and the name stays NULL.
        QCOMPARE(candidateColumn(tdb.db(), column, QStringLiteral("R1")), value);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("ffatname"), QStringLiteral("R1")), QStringLiteral("DASA"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")), QStringLiteral("<null>"));
    }

    // Two rows with the same register number, degree and convocation: no save may rewrite both.
    void refusesKeyOfSeveralRows_data() { TestDatabase::addBackendColumn(); }
    // Both update and deactivate count the rows their key matches and refuse anything other than
    // one.
    void refusesKeyOfSeveralRows()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Two identical keys, R1/BSC/C1, told apart only by name.
        for (const char *name : {"ONE", "TWO"})
            QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"),
                                            .name = QLatin1String(name),
                                            .active = QStringLiteral("T"),
                                            .degree = QStringLiteral("BSC")}));
        CandidateRecordStore store(tdb.db(), QStringLiteral("ADMIN"), QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"), QStringLiteral("T"));
        record.openDegree = QStringLiteral("BSC");
        // The Kannada name would teach the library RAMA=n if the save went through; the empty
        // library below shows it did not.
        record.nameKan = QStringLiteral("n");
        // This is not notFound: the error says how many rows matched.
        for (const CandidateSaveResult &result : {updateOpened(store, tdb.db(), record), store.deactivate(QStringLiteral("R1"), QStringLiteral("BSC"))}) {
            QVERIFY(!result.ok);
            QVERIFY(!result.notFound);
            QCOMPARE(result.error.text(), QStringLiteral("Reg. No. R1 (BSC) matched 2 rows instead of one: nothing was saved."));
        }
        // Neither row was renamed, given a serial or deactivated.
        QCOMPARE(degreeRows(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")),
                 (QStringList{QStringLiteral("BSC:ONE"), QStringLiteral("BSC:TWO")}));
        QCOMPARE(degreeRows(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")),
                 (QStringList{QStringLiteral("BSC:<null>"), QStringLiteral("BSC:<null>")}));
        QCOMPARE(libraryPairs(tdb.db()), QStringList());
    }

    // A register number that the signed-in convocation does not have changes nothing and says so.
    void reportsUnknownRow_data() { TestDatabase::addBackendColumn(); }
    // The store only sees its own convocation, so R1 in C2 counts as missing for C1.
    void reportsUnknownRow()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(
            tdb.db(),
            {.regNo = QStringLiteral("R1"), .convocation = QStringLiteral("C2"), .active = QStringLiteral("T")}));
        // R1's serial in C2 is set so the test can show that a missing row leaves the other
        // convocation's data alone.
        QVERIFY(setSerial(tdb.db(), QStringLiteral("R1"), QStringLiteral("00005"), QStringLiteral("C2")));
        CandidateRecordStore store(tdb.db(), QStringLiteral("ADMIN"), QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"), QStringLiteral("T"));
        record.nameKan = QStringLiteral("r");
        // The update and a deactivation with no degree both report notFound with the same message.
        for (const CandidateSaveResult &result : {updateOpened(store, tdb.db(), record), store.deactivate(QStringLiteral("R1"), QString())}) {
            QVERIFY(!result.ok);
            QVERIFY(result.notFound);
            QCOMPARE(result.error.text(), QStringLiteral("Invalid Reg. No."));
        }
        QCOMPARE(libraryPairs(tdb.db()), QStringList());
        // The C2 row keeps its serial 00005.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1"), QStringLiteral("C2")),
                 QStringLiteral("00005"));
    }

    // The next serial is the numeric largest of every convocation plus one.
    void drawsSerial_data()
    {
        // Each case lists serials already stored; a "C2:" prefix puts that serial's candidate in
        // convocation C2.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("stored"); // serials of other candidates, "C2:" for convocation C2
        QTest::addColumn<QString>("expected");
        // Worked cases: no serials gives 00001; 00041 and 00007 give 00042; 99999 gives 100000,
        // because the width grows past five digits; serials of C2 also count; and texts that are
        // not whole numbers, such as ABC, 12A or empty, are skipped.
        const struct
        {
            const char *name;
            QStringList stored;
            const char *expected;
        } cases[] = {
            {"empty table", {}, "00001"},
            {"after 00041", {"00041", "00007"}, "00042"},
            {"after 99999", {"99999", "00012"}, "100000"},
            {"six digits", {"99999", "100000"}, "100001"},
            {"other convocation", {"00003", "C2:00040"}, "00041"},
            {"text that is no number", {"ABC", "12A", "", "00002"}, "00003"},
        };
        // Every case runs on every backend.
        for (const QString &backend : TestDatabase::backends()) {
            for (const auto &c : cases)
                QTest::addRow("%s %s", qPrintable(backend), c.name) << backend << c.stored << c.expected;
        }
    }
    void drawsSerial()
    {
        QFETCH(QString, backend);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // One candidate S0, S1, … for each stored serial, placed in the convocation its prefix
        // names.
        for (qsizetype i = 0; i < stored.size(); ++i) {
            QString serial = stored.at(i);
            QString convocation = QStringLiteral("C1");
            if (serial.startsWith(QLatin1String("C2:"))) {
                convocation = QStringLiteral("C2");
                serial = serial.mid(3);
            }
            // Register numbers S0, S1 and so on never clash with R1.
            const QString regNo = QStringLiteral("S%1").arg(i);
            QVERIFY(addCandidate(tdb.db(), {.regNo = regNo, .convocation = convocation}));
            QVERIFY(setSerial(tdb.db(), regNo, serial, convocation));
        }
        // R1 starts inactive; saving it as active is what draws the serial.
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .active = QStringLiteral("F")}));
        CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("C1"));

        // The saved record is active, and the result reports the serial that was drawn.
        CandidateSaveResult result = updateOpened(store, tdb.db(), recordOf(QStringLiteral("R1"), QStringLiteral("T")));
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        // Serials are zero-padded to at least five digits.
        QCOMPARE(result.serial, expected);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")), expected);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), QStringLiteral("R1")), QStringLiteral("T"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fusername"), QStringLiteral("R1")), QStringLiteral("OPER"));

        // A candidate gets a serial once; setting the flag back keeps it. (The row has the
        // degree of the first save now.)
        CandidateRecord again = recordOf(QStringLiteral("R1"), QStringLiteral("T"));
        // The first save gave the row degree BSC from recordOf, so it must now be opened as BSC.
        again.openDegree = QStringLiteral("BSC");
        result = updateOpened(store, tdb.db(), again);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        // The row already has a serial, so a second active save draws none.
        QCOMPARE(result.serial, QString());
        // Setting the row back to inactive keeps the serial it drew.
        again.active = QStringLiteral("F");
        result = updateOpened(store, tdb.db(), again);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")), expected);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), QStringLiteral("R1")), QStringLiteral("F"));
    }

    // Run on the default backend only.
    void refusesSerialBeyondColumn()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("S1")}));
        // 999999 plus one is 1000000, seven digits, which is too wide for the serial column.
        QVERIFY(setSerial(tdb.db(), QStringLiteral("S1"), QStringLiteral("999999")));
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("OLD")}));
        CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("C1"));
        // The save refuses with a message about "Sl. No.", and R1 keeps its old name and a NULL
        // serial.
        const CandidateSaveResult result = updateOpened(store, tdb.db(), recordOf(QStringLiteral("R1"), QStringLiteral("T")));
        QVERIFY(!result.ok);
        QVERIFY(result.error.text().contains(QLatin1String("Sl. No.")));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")), QStringLiteral("OLD"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")),
                 QStringLiteral("<null>"));
    }

    // Saves racing on separate connections never draw the same serial.
    void racingSavesDrawDistinctSerials_data() { TestDatabase::addBackendColumn(); }
    // Three threads, each on its own connection, save 20 rows each; all 60 serials must be
    // different.
    void racingSavesDrawDistinctSerials()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // workers sizes the per-thread arrays, so it must be a constant expression.
        constexpr int workers = 3;
        constexpr int rounds = 20;
        for (int w = 0; w < workers; ++w) {
            for (int r = 0; r < rounds; ++r)
                QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("W%1R%2").arg(w).arg(r)}));
        }
        // Every thread opens its connection and then waits here, so the saves start together and
        // really race.
        std::latch start(workers);
        // Each thread writes only its own slot, and the main thread reads the slots after wait().
        QStringList drawn[workers];
        QString failures[workers];
        std::unique_ptr<QThread> threads[workers];
        for (int w = 0; w < workers; ++w) {
            // Each thread captures its own w by value and everything else by reference.
            threads[w].reset(QThread::create([&, w] {
                const QString name = QStringLiteral("race%1").arg(w);
                {
                    const OpenResult opened = openConnection(tdb.target(), name);
                    // A thread that failed to open still arrives, so the latch never leaves the
                    // others waiting.
                    start.arrive_and_wait();
                    if (!opened.ok()) {
                        failures[w] = opened.error.text();
                    } else {
                        CandidateRecordStore store(opened.db, QStringLiteral("OPER"), QStringLiteral("C1"));
                        // The loop stops at the first failure and records its text for the main
                        // thread.
                        for (int r = 0; r < rounds && failures[w].isEmpty(); ++r) {
                            const CandidateSaveResult result =
                                updateOpened(store, opened.db, recordOf(QStringLiteral("W%1R%2").arg(w).arg(r), QStringLiteral("T")));
                            if (result.ok)
                                drawn[w].append(result.serial);
                            else
                                failures[w] = result.error.text();
                        }
                    }
                }
                closeConnection(name);
            }));
            threads[w]->start();
        }
        // The two-minute wait allows for the saves waiting on one another.
        for (auto &thread : threads)
            QVERIFY(thread->wait(120000));
        QSet<QString> serials;
        for (int w = 0; w < workers; ++w) {
            QVERIFY2(failures[w].isEmpty(), qPrintable(failures[w]));
            QCOMPARE(drawn[w].size(), rounds);
            for (const QString &serial : std::as_const(drawn[w]))
                serials.insert(serial);
        }
        // 60 different serials in all, including 00001 and, since 3 times 20 is 60, "00060", both
        // zero-padded to five digits.
        QCOMPARE(serials.size(), workers * rounds);
        QVERIFY(serials.contains(QStringLiteral("00001")));
        QVERIFY(serials.contains(QStringLiteral("%1").arg(workers * rounds, 5, 10, QLatin1Char('0'))));
    }

    // Certified rows: only the administrator's certificate number and active flag get through,
    // and a save that changes neither writes nothing at all (no serial, no word learned).
    void certifiedRow_data()
    {
        // The stored number CN1 makes R1 certified. The columns give the user, the stored active
        // flag, the typed number, and the number, active flag, serial and library expected
        // afterwards.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("storedActive");
        QTest::addColumn<QString>("typedCertNo");
        QTest::addColumn<QString>("certNo");  // stored afterwards
        QTest::addColumn<QString>("active");  // stored afterwards
        QTest::addColumn<QString>("serial");  // stored afterwards
        QTest::addColumn<QStringList>("library"); // afterwards
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toUtf8();
            // An operator changes nothing on a certified row, whether it is active or not.
            QTest::addRow("%s operator", b.constData())
                << backend << "OPER" << "F" << " " << "CN1" << "F" << "<null>" << QStringList();
            // The user name is compared exactly, so "Admin" is treated as an operator.
            QTest::addRow("%s Admin is not ADMIN", b.constData())
                << backend << "Admin" << "F" << " " << "CN1" << "F" << "<null>" << QStringList();
            QTest::addRow("%s operator of an active row", b.constData())
                << backend << "OPER" << "T" << " " << "CN1" << "T" << "<null>" << QStringList();
            // ADMIN typing blanks stores an empty text as the number, not NULL. Because the save
            // activates the row, it also draws 00001 and learns NEW=n.
            QTest::addRow("%s ADMIN empties the number", b.constData())
                << backend << "ADMIN" << "F" << " " << "" << "T" << "00001" << QStringList{"NEW=n"};
            // ADMIN keeps CN1 and activates the row, so a serial is drawn and the word is learned.
            QTest::addRow("%s ADMIN activates", b.constData())
                << backend << "ADMIN" << "F" << "CN1" << "CN1" << "T" << "00001" << QStringList{"NEW=n"};
            // "CN1 " trimmed is the stored number and the row is already active, so nothing is
            // written at all.
            QTest::addRow("%s ADMIN changes nothing", b.constData())
                << backend << "ADMIN" << "T" << "CN1 " << "CN1" << "T" << "<null>" << QStringList();
        }
    }
    // The record tries to rename R1 to NEW with Kannada "n" and to make it active.
    void certifiedRow()
    {
        QFETCH(QString, backend);
        QFETCH(QString, user);
        QFETCH(QString, storedActive);
        QFETCH(QString, typedCertNo);
        QFETCH(QString, certNo);
        QFETCH(QString, active);
        QFETCH(QString, serial);
        QFETCH(QStringList, library);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"),
                                        .name = QStringLiteral("OLD"),
                                        .certNo = QStringLiteral("CN1"),
                                        .active = storedActive}));
        const QString row = QStringLiteral("SELECT * FROM convo");
        // A full snapshot of the table, compared at the end when no administrator field was
        // written.
        const QStringList before = queryRows(tdb.db(), row);
        CandidateRecordStore store(tdb.db(), user, QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"), QStringLiteral("T"));
        record.name = QStringLiteral("NEW");
        record.nameKan = QStringLiteral("n");
        record.certNo = typedCertNo;
        const CandidateSaveResult result = updateOpened(store, tdb.db(), record);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        QVERIFY(result.certified);
        // adminWritten is true exactly when the number or the active flag ends up different from
        // what was stored.
        QCOMPARE(result.adminWritten, certNo != QLatin1String("CN1") || active != storedActive);
        // The expected "<null>" serial means no serial was drawn, which the result reports as an
        // empty text.
        QCOMPARE(result.serial, serial == QLatin1String("<null>") ? QString() : serial);
        // A certified row never takes a name change, even from ADMIN.
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fname"), QStringLiteral("R1")), QStringLiteral("OLD"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fcertno"), QStringLiteral("R1")), certNo);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), QStringLiteral("R1")), active);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R1")), serial);
        QCOMPARE(libraryPairs(tdb.db()), library);
        // With no administrator field written, every column of every row must be as before.
        if (!result.adminWritten)
            QCOMPARE(queryRows(tdb.db(), row), before);
    }

    // The row a window opens again after a refused save: the register number's row of that
    // degree as stored now.
    void readsOneDegreeRow_data() { TestDatabase::addBackendColumn(); }
    // read finds the one row of a register number and degree in the store's convocation, and reads
    // it afresh on each call.
    void readsOneDegreeRow()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("A"), .degree = QStringLiteral("BSC")}));
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("B"), .degree = QStringLiteral("MSC")}));
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .convocation = QStringLiteral("C2"),
                                        .name = QStringLiteral("C"), .degree = QStringLiteral("MSC")}));
        // read works on a const store.
        const CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("C1"));
        QSqlError error;
        // The keys are trimmed and case-folded, so " r1" and "msc " find the MSC row of C1 (name
        // B), not the C2 one.
        std::optional<QSqlRecord> row = store.read(QStringLiteral(" r1"), QStringLiteral("msc "), &error);
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("fname")).toString(), QStringLiteral("B"));
        // A change committed elsewhere shows up on the next read, so nothing is cached.
        QCOMPARE(tdb.executeElsewhere(QStringLiteral("UPDATE convo SET fname = 'D' WHERE fdegree = 'MSC' AND fconvocode = 'C1'")),
                 QString());
        row = store.read(QStringLiteral("R1"), QStringLiteral("MSC"), &error);
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("fname")).toString(), QStringLiteral("D"));
        // No such degree gives no record, and the error stays invalid because no query failed.
        QVERIFY(!store.read(QStringLiteral("R1"), QStringLiteral("BCOM"), &error));
        QVERIFY(!error.isValid());
    }

    // The library learns word pairs only when an English name and its Kannada name split into the
    // same number of words.
    void learnsWords_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nameKan");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("surnameKan");
        QTest::addColumn<QStringList>("library"); // "english=kannada", before
        QTest::addColumn<QStringList>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toUtf8();
            // Two words against two: RAMA and KRISHNA are paired in order with the glyph words.
            QTest::addRow("%s two against two", b.constData())
                << backend << "RAMA KRISHNA" << glyphs("\xba\x27 \x60\xc9") << ""
                << "" << QStringList() << QStringList{glyphs("KRISHNA=\x60\xc9"), glyphs("RAMA=\xba\x27")};
            // Two words against three: the words cannot be paired, so nothing is learned.
            QTest::addRow("%s two against three", b.constData()) << backend << "RAMA KRISHNA"
                                                                 << "a b c"
                                                                 << ""
                                                                 << "" << QStringList() << QStringList();
            // The trailing blank makes the English side one word longer than "r", so nothing is
            // learned.
            QTest::addRow("%s blank at the end", b.constData()) << backend << "RAMA "
                                                                << "r"
                                                                << ""
                                                                << "" << QStringList() << QStringList();
            // The double blank gives an empty middle word on both sides, so an empty pair "=" is
            // learned along with A=a and B=b.
            QTest::addRow("%s two blanks in both", b.constData())
                << backend << "A  B"
                << "a  b"
                << ""
                << "" << QStringList() << QStringList{"=", "A=a", "B=b"};
            // rama is already in the library under a different case, so it is kept and not added
            // again; SITA is new.
            QTest::addRow("%s known word kept", b.constData())
                << backend << "RAMA SITA"
                << "r s"
                << ""
                << "" << QStringList{"rama=old"} << QStringList{"SITA=s", "rama=old"};
            // RAMA in both the name and the surname: the name's r1 is kept and the surname's r2 is
            // dropped.
            QTest::addRow("%s first occurrence wins", b.constData())
                << backend << "RAMA DEVI"
                << "r1 d"
                << "RAMA"
                << "r2" << QStringList() << QStringList{"DEVI=d", "RAMA=r1"};
            // The same English word twice in one name: the first Kannada word wins.
            QTest::addRow("%s same word twice in one name", b.constData())
                << backend << "RAMA RAMA"
                << "r1 r2"
                << ""
                << "" << QStringList() << QStringList{"RAMA=r1"};
        }
    }
    // Seeds the library, saves R1 with the given names, and compares the library afterwards.
    void learnsWords()
    {
        QFETCH(QString, backend);
        QFETCH(QString, name);
        QFETCH(QString, nameKan);
        QFETCH(QString, surname);
        QFETCH(QString, surnameKan);
        QFETCH(QStringList, library);
        QFETCH(QStringList, expected);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Each seed pair splits at its first '='.
        for (const QString &pair : std::as_const(library))
            QVERIFY(addWordPair(tdb.db(), pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)));
        // R1 starts with no name, so the save writes the names from the data row.
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1")}));
        CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"));
        record.name = name;
        record.nameKan = nameKan;
        record.surname = surname;
        record.surnameKan = surnameKan;
        const CandidateSaveResult result = updateOpened(store, tdb.db(), record);
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        QCOMPARE(libraryPairs(tdb.db()), expected);
    }

    // A failure after the update undoes the whole save, and the connection is usable afterwards.
    void failedSaveRollsBack_data()
    {
        QTest::addColumn<QString>("backend");
        // With a broken library the insert into the view fails. Otherwise the 51-letter word would
        // be paired with "k" in a library too narrow for it.
        QTest::addColumn<bool>("brokenLibrary"); // else a name word too wide for the library
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s word library insert fails", qPrintable(backend)) << backend << true;
            QTest::addRow("%s word too wide", qPrintable(backend)) << backend << false;
        }
    }
    // The failure comes after the row update and the serial draw, yet every part must be undone.
    void failedSaveRollsBack()
    {
        QFETCH(QString, backend);
        QFETCH(bool, brokenLibrary);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .name = QStringLiteral("OLD")}));
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R2"), .name = QStringLiteral("OLD")}));
        // With a broken library, look-ups still work and only the insert fails.
        if (brokenLibrary)
            QVERIFY(breakWordLibrary(tdb.db()));
        CandidateRecordStore store(tdb.db(), QStringLiteral("ADMIN"), QStringLiteral("C1"));
        CandidateRecord record = recordOf(QStringLiteral("R1"), QStringLiteral("T"));
        // The other case is "NEW" followed by a 51-letter word, paired with the two Kannada words
        // of "n k".
        record.name = brokenLibrary ? QStringLiteral("NEW") : QStringLiteral("NEW ") + QString(51, QLatin1Char('W'));
        record.nameKan = brokenLibrary ? QStringLiteral("n") : QStringLiteral("n k");
        // ADMIN also writes a number, so that the rollback of fcertno can be seen.
        record.certNo = QStringLiteral("CN5");
        const CandidateSaveResult result = updateOpened(store, tdb.db(), record);
        QVERIFY(!result.ok);
        QVERIFY(result.error.isValid());
        // Another connection sees R1's old name, no number and no serial, so nothing was
        // committed.
        for (const char *column : {"fname", "fcertno", "fprintord"})
            QCOMPARE(seenElsewhere(tdb, QLatin1String(column), QStringLiteral("R1")),
                     QLatin1String(column) == QLatin1String("fname") ? QStringLiteral("OLD")
                                                                     : QStringLiteral("<null>"));

        // Nothing stays open: the next save on the same connection commits.
        CandidateRecord next = recordOf(QStringLiteral("R2"), QStringLiteral("T"));
        // This save commits on the same connection, so no transaction was left open.
        next.name = QStringLiteral("SAVED");
        const CandidateSaveResult saved = updateOpened(store, tdb.db(), next);
        QVERIFY2(saved.ok, qPrintable(saved.error.text()));
        // R2 draws 00001, which shows that R1's serial was rolled back along with the rest.
        QCOMPARE(saved.serial, QStringLiteral("00001"));
        QCOMPARE(seenElsewhere(tdb, QStringLiteral("fname"), QStringLiteral("R2")), QStringLiteral("SAVED"));
    }

    void deactivates_data() { TestDatabase::addBackendColumn(); }
    // deactivate clears the serial and active flag of an uncertified row, but leaves a certified
    // row as it is and reports it as certified.
    void deactivates()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .active = QStringLiteral("T")}));
        QVERIFY(addCandidate(
            tdb.db(), {.regNo = QStringLiteral("R2"), .certNo = QStringLiteral("CN1"), .active = QStringLiteral("T")}));
        QVERIFY(setSerial(tdb.db(), QStringLiteral("R1"), QStringLiteral("00001")));
        QVERIFY(setSerial(tdb.db(), QStringLiteral("R2"), QStringLiteral("00002")));
        CandidateRecordStore store(tdb.db(), QStringLiteral("ADMIN"), QStringLiteral("C1"));

        // The register number is trimmed and case-folded; a null degree matches the rows whose
        // degree is NULL.
        CandidateSaveResult result = store.deactivate(QStringLiteral(" r1"), QString());
        QVERIFY2(result.ok, qPrintable(result.error.text()));
        // The cleared serial is committed, as another connection sees it NULL.
        QVERIFY(!result.certified);
        QCOMPARE(seenElsewhere(tdb, QStringLiteral("fprintord"), QStringLiteral("R1")), QStringLiteral("<null>"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), QStringLiteral("R1")), QStringLiteral("F"));

        // R2 holds CN1: the call succeeds but changes nothing, so R2 keeps its serial and its
        // active flag.
        result = store.deactivate(QStringLiteral("R2"), QString());
        QVERIFY(result.ok);
        QVERIFY(result.certified);
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("fprintord"), QStringLiteral("R2")), QStringLiteral("00002"));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), QStringLiteral("R2")), QStringLiteral("T"));
    }

    // A deactivation that fails leaves no transaction open on the connection.
    void failedDeactivationRollsBack_data() { TestDatabase::addBackendColumn(); }
    // The column rename makes deactivate fail partway through.
    void failedDeactivationRollsBack()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(addCandidate(tdb.db(), {.regNo = QStringLiteral("R1"), .active = QStringLiteral("T")}));
        // Renaming fprintord makes the deactivation's statement on that column fail.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("ALTER TABLE convo RENAME COLUMN fprintord TO fprintord_kept")));
        CandidateRecordStore store(tdb.db(), QStringLiteral("OPER"), QStringLiteral("C1"));
        QVERIFY(!store.deactivate(QStringLiteral("R1"), QString()).ok);
        // Once the column is back, the failed call has left factive unchanged.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("ALTER TABLE convo RENAME COLUMN fprintord_kept TO fprintord")));
        QCOMPARE(candidateColumn(tdb.db(), QStringLiteral("factive"), QStringLiteral("R1")), QStringLiteral("T"));
        // The next deactivation on the same connection commits, so no transaction was left open.
        QVERIFY(store.deactivate(QStringLiteral("R1"), QString()).ok);
        QCOMPARE(seenElsewhere(tdb, QStringLiteral("factive"), QStringLiteral("R1")), QStringLiteral("F"));
    }

    // Files are placed below a fresh data folder; the expected path is the photograph find
    // returns, or none.
    void findsPhoto_data()
    {
        QTest::addColumn<QStringList>("files"); // below the data folder
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QString>("expected"); // relative to the data folder, empty for none
        // Worked order: .bmp is preferred to .jpg, and .jpg to .jpeg, when several exist.
        QTest::newRow("bmp before jpg") << QStringList{"Photos/R1.jpg", "Photos/R1.bmp"} << "R1"
                                        << "Photos/R1.bmp";
        QTest::newRow("jpg before jpeg") << QStringList{"Photos/R1.jpeg", "Photos/R1.jpg"} << "R1"
                                         << "Photos/R1.jpg";
        QTest::newRow("jpeg alone") << QStringList{"Photos/R1.jpeg"} << "R1"
                                    << "Photos/R1.jpeg";
        // File names match in any case, and the register number is trimmed.
        QTest::newRow("any case") << QStringList{"Photos/r1.JPG"} << " R1 "
                                  << "Photos/r1.JPG";
        // R10.jpg is not taken for R1; the name must match in full.
        QTest::newRow("none") << QStringList{"Photos/R10.jpg"} << "R1"
                              << "";
        // A register number pointing outside Photos finds nothing, even though R1.jpg exists one
        // level up.
        QTest::newRow("outside the folder") << QStringList{"R1.jpg"} << "../R1"
                                            << "";
    }
    void findsPhoto()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, regNo);
        QFETCH(QString, expected);
        TestDataFolder folder;
        for (const QString &file : std::as_const(files))
            folder.write(file, "x");
        QString missing;
        // When nothing is found, the comparison uses missing, which must then be empty.
        QCOMPARE(CandidatePhotos::find(regNo, missing).value_or(missing),
                 expected.isEmpty() ? QString() : folder.file(expected));
    }

    // moveChosen moves a chosen file into Photos as <register number>.jpg, and never overwrites a
    // photograph already there.
    void movesChosenPhoto()
    {
        TestDataFolder folder;
        folder.write(QStringLiteral("chosen/a.jpg"), "first");
        QString reason = QStringLiteral("stale");
        // The register number is trimmed; the stale text in reason must be cleared on success.
        QVERIFY(
            CandidatePhotos::moveChosen(folder.file(QStringLiteral("chosen/a.jpg")), QStringLiteral(" R1 "), &reason));
        QCOMPARE(reason, QString());
        // The file was moved, not copied: the source is gone and its contents are under
        // Photos/R1.jpg.
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("chosen/a.jpg"))));
        QFile moved(folder.file(QStringLiteral("Photos/R1.jpg")));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("first"));

        // An existing photograph of that name, in any case, is never replaced.
        folder.write(QStringLiteral("Photos/R2.JPG"), "kept");
        // R1.jpg exists from the first move, and R2.JPG exists in upper case.
        folder.write(QStringLiteral("chosen/b.jpg"), "second");
        // "r2" matches R2.JPG whatever the case, so both calls return false with no reason text
        // and leave the source in place.
        for (const QString &regNo : {QStringLiteral("R1"), QStringLiteral("r2")}) {
            QVERIFY(!CandidatePhotos::moveChosen(folder.file(QStringLiteral("chosen/b.jpg")), regNo, &reason));
            QCOMPARE(reason, QString());
        }
        // A refused move leaves the chosen file where it was.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("chosen/b.jpg"))));
        QFile kept(folder.file(QStringLiteral("Photos/R2.JPG")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));

        // Another candidate's photograph chosen from Photos is copied and stays his.
        QVERIFY(CandidatePhotos::moveChosen(folder.file(QStringLiteral("Photos/R2.JPG")), QStringLiteral("R3"), &reason));
        // A file chosen from Photos itself is copied, so R2's photograph stays and R3.jpg is added
        // beside it.
        QCOMPARE(reason, QString());
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Photos/R2.JPG"))));
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Photos/R3.jpg"))));
    }

    // Register numbers that are blank or that contain path parts ("..", "/" or "\") cannot be used
    // as file names.
    void refusesUnsafePhotoNames_data()
    {
        QTest::addColumn<QString>("regNo");
        QTest::newRow("empty") << "  ";
        QTest::newRow("parent") << "../R1";
        QTest::newRow("dots") << "..";
        QTest::newRow("slash") << "A/R1";
        QTest::newRow("backslash") << "A\\R1";
    }
    void refusesUnsafePhotoNames()
    {
        QFETCH(QString, regNo);
        TestDataFolder folder;
        folder.write(QStringLiteral("Photos/A/keep.txt"));
        folder.write(QStringLiteral("chosen.jpg"), "photo");
        QString reason;
        // Each is refused with a reason text, and the chosen file stays.
        QVERIFY(!CandidatePhotos::moveChosen(folder.file(QStringLiteral("chosen.jpg")), regNo, &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(QFile::exists(folder.file(QStringLiteral("chosen.jpg"))));
        // Nothing new was written to the data folder or to Photos/A.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("chosen.jpg")});
        QCOMPARE(QDir(folder.file(QStringLiteral("Photos/A"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("keep.txt")});
    }

    // The source folder is made read-only: the photograph is copied into Photos, but the original
    // cannot be deleted.
    void keepsCopyWhenChosenFileStays()
    {
        // File permissions do not hold back the superuser, so the test would not prove anything
        // when run as root.
        if (geteuid() == 0)
            QSKIP("the superuser removes files from read-only folders");
        TestDataFolder folder;
        folder.write(QStringLiteral("locked/a.jpg"), "photo");
        const QString locked = folder.file(QStringLiteral("locked"));
        // Read and execute only, so files inside the folder can be read but not deleted.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        QString reason;
        const bool moved =
            CandidatePhotos::moveChosen(locked + QStringLiteral("/a.jpg"), QStringLiteral("R1"), &reason);
        // Write permission is restored before any check, so the data folder can still be cleaned
        // up when a check fails.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(moved);
        // The call still succeeds, and reason says that the chosen file could not be removed; both
        // files exist.
        QVERIFY(reason.contains(QLatin1String("could not be removed")));
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Photos/R1.jpg"))));
        QVERIFY(QFile::exists(locked + QStringLiteral("/a.jpg")));
    }
};

// No QApplication with widgets is needed here.
QTEST_GUILESS_MAIN(tst_CandidateRecordStore)
#include "tst_CandidateRecordStore.moc"
