// Folder-imports a student file of 100,000 records (or DQX_BENCH_SIZE) into a fresh database that
// already holds half of its candidates, uncertified, in the signed-in convocation (half added, half
// corrected), and prints how long the import took. SQLite by default; "postgres" as argument
// uses the server named by DQX_TEST_PG (host:port, DQX_TEST_PG_USER, DQX_TEST_PG_PASSWORD).
#include "BenchSize.h"
#include "core/startup/SchemaUpdater.h"
#include "import/data/FolderImport.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/files/DataFolder.h"
#include "support/DbfWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Register number of candidate i is "U" followed by i padded to eight digits, so i = 7 gives
// "U00000007". The database rows and the file records both use it, so their keys match.
QByteArray regNo(int i)
{
    return QByteArray("U") + QByteArray::number(i).rightJustified(8, '0');
}

// College code that cycles through 300 values, so i = 301 gives "C001". fillDatabase passes the
// same index that writeFile uses for that register, so a candidate already present keeps its
// college.
QByteArray college(int i)
{
    return QByteArray("C") + QByteArray::number(i % 300).rightJustified(3, '0');
}

// Inserts presentCandidates rows for the even indexes 0, 2, 4 and so on, each with the name 'OLD
// NAME' and convocation '024', all in one transaction. With 100,000 file records that is 50,000
// rows, U00000000 to U00099998, so the file's odd registers are new. A failed insert returns false
// before the commit.
bool fillDatabase(const QSqlDatabase &db, int presentCandidates)
{
    Transaction transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO convo (fregno, fname, fdegree, fcollcode, fconvocode, fclasscode) "
                                  "VALUES (?, 'OLD NAME', 'BA', ?, '024', 'SC')"));
    for (int i = 0; i < presentCandidates; ++i) {
        insert.bindValue(0, QString::fromLatin1(regNo(i * 2)));
        insert.bindValue(1, QString::fromLatin1(college(i * 2)));
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

// Writes fileRecords student records, one per index, to a DBF file at path. Odd indexes get sex
// "M" and even ones "F". Returns what the writer's save reports.
bool writeFile(const QString &path, int fileRecords)
{
    DbfWriter writer(DbfWriter::studentFields());
    for (int i = 0; i < fileRecords; ++i)
        writer.record({regNo(i), "CANDIDATE " + QByteArray::number(i), "BA", "", college(i), "FC", "I", "APRIL 2023",
                       "APRIL 2023", "2023", "2023", "R", i % 2 ? "M" : "F", "GM", "", "", "600", "420"});
    return writer.save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool postgres = argc > 1 && qstrcmp(argv[1], "postgres") == 0;
    const int fileRecords = benchSize(argc, argv, 100000);
    QTemporaryDir dir;
    DataFolder::setRoot(dir.path());
    DbTarget target;
    if (postgres) {
        const QString server = qEnvironmentVariable("DQX_TEST_PG");
        target.kind = DbTarget::Kind::Postgres;
        target.host = server.section(QLatin1Char(':'), 0, 0);
        // A DQX_TEST_PG value without a colon leaves the port section empty, so toInt gives 0.
        target.port = server.section(QLatin1Char(':'), 1, 1).toInt();
        target.user = qEnvironmentVariable("DQX_TEST_PG_USER");
        target.password = qEnvironmentVariable("DQX_TEST_PG_PASSWORD");
        // The process id in the name keeps runs that overlap from sharing a database.
        target.database = QStringLiteral("bench_college_import_%1").arg(QCoreApplication::applicationPid());
        if (!createPostgresDatabase(target)) {
            std::fprintf(stderr, "could not create the database\n");
            return 1;
        }
    } else {
        target.sqliteFile = dir.filePath(QStringLiteral("CONVO.sqlite"));
    }
    int status = 0;
    {
        OpenResult opened = openConnection(target, QStringLiteral("bench"));
        QSqlError error;
        const QString folder = dir.filePath(QStringLiteral("in"));
        // The chain short-circuits, so each step runs only if every step before it succeeded:
        // open, schema, present rows, input folder, file.
        if (!opened.ok() || !SchemaUpdater::createFullSchema(opened.db, &error)
            || !fillDatabase(opened.db, fileRecords / 2) || !QDir().mkpath(folder)
            || !writeFile(folder + QStringLiteral("/ALLSTU.cnv"), fileRecords)) {
            std::fprintf(stderr, "could not build the data\n");
            status = 1;
        } else {
            CollegeFileImport::Options options;
            options.unitCode = QStringLiteral("001");
            // Matches the fconvocode '024' that fillDatabase gave the present rows.
            options.convoCode = QStringLiteral("024");
            options.userName = QStringLiteral("BENCH");
            QElapsedTimer timer;
            // Only FolderImport::run is timed; building the data is not.
            timer.start();
            const FolderImport::Result result = FolderImport::run(opened.db, folder, options);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            if (!result.completed) {
                std::fprintf(stderr, "the import failed: %s\n", qPrintable(result.error));
                status = 1;
            } else {
                std::printf("%d added, %d corrected, %d skipped\n", result.added, result.corrected,
                            int(result.skipped.size()));
                std::printf("college_import: %.2f s\n", seconds);
            }
        }
    }
    closeConnection(QStringLiteral("bench"));
    // Dropped only after the connection is closed above, because PostgreSQL will not drop a
    // database that still has open connections.
    if (postgres)
        dropPostgresDatabase(target);
    return status;
}
