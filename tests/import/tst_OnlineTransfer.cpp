/*
 * Runs the online-transfer tests against a MySQL server named in the environment. Each case gets a
 * fresh data folder pointing at a per-process online database. It imports student files through
 * CollegeFileImport or FolderImport with an OnlineStudentUpload attached, then reads dcstud
 * directly over the test's own connection to see what arrived. initTestCase creates that database
 * and loads its schema once; init empties dcstud and dctran and rebuilds the data folder before
 * every case. The download cases copy paid applications from dctran into the local database with
 * PaidDownload, and the window cases drive IMPORTAPPONLINE and IMPORTDATADIR through a
 * WindowBench.
 */
#include "ImportFixtures.h"
#include "core/session/Session.h"
#include "import/data/CollegeFileImport.h"
#include "import/data/FolderImport.h"
#include "import/data/OnlineDb.h"
#include "import/data/OnlineStudentUpload.h"
#include "import/data/PaidDownload.h"
#include "import/windows/IMPORTAPPONLINE.h"
#include "import/windows/IMPORTDATADIR.h"
#include "import/windows/ImportWindows.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"
#include "platform/files/IniFile.h"
#include "support/ConnectionKiller.h"
#include "support/HeldDatabase.h"
#include "support/MySqlServer.h"
#include "support/RecordingLossService.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"
#include "support/TestShare.h"
#include "support/WindowBench.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

using namespace ImportFixtures;

class tst_OnlineTransfer : public QObject
{
    Q_OBJECT

private:
    // Server details come from the environment. When they are absent, initTestCase skips every
    // case and cleanupTestCase returns without touching the server.
    MySqlServer m_server = MySqlServer::fromEnvironment();
    // The process id in the name keeps two runs on one server from dropping each other's database.
    // The name is put into DROP and CREATE unquoted, so it must stay a plain identifier.
    QString m_database = QStringLiteral("dqx_transfer_test_%1").arg(QCoreApplication::applicationPid());
    // Replaced by init before every case and reset by cleanup after it, so no case sees another's
    // files.
    std::unique_ptr<TestDataFolder> m_home;
    QSqlDatabase m_online; // the test's own look at the online database

    // Runs one statement with its bound values on m_online. A failure is logged with the server's
    // text and returned as false, so callers can wrap it in QVERIFY.
    bool onlineExec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_online);
        if (!Sql::exec(query, sql, values)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
        return true;
    }
    // Each result row comes back as its columns joined with '|', e.g. "U1001||F" when the middle
    // column is empty. On a failed query the list holds only the error text, so a QCOMPARE against
    // expected rows prints the cause.
    QStringList onlineRows(const QString &sql)
    {
        QSqlQuery query(m_online);
        QStringList rows;
        if (!query.exec(sql))
            return {query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The data folder: the online server in the settings, institution 001's
    // database ours.
    void makeHome()
    {
        m_home = std::make_unique<TestDataFolder>();
        // Maps institution 001, the unit code that init and options() both use, to the per-process
        // database.
        m_home->write(QStringLiteral("config/online.ini"),
                      "[001]\nDATABASE=" + m_database.toLatin1() + "\nNAME=Ours\n");
        // The ONLINE section of Quillora.INI holds the server's address and login.
        // refusedUploadKeepsTheLocalImport rewrites PORT here to make the server unreachable.
        IniFile ini(m_home->file(QStringLiteral("Quillora.INI")));
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("SERVER"), m_server.host);
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("PORT"), QString::number(m_server.port));
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("USERNAME"), m_server.user);
        ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("PASSWORD"), m_server.password);
    }
    QString saveStudents(const QString &name, const QList<StudentFileRow> &rows)
    {
        // The "in" subfolder is the folder handed to FolderImport runs, so every file saved here
        // joins the next folder import.
        QDir().mkpath(m_home->file(QStringLiteral("in")));
        const QString path = m_home->file(QStringLiteral("in/") + name);
        if (!students(rows).save(path))
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }
    // Unit 001 and convocation 024 match the session codes set in init. With onlineOnly true, the
    // tests expect rows to go online without being added to the local convo table.
    static CollegeFileImport::Options options(bool onlineOnly = false)
    {
        CollegeFileImport::Options o;
        o.unitCode = QStringLiteral("001");
        o.convoCode = QStringLiteral("024");
        o.userName = QStringLiteral("CLERK");
        o.onlineOnly = onlineOnly;
        return o;
    }
    QByteArray uploadFile() const
    {
        QFile file(m_home->file(OnlineStudentUpload::relativePath()));
        // Yields the text (missing) when the upload file cannot be opened, so a failed comparison
        // says so instead of showing an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

private slots:
    void initTestCase()
    {
        if (!m_server.present())
            QSKIP("DQX_TEST_MYSQL is not set");
        {
            QSqlDatabase admin = m_server.connection(QStringLiteral("transfer_admin"));
            QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
            QSqlQuery query(admin);
            QVERIFY(query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database)));
            QVERIFY2(query.exec(QStringLiteral("CREATE DATABASE %1").arg(m_database)),
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("transfer_admin"));
        // m_online stays open on the new database for the whole run; every onlineExec and
        // onlineRows goes through it.
        m_online = m_server.connection(QStringLiteral("transfer_test"));
        m_online.setDatabaseName(m_database);
        QVERIFY2(m_online.open(), qPrintable(m_online.lastError().text()));
        QFile schema(TestDataFolder::sourceDir() + QStringLiteral("/tests/import/online_schema.sql"));
        QVERIFY(schema.open(QIODevice::ReadOnly));
        // Comment lines are dropped before the text is split on ';', so a semicolon inside a "--"
        // comment cannot cut a statement. The schema must still keep semicolons out of string
        // literals.
        QString text;
        for (const QString &line : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                text += line + QLatin1Char('\n');
        }
        for (const QString &statement : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Splitting leaves whitespace-only pieces, such as the text after the last ';'; these
            // are passed over rather than sent as empty statements.
            if (!statement.trimmed().isEmpty())
                QVERIFY(onlineExec(statement));
        }
    }
    void init()
    {
        // Both online tables are emptied before every case, so the row lists compared later hold
        // only that case's uploads.
        QVERIFY(onlineExec(QStringLiteral("DELETE FROM dcstud")));
        QVERIFY(onlineExec(QStringLiteral("DELETE FROM dctran")));
        makeHome();
        // Session codes match options(), so the window cases, which take their codes from the
        // session, import into unit 001 and convocation 024 like the direct ones.
        Session::current().gUnitCode = QStringLiteral("001");
        Session::current().gConvoCode = QStringLiteral("024");
    }
    void cleanup() { m_home.reset(); }
    void cleanupTestCase()
    {
        // Nothing was created when the server is absent, so there is nothing to drop.
        if (!m_server.present())
            return;
        onlineExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database));
        m_online.close();
    }

    // The kept rows reach the file and the online list; an empty name and a No
    // stay out.
    void uploadsTheKeptRows_data() { TestDatabase::addBackendColumn(); }
    void uploadsTheKeptRows()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // U1003 already exists locally under convocation 023. The listener's ask answers No, so
        // that row is kept out of both the upload file and dcstud, as is U1002 with its empty
        // name.
        QVERIFY(addCandidate(tdb.db(), "U1003", "BA", "C01", "023"));
        const QString path = saveStudents("aSTU.cnv", {{.fregno = "U1001",
                                                        .fname = "D'SOUZA A",
                                                        .fdegree = "BA",
                                                        .fcollcode = "C01",
                                                        .fclassdesc = "FCD",
                                                        .fcexam = "APRIL 2023",
                                                        .fcyear = "2023",
                                                        .fcaste = "GM",
                                                        .fclmax = "600",
                                                        .fclsec = "420"},
                                                       {.fregno = "U1002", .fname = ""},
                                                       {.fregno = "U1003", .fname = "ASKED"}});
        QString workFile;
        // The callback captures the work-file path the upload reports, checked below to be the
        // upload file inside the data folder.
        OnlineStudentUpload upload(Session::current(), [&workFile](const QString &file) { workFile = file; });
        CollegeFileImport::Listener listener;
        listener.ask = [](const QString &) { return false; };
        const CnvImportResult result =
            CollegeFileImport(tdb.db(), options(), listener, &upload).importFile(path, DbfKind::Students);
        QVERIFY2(result.outcome == CnvImportResult::Outcome::Imported, qPrintable(result.error));
        QCOMPARE(workFile, m_home->file(OnlineStudentUpload::relativePath()));
        // Expected line: regno, the name with its apostrophe turned into a backtick, college,
        // degree, caste, convocation 024 from options(), an empty certificate number, class, year,
        // exam, maximum and secured marks, then F. It ends in CRLF.
        QCOMPARE(uploadFile(), QByteArray("U1001|D`SOUZA A|C01|BA|GM|024||FCD|2023|APRIL "
                                          "2023|600|420|F\r\n"));
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno, fname, fcollcode, fdegree, fcaste, fcnvno, "
                                           "fcertno, fclass, "
                                           "fcyear, fcexam, ftotmax, ftotsec, fdeleted FROM dcstud")),
                 QStringList{"U1001|D`SOUZA A|C01|BA|GM|024||FCD|2023|APRIL 2023|600|420|F"});

        // A second student file: the upload file holds its lines, the online list
        // both files'.
        const QString second = saveStudents("bSTU.cnv", {{.fregno = "U2001"}});
        // A second import with an empty listener. The upload file now starts with U2001, so it
        // holds only this import's lines, while dcstud keeps U1001 from the first.
        QVERIFY(CollegeFileImport(tdb.db(), options(), {}, &upload).importFile(second, DbfKind::Students).outcome ==
                CnvImportResult::Outcome::Imported);
        QVERIFY(uploadFile().startsWith("U2001|"));
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud ORDER BY fregno")),
                 (QStringList{"U1001", "U2001"}));
    }

    // A corrected file sent again: the rows online already are passed over and counted, the rest
    // loaded, and the local corrections kept.
    void correctedFileSkipsRowsAlreadyOnline_data() { TestDatabase::addBackendColumn(); }
    void correctedFileSkipsRowsAlreadyOnline()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QString folder = m_home->file(QStringLiteral("in"));
        // First run puts U6001 and U6002 online with the name the fixture gives them.
        saveStudents("aSTU.cnv", {{.fregno = "U6001"}, {.fregno = "U6002"}});
        OnlineStudentUpload upload(Session::current());
        const FolderImport::Result first = FolderImport::run(tdb.db(), folder, options(), {}, &upload);
        QVERIFY2(first.completed, qPrintable(first.error));

        // The same file name rewritten: U6001 with a new name and a new U6003, with U6002 left
        // out. The expected counts are one corrected and one added. The message counts U6003 as
        // uploaded and U6001 as already online.
        saveStudents("aSTU.cnv", {{.fregno = "U6001", .fname = "CORRECTED"}, {.fregno = "U6003"}});
        const FolderImport::Result again = FolderImport::run(tdb.db(), folder, options(), {}, &upload);
        QVERIFY2(again.completed, qPrintable(again.error));
        QCOMPARE(again.corrected, 1);
        QCOMPARE(again.added, 1);
        const QString message = FolderImport::closingMessage(again);
        QVERIFY2(message.contains(QLatin1String("\rUploaded: 1\rAlready online: 1\r")), qPrintable(message));
        // The correction reaches the local row, while online U6001 keeps the name it was first
        // uploaded with.
        QCOMPARE(candidateRows(tdb.db(), "U6001", {"fname"}), QStringList{"CORRECTED"});
        // coalesce turns a NULL certificate number into 'Null', so the empty third column shows
        // fcertno went up as empty text.
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno, fname, coalesce(fcertno, 'Null') FROM dcstud "
                                           "ORDER BY fregno")),
                 (QStringList{"U6001|ANU RAO|", "U6002|ANU RAO|", "U6003|ANU RAO|"}));
        QVERIFY(FolderImport::closingMessage(first).contains(QLatin1String("\rUploaded: 2\rAlready online: 0\r")));

        // "Online only ?" counts what the online list took, not the rows it was sent.
        saveStudents("bSTU.cnv", {{.fregno = "U6004"}});
        // The folder now holds aSTU.cnv (U6001, U6003) and bSTU.cnv (U6004). Only U6004 is new
        // online, so the message reads Uploaded 1 and Already online 2, with Added and Corrected
        // at 0.
        const FolderImport::Result online = FolderImport::run(tdb.db(), folder, options(true), {}, &upload);
        QVERIFY2(online.completed, qPrintable(online.error));
        QCOMPARE(FolderImport::closingMessage(online).split(QLatin1Char('\r')),
                 (QStringList{"Imported data Successfully", "", "Added: 0", "Corrected: 0", "Uploaded: 1",
                              "Already online: 2", "Skipped: 0"}));
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud ORDER BY fregno")),
                 (QStringList{"U6001", "U6002", "U6003", "U6004"}));
    }

    // The server refusing the upload (a table missing, no connection, a value it would only take
    // cut short) after the files' local commits: every file stays imported here, none is online,
    // the closing message names each and says how to upload them, and "Online only ?" then does.
    void refusedUploadKeepsTheLocalImport_data()
    {
        // Each row pairs a way of refusing the upload with text that each file's line in the
        // closing message must contain.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("error");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s table missing", b.data()) << backend << "table missing" << "dcstud";
            QTest::addRow("%s unreachable", b.data())
                << backend << "unreachable" << "Error in connecting to database!!";
            QTest::addRow("%s value too long", b.data()) << backend << "value too long" << "fcexam";
        }
    }
    void refusedUploadKeepsTheLocalImport()
    {
        QFETCH(QString, backend);
        QFETCH(QString, how);
        QFETCH(QString, error);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // The "value too long" case narrows fcexam to 5 characters, shorter than the APRIL 2023
        // the rows carry. It is widened back to 50 after the run.
        const QString narrow = QStringLiteral("ALTER TABLE dcstud MODIFY fcexam VARCHAR(%1)");
        IniFile ini(m_home->file(QStringLiteral("Quillora.INI")));
        // The original port is kept so the unreachable case can put it back before the online-only
        // rerun.
        const QString port = ini.value(QStringLiteral("ONLINE"), QStringLiteral("PORT"));
        if (how == QLatin1String("unreachable"))
            ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("PORT"), QStringLiteral("1")); // nothing listens
        else if (how == QLatin1String("table missing"))
            QVERIFY(onlineExec(QStringLiteral("RENAME TABLE dcstud TO dcstud_away")));
        else
            QVERIFY(onlineExec(narrow.arg(5)));
        saveStudents("cSTU.cnv", {{.fregno = "U3001"}, {.fregno = "U3002"}});
        saveStudents("dSTU.cnv", {{.fregno = "U3003"}});
        const QString folder = m_home->file(QStringLiteral("in"));
        OnlineStudentUpload upload(Session::current());
        // Both files, cSTU.cnv with two rows and dSTU.cnv with one, are imported in one folder run
        // while the upload is refused.
        const FolderImport::Result result = FolderImport::run(tdb.db(), folder, options(), {}, &upload);
        // Each refusal is undone right after the run, before any assertion, so a failing check
        // cannot leave dcstud renamed or narrowed for later cases.
        if (how == QLatin1String("table missing"))
            QVERIFY(onlineExec(QStringLiteral("RENAME TABLE dcstud_away TO dcstud")));
        else if (how == QLatin1String("value too long"))
            QVERIFY(onlineExec(narrow.arg(50)));
        else
            ini.setValue(QStringLiteral("ONLINE"), QStringLiteral("PORT"), port);

        QVERIFY2(result.completed, qPrintable(result.error));
        QCOMPARE(result.added, 3);
        QCOMPARE(count(tdb.db(), "convo"), 3);
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud")), QStringList());
        const QStringList lines = FolderImport::closingMessage(result).split(QLatin1Char('\r'));
        // Nine lines are expected: one per file, the how-to line, an empty line and five counts.
        QCOMPARE(lines.size(), 9);
        for (int i : {0, 1}) {
            const QString start =
                (i == 0 ? "cSTU.cnv" : "dSTU.cnv") + QStringLiteral(" was imported here but not uploaded: ");
            QVERIFY2(lines.at(i).startsWith(start) && lines.at(i).contains(error), qPrintable(lines.at(i)));
        }
        QCOMPARE(lines.mid(2),
                 (QStringList{"To upload them, tick \"Upload to Online\" and \"Online only ?\" and "
                              "import this folder again: rows already online are passed over.",
                              "", "Added: 3", "Corrected: 0", "Uploaded: 0", "Already online: 0", "Skipped: 0"}));

        // The online-only rerun uploads all three rows. convo still holds 3, so nothing is added
        // locally a second time.
        const FolderImport::Result online = FolderImport::run(tdb.db(), folder, options(true), {}, &upload);
        QVERIFY2(online.completed && online.notUploaded.isEmpty(), qPrintable(FolderImport::closingMessage(online)));
        QVERIFY2(FolderImport::closingMessage(online).contains(QLatin1String("\rUploaded: 3\rAlready online: 0\r")),
                 qPrintable(FolderImport::closingMessage(online)));
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud ORDER BY fregno")),
                 (QStringList{"U3001", "U3002", "U3003"}));
        QCOMPARE(count(tdb.db(), "convo"), 3);
    }

    // The local commit refused (SQLite: another program reading the file; the server: a check it
    // makes at the commit) after the rows were written: nothing of the file reaches the online
    // list, and once the cause is gone the file is imported and uploaded once.
    void refusedLocalCommitUploadsNothing_data() { TestDatabase::addBackendColumn(); }
    void refusedLocalCommitUploadsNothing()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QString path = saveStudents("bSTU.cnv", {{.fregno = "U7001"}, {.fregno = "U7002"}});
        OnlineStudentUpload upload(Session::current());
        CnvImportResult refused;
        if (tdb.isPostgres()) {
            // On Postgres, a deferred constraint trigger raises only at commit. Every insert
            // succeeds first, and only the commit of the local transaction fails.
            QVERIFY(Sql::execute(tdb.db(), QStringLiteral("CREATE FUNCTION refuse_at_commit() RETURNS trigger "
                                                          "LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION "
                                                          "'refused at commit'; END$$")));
            QVERIFY(Sql::execute(tdb.db(), QStringLiteral("CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT "
                                                          "ON convo DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                                          "EXECUTE FUNCTION refuse_at_commit()")));
            refused = CollegeFileImport(tdb.db(), options(), {}, &upload).importFile(path, DbfKind::Students);
            // The trigger is dropped so the second import below can commit.
            QVERIFY(Sql::execute(tdb.db(), QStringLiteral("DROP TRIGGER refuse_at_commit ON convo")));
        } else {
            QVERIFY(HeldDatabase::waitBriefly(tdb.db()));
            const QString name = QStringLiteral("reader");
            {
                // On SQLite, a second connection to the same file opens a transaction and reads
                // convo. It holds that read until after the import, so the import's commit is
                // expected to fail with "database is locked".
                const OpenResult reader = openConnection(tdb.target(), name);
                QVERIFY(reader.ok());
                QVERIFY(Sql::execute(reader.db, QStringLiteral("BEGIN")));
                QVERIFY(Sql::scalar(reader.db, QStringLiteral("SELECT count(*) FROM convo")));
                refused = CollegeFileImport(tdb.db(), options(), {}, &upload).importFile(path, DbfKind::Students);
                QVERIFY(Sql::execute(reader.db, QStringLiteral("ROLLBACK")));
            }
            // The connection is closed by name only after the block, once the reader's handle has
            // gone out of scope.
            closeConnection(name);
        }
        QCOMPARE(refused.outcome, CnvImportResult::Outcome::Failed);
        QVERIFY2(refused.error.startsWith(QLatin1String("bSTU.cnv: ")), qPrintable(refused.error));
        QVERIFY2(refused.error.contains(tdb.isPostgres() ? QLatin1String("refused at commit")
                                                         : QLatin1String("5 database is locked")),
                 qPrintable(refused.error));
        // The expected error is the file name, then the cause, then
        // CollegeFileImport::nothingImported(). Zero convo rows and an empty dcstud confirm that
        // nothing was kept in either place.
        QVERIFY(refused.error.endsWith(CollegeFileImport::nothingImported()));
        QCOMPARE(count(tdb.db(), "convo"), 0);
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud")), QStringList());

        // With the cause gone, the same file adds 2 with 0 already online. This shows that nothing
        // from the refused try had reached dcstud.
        const CnvImportResult again =
            CollegeFileImport(tdb.db(), options(), {}, &upload).importFile(path, DbfKind::Students);
        QVERIFY2(again.outcome == CnvImportResult::Outcome::Imported && again.notUploaded.isEmpty(),
                 qPrintable(again.error + again.notUploaded));
        QCOMPARE(again.added, 2);
        QCOMPARE(again.alreadyOnline, 0);
        QCOMPARE(count(tdb.db(), "convo"), 2);
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud ORDER BY fregno")),
                 (QStringList{"U7001", "U7002"}));
    }

    void onlineOnlyLeavesTheLocalTables()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // U4001 already exists locally with certificate CERT1, yet online its fcertno stays empty.
        // U4002 goes up with an empty exam, and convo still holds only the one row.
        QVERIFY(addCandidate(tdb.db(), "U4001", "BA", "C01", "024", "CERT1"));
        const QString path = saveStudents("dSTU.cnv", {{.fregno = "U4001"}, {.fregno = "U4002", .fcexam = ""}});
        OnlineStudentUpload upload(Session::current());
        const CnvImportResult result =
            CollegeFileImport(tdb.db(), options(true), {}, &upload).importFile(path, DbfKind::Students);
        QVERIFY2(result.outcome == CnvImportResult::Outcome::Imported, qPrintable(result.error));
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno, fcertno, fcexam FROM dcstud ORDER BY fregno")),
                 (QStringList{"U4001||APRIL 2023", "U4002||"}));
        QCOMPARE(count(tdb.db(), "convo"), 1);
    }

    void downloadCopiesPaidApplications_data() { TestDatabase::addBackendColumn(); }
    void downloadCopiesPaidApplications()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QString error;
        QVERIFY2(connectOnlineDb(Session::current(), &error), qPrintable(error));
        const QSqlDatabase online = Session::current().gOnlineConn;

        // Before any dctran row exists, the run reports NothingToImport.
        PaidDownload::Result none = PaidDownload::run(tdb.db(), online);
        QCOMPARE(none.outcome, PaidDownload::Result::Outcome::NothingToImport);

        // Ten applications A1..A10 for R01..R10, zero-padded so that i = 3 gives R03. R07 has a
        // 60-character email, R01's address holds an apostrophe, and R02's local row has
        // certificate CERT2.
        for (int i = 1; i <= 10; ++i) {
            const QString reg = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(onlineExec(QStringLiteral("INSERT INTO dcstud (fregno, fcertno) VALUES (?, '')"), {reg}));
            const QString email = i == 7 ? QString(60, QLatin1Char('e')) : QStringLiteral("a%1@x.in").arg(i);
            QVERIFY(onlineExec(QStringLiteral("INSERT INTO dctran (FAPPNO, FREGNO, FNAME, FMOBILE, "
                                              "FEMAIL, FPOSTADDR1, "
                                              "FAMOUNT, FREGDATE, FPAYSTATUS) VALUES (?, ?, 'N', "
                                              "'9000000000', ?, "
                                              "?, 750.50, '2024-03-05 10:20:30', 'success')"),
                               {QStringLiteral("A%1").arg(i), reg, email,
                                i == 1 ? QStringLiteral("O'NEIL ROAD") : QStringLiteral("MAIN ROAD")}));
            QVERIFY(addCandidate(tdb.db(), reg, "BA", "C01", "024", i == 2 ? QStringLiteral("CERT2") : QString()));
        }
        // A second local R01 row, under convocation 023, so marking R01 paid touches two rows.
        QVERIFY(addCandidate(tdb.db(), "R01", "MA", "C01", "023"));
        // A failed payment for R03 that must not be copied or counted.
        QVERIFY(onlineExec(QStringLiteral("INSERT INTO dctran (FAPPNO, FREGNO, FPAYSTATUS) VALUES "
                                          "('A99', 'R03', 'failed')")));

        QList<int> percents;
        QString lastStatus;
        PaidDownload::Listener listener{[&](const QString &t) { lastStatus = t; }, [&](int p) { percents << p; }};
        const PaidDownload::Result result = PaidDownload::run(tdb.db(), online, listener);
        QVERIFY2(result.outcome == PaidDownload::Result::Outcome::Done, qPrintable(result.error));
        // One progress step per successful application: 10 applications give 10, 20, ..., 100.
        QCOMPARE(percents, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        QCOMPARE(lastStatus, QStringLiteral("Downloading Details ...R10"));
        // Nine of ten are copied, with R07 rejected. Nine marked paid are R01's two rows plus
        // R03–R06 and R08–R10.
        QCOMPARE(result.copied, 9);
        QCOMPARE(result.markedPaid, 9); // R01 twice, R02 certified, R07 skipped
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(
            result.skipped.first().text(),
            QStringLiteral("A7 R07: FEMAIL: \"%1\" has 60 characters, at most 50").arg(QString(60, QLatin1Char('e'))));
        // The copied address has its apostrophe turned into a backtick, and 750.50 reads back as
        // 750.5.
        QCOMPARE(Sql::scalar(tdb.db(), "SELECT faddr1 FROM convofee WHERE fappno = 'A1'")->toString(),
                 QStringLiteral("O`NEIL ROAD"));
        QCOMPARE(Sql::scalar(tdb.db(), "SELECT famount FROM convofee WHERE fappno = 'A1'")->toDouble(), 750.5);
        // Both R01 rows, convocations 024 and 023, get the address and the paid flag T.
        QCOMPARE(candidateRows(tdb.db(), "R01", {"faddr1", "ffeepaid"}),
                 (QStringList{"O`NEIL ROAD|T", "O`NEIL ROAD|T"}));
        QCOMPARE(candidateRows(tdb.db(), "R02", {"ffeepaid"}), QStringList{""});
        QCOMPARE(candidateRows(tdb.db(), "R07", {"ffeepaid"}), QStringList{""});
        QVERIFY(PaidDownload::closingMessage(result).startsWith(
            QLatin1String("Completed Successfully\rApplications copied: "
                          "9\rCandidate rows marked paid: 9\rSkipped: 1\r")));

        // A second run copies and marks nothing, and convofee stays at 9 rows, so each application
        // is copied once.
        const PaidDownload::Result again = PaidDownload::run(tdb.db(), online);
        QCOMPARE(again.copied, 0);
        QCOMPARE(again.markedPaid, 0);
        QCOMPARE(count(tdb.db(), "convofee"), 9);
    }

    // The window's closing message, answered with Enter as the operator does.
    // The program's database lost under a download (the server gone at the first application,
    // the file removed): the copy's own statements report it, and nothing is kept.
    void lossUnderTheDownloadIsNoticed_data() { TestDatabase::addBackendColumn(); }
    void lossUnderTheDownloadIsNoticed()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QString error;
        QVERIFY2(connectOnlineDb(Session::current(), &error), qPrintable(error));
        for (const QString &reg : {QStringLiteral("R01"), QStringLiteral("R02")}) {
            QVERIFY(onlineExec(QStringLiteral("INSERT INTO dcstud (fregno, fcertno) VALUES (?, '')"), {reg}));
            QVERIFY(onlineExec(QStringLiteral("INSERT INTO dctran (FAPPNO, FREGNO, FPAYSTATUS) VALUES (?, ?, 'success')"),
                               {QStringLiteral("A") + reg, reg}));
            QVERIFY(addCandidate(tdb.db(), reg, "BA", "C01", "024"));
        }
        // Collects the errors reported while the run loses its database; at least one is required
        // below.
        RecordingLossService service;
        // SQLite sees a removed file only as a write begins, so it goes before the run.
        bool lost = !tdb.isPostgres() && QFile::remove(tdb.target().sqliteFile);
        // On Postgres, the first status callback kills the program's session, and later callbacks
        // do nothing because lost is then true. For SQLite, lost was already set by removing the
        // file.
        const PaidDownload::Listener listener{[&](const QString &) {
                                                  if (!lost)
                                                      lost = killPostgresSession(tdb.db(), tdb.target());
                                              },
                                              {}};
        const PaidDownload::Result result = PaidDownload::run(tdb.db(), Session::current().gOnlineConn, listener);
        QVERIFY(lost);
        QCOMPARE(result.outcome, PaidDownload::Result::Outcome::Failed);
        QVERIFY(!service.errors.isEmpty());
    }

    void downloadWindowClosesItsRunWithAKey()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();
        QVERIFY(onlineExec(QStringLiteral("INSERT INTO dcstud (fregno) VALUES ('R1')")));
        QVERIFY(onlineExec(QStringLiteral("INSERT INTO dctran (FAPPNO, FREGNO, FPAYSTATUS) VALUES "
                                          "('A1', 'R1', 'success')")));
        WindowBench bench;
        QVERIFY(bench.start());
        QPointer<IMPORTAPPONLINE> window = bench.open(new IMPORTAPPONLINE);
        // On opening, only the exit command is enabled.
        QCOMPARE(bench.host->enabledCommands(), QStringList{"exit"});
        // The message service is removed so a real QMessageBox appears. answer polls every 10 ms
        // for the active modal box, records its text and presses Return, and the service is put
        // back after the click returns.
        MessageService::install(nullptr);
        QString closing;
        std::function<void()> answer = [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                closing = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QTimer::singleShot(10, this, answer);
            }
        };
        QTimer::singleShot(10, this, answer);
        QTest::mouseClick(window->cmd(1), Qt::LeftButton);
        MessageService::install(bench.dialogs.get());
        QVERIFY2(closing.startsWith(QLatin1String("Completed Successfully\rApplications copied: 1")),
                 qPrintable(closing));
        // After the single application, the progress bar sits at 100 and the status panel names
        // its regno.
        QCOMPARE(window->PB()->value(), 100);
        QCOMPARE(window->statusPanel(1), QStringLiteral("Downloading Details ...R1"));
        QVERIFY(bench.finish());
    }

    // With the upload ticked the window names the upload file as its work file,
    // and deletes it when it closes.
    void folderWindowUploadsAndDeletesItsFile()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();
        // The installed upload factory is cleared with setUploadFactory({}) before the bench
        // finishes, so later cases start without it.
        installOnlineUpload();
        WindowBench bench;
        QVERIFY(bench.start());
        QPointer<IMPORTDATADIR> window = bench.open(new IMPORTDATADIR);
        // chk(0) shows chk(1) when ticked. Unticking it hides chk(1) and clears its tick, and the
        // last click leaves the upload ticked with chk(1) off.
        QVERIFY(window->chk(0)->isEnabled());
        window->chk(0)->click();
        QVERIFY(window->chk(1)->isVisible());
        window->chk(1)->click();
        window->chk(0)->click();
        QVERIFY(!window->chk(1)->isVisible());
        QVERIFY(!window->chk(1)->isChecked());
        window->chk(0)->click();

        saveStudents("eSTU.cnv", {{.fregno = "U5001"}});
        window->setFolder(m_home->file(QStringLiteral("in")));
        // cmd(1) runs the folder import. Its closing message is expected to reach the bench's
        // dialogs.
        window->cmd(1)->click();
        QVERIFY2(bench.dialogs->lastText().startsWith(QLatin1String("Imported data Successfully")),
                 qPrintable(bench.dialogs->lastText()));
        const QString file = m_home->file(OnlineStudentUpload::relativePath());
        QCOMPARE(window->workFile(), file);
        QVERIFY(QFile::exists(file));
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud")), QStringList{"U5001"});
        // Exit closes the window. QTRY_VERIFY waits for its deletion, after which the upload file
        // must be gone.
        bench.host->DoCommand(QStringLiteral("exit"));
        QTRY_VERIFY(window.isNull());
        QVERIFY(!QFile::exists(file));
        IMPORTDATADIR::setUploadFactory({});
        QVERIFY(bench.finish());
    }

    // The online settings lie in the shared folder: with the share gone, a run with the upload
    // ticked refuses before its first file, and one without it imports as before.
    void sharedFolderGoneRefusesTheUploadRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("upload");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s upload ticked", b.data()) << backend << true;
            QTest::addRow("%s no upload", b.data()) << backend << false;
        }
    }
    void sharedFolderGoneRefusesTheUploadRun()
    {
        QFETCH(QString, backend);
        QFETCH(bool, upload);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();
        TestShare share;
        // The share holds online.ini, and the shared root is pointed at it, so the online settings
        // are read from there.
        QVERIFY(share.write(QStringLiteral("config/online.ini"), "[001]\nDATABASE=" + m_database.toLatin1() + "\n"));
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        saveStudents("bSTU.cnv", {{.fregno = "U8001"}, {.fregno = "U8002"}});
        // A college file sits beside the student file, so the refused run can show that neither
        // file was imported.
        QVERIFY(colleges({{"C01", "COLLEGE ONE", "TOWN"}}).save(m_home->file(QStringLiteral("in/aCOL.cnv"))));
        installOnlineUpload();
        WindowBench bench;
        QVERIFY(bench.start());
        QPointer<IMPORTDATADIR> window = bench.open(new IMPORTDATADIR);
        window->chk(0)->setChecked(upload);
        // The share is unmounted after the window opens and before the run starts.
        QVERIFY(share.unmount());
        window->setFolder(m_home->file(QStringLiteral("in")));
        window->cmd(1)->click();
        IMPORTDATADIR::setUploadFactory({});

        // With the upload ticked, the only dialog is the share's missing text, and no college or
        // convo row is added. Without it, both files import as usual.
        if (upload) {
            QCOMPARE(bench.dialogs->texts(), QStringList{share.missing()});
            QCOMPARE(count(tdb.db(), "college"), 0);
            QCOMPARE(count(tdb.db(), "convo"), 0);
        } else {
            QVERIFY2(bench.dialogs->lastText().startsWith(QLatin1String("Imported data Successfully")),
                     qPrintable(bench.dialogs->lastText()));
            QCOMPARE(count(tdb.db(), "college"), 1);
            QCOMPARE(count(tdb.db(), "convo"), 2);
        }
        // In both cases dcstud stays empty and the share's mount point is left empty.
        QCOMPARE(onlineRows(QStringLiteral("SELECT fregno FROM dcstud")), QStringList());
        QVERIFY(share.mountPointEmpty());
        QVERIFY(bench.finish());
    }
};

QTEST_MAIN(tst_OnlineTransfer)
#include "tst_OnlineTransfer.moc"
