/*
 * Tests how CnvFile names and reads .cnv dBASE files. folderKind and fileKind are checked on names
 * alone. The other tests write a file under a TestDataFolder with DbfWriter, ask
 * CnvFile::requiredFields which fields a run needs for the given CnvReadOptions, and open the file
 * with that list. They then check missingFields, errorString, rowCount and the values read back. A
 * file that lacks a required field, or that holds a damaged value, fails to open.
 */
#include "import/data/CnvFile.h"
#include "platform/dbase/DbfWorkingCopy.h"
#include "support/DbfWriter.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QTest>

// Lets the data rows carry an optional kind, where an empty one means the file gets no kind.
Q_DECLARE_METATYPE(std::optional<DbfKind>)

using Run = CnvReadOptions::Run;

namespace {
// A student file in another field order than usual, with upper-case names and a field the runs
// ignore, leaving out the named fields.
DbfWriter studentFile(const QStringList &without = {})
{
    QList<DbfWriter::Field> fields;
    QList<DbfWriter::Field> all = DbfWriter::studentFields();
    // After reversing, FCLSEC comes first and FREGNO sits at index 17 of 19, so the reader must
    // find fields by name, not by position.
    std::reverse(all.begin(), all.end());
    all.append({"FREMARKS", 'C', 20});
    for (const DbfWriter::Field &f : all) {
        // Names are compared in lower case, the way the callers spell them in without.
        if (!without.contains(QString::fromLatin1(f.name).toLower()))
            fields.append(f);
    }
    return DbfWriter(fields);
}
} // namespace

class tst_CnvFile : public QObject
{
    Q_OBJECT

private slots:
    void folderKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onlineOnly");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<std::optional<DbfKind>>("kind");
        const std::optional<DbfKind> none;
        QTest::newRow("college") << "A01COL.cnv" << false << true << std::optional(DbfKind::Colleges);
        QTest::newRow("degree") << "A01DEG.cnv" << false << true << std::optional(DbfKind::Degrees);
        QTest::newRow("student lower case") << "a01stu.cnv" << false << true << std::optional(DbfKind::Students);
        // STUDENTS.cnv is not even listed, while a short name such as OL.cnv is listed but gets no
        // kind.
        QTest::newRow("STUDENTS is passed over") << "STUDENTS.cnv" << false << false << none;
        QTest::newRow("short name listed, nothing read") << "OL.cnv" << false << true << none;
        // In an online-only run, a degree file is still listed but gets no kind; a student file
        // keeps its kind.
        QTest::newRow("online only skips degrees") << "A01DEG.cnv" << true << true << none;
        QTest::newRow("online only reads students") << "A01STU.cnv" << true << true << std::optional(DbfKind::Students);
    }

    void folderKind()
    {
        QFETCH(QString, name);
        QFETCH(bool, onlineOnly);
        QFETCH(bool, listed);
        QFETCH(std::optional<DbfKind>, kind);
        const CnvFolderKind got = CnvFile::folderKind(name, onlineOnly);
        QCOMPARE(got.listed, listed);
        QCOMPARE(got.kind, kind);
    }

    void fileKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<DbfKind>>("kind");
        QTest::newRow("STUDENTS") << "/in/STUDENTS.cnv" << std::optional(DbfKind::Students);
        QTest::newRow("Stu01") << "/in/Stu01.cnv" << std::optional(DbfKind::Students);
        QTest::newRow("Degrees") << "/in/Degrees.cnv" << std::optional(DbfKind::Degrees);
        // A name holding both COL and STU reads as a student file.
        QTest::newRow("STU before COL") << "/in/COLSTU.cnv" << std::optional(DbfKind::Students);
        // Only the file name counts: COLLEGE in the folder path gives no kind.
        QTest::newRow("folder name does not count") << "/COLLEGE/DATA.cnv" << std::optional<DbfKind>();
    }

    void fileKind()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<DbfKind>, kind);
        QCOMPARE(CnvFile::fileKind(path), kind);
    }

    // Which file imports in which run: the fields each run reads are checked before the first row.
    void requiredFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QString>("without");
        QTest::addColumn<QStringList>("missing");
        // Kinds and runs travel through the data table as ints and are cast back in
        // requiredFields.
        const int students = int(DbfKind::Students);
        const int folder = int(Run::Folder);
        const int single = int(Run::SingleFile);
        QTest::newRow("whole file") << students << folder << "001" << true << "" << QStringList();
        // fclasssht is required for unit 003 only, so leaving it out in unit 001 still opens.
        QTest::newRow("no fclasssht elsewhere") << students << folder << "001" << false << "fclasssht" << QStringList();
        QTest::newRow("no fclasssht in 003") << students << folder << "003" << false << "fclasssht"
                                             << QStringList{"fclasssht"};
        // Likewise, fmotname is required for unit 027 only.
        QTest::newRow("no fmotname elsewhere") << students << folder << "008" << false << "fmotname" << QStringList();
        QTest::newRow("no fmotname in 027") << students << folder << "027" << false << "fmotname"
                                            << QStringList{"fmotname"};
        // fcexam is required only when the run uploads.
        QTest::newRow("no fcexam without upload") << students << folder << "001" << false << "fcexam" << QStringList();
        QTest::newRow("no fcexam with upload") << students << folder << "001" << true << "fcexam"
                                               << QStringList{"fcexam"};
        // In a single-file run for unit 003, fclassdesc is required.
        QTest::newRow("no fclassdesc single file") << students << single << "003" << false << "fclassdesc"
                                                   << QStringList{"fclassdesc"};
        // fcollcode, which the row names as the sort field, is required in a single-file run as
        // well.
        QTest::newRow("no sort field") << students << single << "001" << false << "fcollcode"
                                       << QStringList{"fcollcode"};
    }

    void requiredFields()
    {
        QFETCH(int, kind);
        QFETCH(int, run);
        QFETCH(QString, unit);
        QFETCH(bool, upload);
        QFETCH(QString, without);
        QFETCH(QStringList, missing);
        TestDataFolder home;
        // Leaves the one named field out of the file; the "whole file" row names none.
        DbfWriter writer = studentFile({without});
        // A single record with "1" in every value gives the file a row, so a failed open must also
        // drop it.
        writer.record(QList<QByteArray>(19, "1"));
        QVERIFY(writer.save(home.file(QStringLiteral("in/A01STU.cnv"))));
        CnvReadOptions options;
        options.run = Run(run);
        options.unitCode = unit;
        options.upload = upload;
        CnvFile file;
        const bool opened = file.open(home.file(QStringLiteral("in/A01STU.cnv")), DbfKind(kind),
                                      CnvFile::requiredFields(DbfKind(kind), options));
        QCOMPARE(file.missingFields(), missing);
        // Opening succeeds exactly when nothing is missing.
        QCOMPARE(opened, missing.isEmpty());
        if (!opened) {
            QCOMPARE(file.errorString(), QStringLiteral("Some field is missing from cnv file"));
            // A file refused for a missing field exposes no rows.
            QCOMPARE(file.rowCount(), 0);
        }
    }

    void collegeFileWithoutTown()
    {
        TestDataFolder home;
        // The fields come in an unusual order and there is no FTOWN.
        DbfWriter writer({{"FCOLLNAME", 'C', 30}, {"FCOLLCODE", 'C', 4}});
        // C02 is written before C01.
        writer.record({"Second", "C02"}).record({"First", "C01"});
        QVERIFY(writer.save(home.file(QStringLiteral("in/A01COL.cnv"))));
        const QString path = home.file(QStringLiteral("in/A01COL.cnv"));
        CnvFile file;
        CnvReadOptions options;
        // Default options mean a folder run, which requires ftown.
        QVERIFY(!file.open(path, DbfKind::Colleges, CnvFile::requiredFields(DbfKind::Colleges, options)));
        QCOMPARE(file.missingFields(), QStringList{"ftown"});
        // The same file opens in a single-file run, which does not ask for the town.
        options.run = Run::SingleFile;
        QVERIFY(file.open(path, DbfKind::Colleges, CnvFile::requiredFields(DbfKind::Colleges, options)));
        QCOMPARE(file.rowCount(), 2);
        // "First" comes back as row 0 even though it was recorded second, because the rows are
        // ordered by college code.
        QCOMPARE(file.value(0, QStringLiteral("FCOLLNAME")), QStringLiteral("First"));
    }

    void readsStudentRowsInOrder()
    {
        TestDataFolder home;
        DbfWriter writer = studentFile();
        // Reversed field order: FREMARKS is last, FCLSEC first.
        auto row = [](QByteArray regno, QByteArray name, QByteArray coll, QByteArray marks) {
            QList<QByteArray> values(19);
            values[17] = regno;  // FREGNO
            values[16] = name;   // FNAME
            values[13] = coll;   // FCOLLCODE
            values[1] = marks;   // FCLMAX
            values[0] = "512.5"; // FCLSEC
            return values;
        };
        // The second record is written with true as the second argument and does not come back, so
        // three of the four records are read.
        writer.record(row("R2", "  B'Name", "C01", "600.00"))
            .record(row("R1", "Gone", "C01", "1"), true)
            .record(row("R0", "", "C02", ""))
            .record(row("R1", "A Name", "C01", "600"));
        QVERIFY(writer.save(home.file(QStringLiteral("in/A01STU.cnv"))));
        CnvReadOptions options;
        // Uploading brings the marks fields FCLMAX and FCLSEC into the required list, so they are
        // read.
        options.upload = true;
        CnvFile file;
        QVERIFY2(file.open(home.file(QStringLiteral("in/A01STU.cnv")), DbfKind::Students,
                           CnvFile::requiredFields(DbfKind::Students, options)),
                 qPrintable(file.errorString()));
        QCOMPARE(file.rowCount(), 3);
        const int regno = file.column(QStringLiteral("fregno"));
        QStringList got;
        for (int r = 0; r < file.rowCount(); ++r) {
            got << file.value(r, regno) + QLatin1Char('/') + file.value(r, QStringLiteral("fname")) + QLatin1Char('/')
                       + file.value(r, QStringLiteral("fclmax")) + QLatin1Char('/')
                       + file.value(r, QStringLiteral("fclsec"));
        }
        // Worked through: R1 and R2 (college C01) come before R0 (C02). "600.00" reads as 600,
        // empty marks stay empty, and the leading spaces of "  B'Name" are kept.
        QCOMPARE(got, QStringList({"R1/A Name/600/512.5", "R2/  B'Name/600/512.5", "R0///512.5"}));
        // After the open, the test expects a convo.dbf under DBFS in the home folder.
        QVERIFY(QFile::exists(home.file(QStringLiteral("DBFS/convo.dbf"))));
    }

    // A value dBASE damaged fails the file, naming the file, record, field and value.
    void damagedValueFailsTheFile_data()
    {
        QTest::addColumn<QByteArray>("marks");
        QTest::addColumn<QByteArray>("born");
        QTest::addColumn<QString>("error");
        // The asterisks stand for a number too big for its field.
        QTest::newRow("number overflow") << QByteArray("******") << QByteArray("20040229") << "field FCLMAX: \"******\"";
        QTest::newRow("impossible date") << QByteArray("600") << QByteArray("20231341") << "field FDOB: \"20231341\"";
        // The message quotes the date without its trailing blanks.
        QTest::newRow("half-blank date") << QByteArray("600") << QByteArray("2023    ") << "field FDOB: \"2023\"";
        // An all-blank date is sound, so the file opens and no error is expected.
        QTest::newRow("sound values") << QByteArray("600") << QByteArray("        ") << "";
    }
    void damagedValueFailsTheFile()
    {
        QFETCH(QByteArray, marks);
        QFETCH(QByteArray, born);
        QFETCH(QString, error);
        TestDataFolder home;
        QList<DbfWriter::Field> fields = DbfWriter::studentFields();
        fields.append({"FDOB", 'D', 8});
        DbfWriter writer(fields);
        const auto row = [&](const QByteArray &regno, const QByteArray &m, const QByteArray &b) {
            // Indexes follow studentFields: 0 is FREGNO, 16 is FCLMAX, and 18 is the FDOB field
            // appended after the 18 student fields.
            QList<QByteArray> values(fields.size());
            values[0] = regno;
            values[16] = m; // FCLMAX
            values[18] = b;
            return values;
        };
        // The first record is sound, so the damage always falls in record 2, as the message says.
        writer.record(row("R1", "600", "20040101")).record(row("R2", marks, born));
        QVERIFY(writer.save(home.file(QStringLiteral("in/A01STU.cnv"))));
        CnvReadOptions options;
        options.upload = true; // reads the marks
        QStringList read = CnvFile::requiredFields(DbfKind::Students, options);
        // fdob is not among the required fields; adding it makes the date get read and checked.
        read << QStringLiteral("fdob");
        CnvFile file;
        const bool opened = file.open(home.file(QStringLiteral("in/A01STU.cnv")), DbfKind::Students, read);
        QCOMPARE(opened, error.isEmpty());
        if (!opened)
            QCOMPARE(file.errorString(), QStringLiteral("The file A01STU.cnv has a damaged value in record 2, ") + error);
    }
};

QTEST_GUILESS_MAIN(tst_CnvFile)
#include "tst_CnvFile.moc"
