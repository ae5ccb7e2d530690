/*
 * Tests the depository export against a test database on each backend. Each data-driven test
 * builds a World that holds the database, the candidate rows and a data folder. It runs
 * DepositoryExport::cdsl or nsdl with a fixed context, then reads the written workbook back
 * through XlsxReader to compare cells, types, styles and page set-up. openWorld fetches the
 * "backend" column, so only tests whose data has that column may call it, and cleanup drops the
 * World after each test. The CDSL cases depend on certificate PDFs written into the folder, and
 * the NSDL cases on the tables createResultsTables adds.
 */
#include "certificates/printing/DepositoryPdf.h"
#include "depository/DepositoryExport.h"
#include "depository/DepositoryStore.h"
#include "platform/db/Sql.h"
#include "platform/workbook/WorkbookFiles.h"
#include "support/CandidateRows.h"
#include "support/LibreOfficeCsv.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The examination-results application's tables, which share the database.
bool createResultsTables(const QSqlDatabase &db)
{
    // The results columns go onto the existing degree table first. Then the student, reason and
    // ten result tables are created. The statements run in list order, and the first one that
    // fails ends the loop with false.
    QStringList statements;
    for (const char *column : {"fmaxtype VARCHAR(10)", "fexamno VARCHAR(5)", "fyear VARCHAR(4)",
                               "fexamtype VARCHAR(1)", "fexamdate VARCHAR(50)", "fexamname VARCHAR(100)"})
        statements << QStringLiteral("alter table degree add ") + QLatin1String(column);
    statements << QStringLiteral("create table student (fdegree VARCHAR(5), fregno VARCHAR(10), fname VARCHAR(100),"
                                 " fdob VARCHAR(10), fmobile VARCHAR(15), femail VARCHAR(50), fnational VARCHAR(20),"
                                 " freligion VARCHAR(20), fsex VARCHAR(1), fgroup VARCHAR(10))")
               << QStringLiteral("create table reason (freasoncd VARCHAR(4), fdescpn VARCHAR(100))");
    // Builds resultA through resultJ, all with the same columns; addResults spreads its rows over
    // tables A, B, C and J, so the export has to look beyond the first table.
    for (char letter = 'A'; letter <= 'J'; ++letter)
        statements << QStringLiteral("create table result%1 (fdegree VARCHAR(5), fexamno VARCHAR(5), fyear VARCHAR(4),"
                                     " fexamtype VARCHAR(1), fregno VARCHAR(10), fcollcode VARCHAR(4),"
                                     " factive VARCHAR(1), fresult VARCHAR(1), fclass VARCHAR(4), fpercent NUMERIC,"
                                     " fcgpa NUMERIC, feligible VARCHAR(1))")
                          .arg(QLatin1Char(letter));
    for (const QString &sql : statements)
        if (!Sql::execute(db, sql))
            return false;
    return true;
}

// Lists the plain files in the workbook folder. The tests use it to prove that a run wrote no
// workbook, or exactly one.
QStringList workbookFiles()
{
    return QDir(WorkbookFiles::folder()).entryList(QDir::Files);
}

} // namespace

// The depository export's reads and its two workbooks, read back from the written files.
class tst_DepositoryExport : public QObject
{
    Q_OBJECT

    struct World
    {
        // tdb is declared before rows, so it is constructed first and rows receives a built
        // database; reordering these members would hand rows a database that does not exist yet.
        explicit World(const QString &backend) : tdb(backend), rows(tdb.db()) {}
        TestDatabase tdb;
        CandidateRows rows;
        TestDataFolder folder;

        // Prints the database error as a warning before returning false, so the caller's QVERIFY
        // failure comes with its cause.
        bool execute(const QString &sql, const QVariantList &values = {})
        {
            QSqlError error;
            const bool ok = Sql::execute(tdb.db(), sql, values, &error);
            if (!ok)
                qWarning("%s", qPrintable(Sql::errorMessage(error)));
            return ok;
        }
        // A printed certificate of the convocation, with its PDF file when asked.
        bool addPrinted(const QString &fregno, bool pdf, const QString &unit = QStringLiteral("003"))
        {
            // The certificate number is "A" followed by the register number, for example "AU1" for
            // U1.
            CandidateRow row;
            row.fregno = fregno;
            row.fcertno = QStringLiteral("A") + fregno;
            // The convo update gives the new row exam type R, exam date MARCH 2023 and fdate
            // 2024-02-10. These are the type, year and date that the PDF name below and the
            // expected sheet cells rely on.
            if (!rows.add(row)
                || !execute(QStringLiteral("update convo set fexamtype = 'R', fexamdate = 'MARCH 2023', fdate = ?"
                                           " where fregno = ?"),
                            {QDate(2024, 2, 10), fregno}))
                return false;
            if (pdf)
                folder.write(QStringLiteral("CSV/DCPDF/DC_%1_%2_F_2023_R.pdf").arg(unit, fregno));
            return true;
        }
        DepositoryExport::Context context(const QString &unit = QStringLiteral("003")) const
        {
            // The fixed run time 2024-03-01 10:00 makes the workbook names predictable, such as
            // "NAD CDSL 2024-03-01 10-00-00.xlsx".
            return {tdb.db(), QStringLiteral("C24"), unit, folder.path(), QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
        }
        static DepositoryStore::Range all()
        {
            // A range wide enough to take every candidate these tests add;
            // nothingSelectedWritesNoFile swaps its first two bounds to select none.
            return {QStringLiteral(" 0000 "), QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")};
        }
        // Results of three candidates over three tables, pictures of two.
        bool addResults()
        {
            if (!createResultsTables(tdb.db()))
                return false;
            // R1 has both a .jpg and a .bmp, and nsdlWorkbook expects "R1.jpg". R2 has only an
            // upper-case R2.BMP and is expected as "R2.bmp". R3's picture sits in Photos, so its
            // cell stays empty.
            folder.write(QStringLiteral("R1.jpg"));
            folder.write(QStringLiteral("R1.bmp"));
            folder.write(QStringLiteral("R2.BMP"));
            folder.write(QStringLiteral("Photos/R3.jpg")); // not where the sheet looks
            // The exam number 1, year 2023, type R, active T and eligible T are fixed. The seven
            // placeholders are degree, register number, college, result, class, percent and CGPA,
            // in that order.
            const QString result = QStringLiteral("insert into result%1 (fdegree, fexamno, fyear, fexamtype, fregno,"
                                                  " fcollcode, factive, fresult, fclass, fpercent, fcgpa, feligible)"
                                                  " values (?, '1', '2023', 'R', ?, ?, 'T', ?, ?, ?, ?, 'T')");
            // Every degree gets the same exam, but only BSC gets fcredit 'T', and the Program
            // sheet expects CGPA for BSC and Marks for MSC. C002 loses its town, so its Data row
            // shows the college name alone. R4, whose result is 'W', is expected to be absent from
            // the Data sheet.
            return execute(QStringLiteral("update degree set fexamno = '1', fyear = '2023', fexamtype = 'R',"
                                          " fexamdate = 'MARCH 2023', fexamname = 'FINAL', fmaxtype = 'M'"))
                && execute(QStringLiteral("update degree set fcredit = 'T' where fdegree = 'BSC'"))
                && execute(QStringLiteral("update college set ftown = null where fcollcode = 'C002'"))
                && execute(QStringLiteral("insert into reason (freasoncd, fdescpn) values ('FC', 'First Class')"))
                && execute(QStringLiteral("insert into student (fdegree, fregno, fname) values ('BSC', 'R1', 'ANU'),"
                                          " ('MSC', 'R2', 'RAVI'), ('BSC', 'R3', 'SHAM'), ('BSC', 'R4', 'WITHHELD')"))
                && execute(result.arg(QLatin1Char('A')),
                           {QStringLiteral("BSC"), QStringLiteral("R1"), QStringLiteral("C001"), QStringLiteral("P"),
                            QStringLiteral("FC"), QVariant(), 8.5})
                && execute(result.arg(QLatin1Char('C')),
                           {QStringLiteral("MSC"), QStringLiteral("R2"), QStringLiteral("C002"), QStringLiteral("P"),
                            QStringLiteral("0"), QVariant(), QVariant()})
                && execute(result.arg(QLatin1Char('J')),
                           {QStringLiteral("BSC"), QStringLiteral("R3"), QStringLiteral("C001"), QStringLiteral("F"),
                            QStringLiteral("FC"), 31.5, QVariant()})
                && execute(result.arg(QLatin1Char('B')),
                           {QStringLiteral("BSC"), QStringLiteral("R4"), QStringLiteral("C001"), QStringLiteral("W"),
                            QStringLiteral("FC"), 50, QVariant()});
        }
    };

    // Holding the World here lets cleanup destroy the database and folder even when a QVERIFY
    // returns early from a test.
    std::unique_ptr<World> m_world;

    // On failure it records the failure itself and returns null, so callers just return. The
    // fnadid set here is the NAD000123 that the HEAD sheet is expected to show.
    World *openWorld()
    {
        QFETCH(QString, backend);
        m_world = std::make_unique<World>(backend);
        if (!m_world->tdb.isOpen()) {
            QTest::qFail(m_world->tdb.errorText().constData(), __FILE__, __LINE__);
            return nullptr;
        }
        if (!m_world->rows.addMasters()
            || !m_world->execute(QStringLiteral("update control set fnadid = 'NAD000123'"))) {
            QTest::qFail("masters", __FILE__, __LINE__);
            return nullptr;
        }
        return m_world.get();
    }

    // When the run wrote no workbook, it prints the export's message and returns false; otherwise
    // it opens the written file.
    static bool read(XlsxReader &reader, const DepositoryExport::Result &result)
    {
        if (result.outcome != DepositoryExport::Result::Outcome::Written) {
            qWarning("%s", qPrintable(result.message));
            return false;
        }
        return reader.open(result.path);
    }

private slots:
    // Resetting the World after each test frees its database and folder before the next test
    // builds fresh ones.
    void cleanup() { m_world.reset(); }

    // Each backend runs with unit 003 and unit 001. bi, bl and br are the expected texts of
    // columns 61, 64 and 70 of the first data row. For 003, column 61 reads "Pass", 64 holds the
    // class description, and the PDF name carries "_signed". For 001, the class goes into 61, 64
    // is empty, and the plain PDF name is used.
    void awardRowOfACertificate_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("bi");
        QTest::addColumn<QString>("bl");
        QTest::addColumn<QString>("br");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" 003")))
                << backend << "003" << "Pass" << "FIRST CLASS" << "DC_003_U1234_F_2023_R_signed.pdf";
            QTest::newRow(qPrintable(backend + QStringLiteral(" 001")))
                << backend << "001" << "FIRST CLASS" << "" << "DC_001_U1234_F_2023_R.pdf";
        }
    }
    void awardRowOfACertificate()
    {
        QFETCH(QString, unit);
        QFETCH(QString, bi);
        QFETCH(QString, bl);
        QFETCH(QString, br);
        World *w = openWorld();
        if (!w)
            return;
        // The course code C-9 is expected in column 6, and 'FIRST CLASS' is the text expected in
        // bi or bl.
        QVERIFY(w->execute(QStringLiteral("update degree set fcredit = 'T', fcoursecode = 'C-9' where fdegree = 'BSC'")));
        QVERIFY(w->execute(QStringLiteral("update class set fclassdesc = 'FIRST CLASS'")));
        QVERIFY(w->addPrinted(QStringLiteral("U1234"), true, unit));

        const DepositoryExport::Result result = DepositoryExport::cdsl(w->context(unit), World::all());
        XlsxReader book;
        QVERIFY(read(book, result));
        // An empty message means no candidate was left out.
        QVERIFY(result.message.isEmpty());
        QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("NAD CDSL 2024-03-01 10-00-00.xlsx"));
        // There are three sheets, and the active one is index 2, the TAIL sheet.
        QCOMPARE(book.sheetNames(), QStringList({"HEAD", "SHEET_01", "TAIL"}));
        QCOMPARE(book.activeSheet(), 2);
        const XlsxSheet *head = book.sheet(QStringLiteral("HEAD"));
        // HEAD row 2 holds the NAD id set by openWorld, and its first cell is written as text.
        QCOMPARE(head->text(2, 2), QStringLiteral("NAD000123"));
        QCOMPARE(head->type(2, 1), XlsxCell::Type::Text);
        const XlsxSheet *s = book.sheet(QStringLiteral("SHEET_01"));
        // The data sheet spans 84 columns, its last header is "thesis", and its header row is
        // bold.
        QCOMPARE(s->lastColumn(), 84);
        QCOMPARE(s->text(1, 84), QStringLiteral("thesis"));
        QVERIFY(s->cell(1, 1).style.bold);
        // These are column-and-text pairs for data row 2. The year 2023 and "MAR" come from the
        // exam date MARCH 2023. The register number fills columns 24 and 26. Column 71 holds the
        // convocation fdate with a time part.
        const QList<std::pair<int, QString>> expected{
            {1, "2023"}, {3, "MAR"}, {6, "C-9"}, {20, "I"}, {21, "O"}, {24, "U1234"}, {26, "U1234"},
            {23, "Reg. No."}, {31, "X"}, {37, "X"}, {61, bi}, {64, bl}, {65, ""}, {70, br},
            {71, "2024-02-10 00:00:00"}};
        for (const auto &[column, text] : expected)
            QCOMPARE(s->text(2, column), text);
        // Column 22 is the record number. It is written as a number and starts at 1.
        QCOMPARE(s->type(2, 22), XlsxCell::Type::Number);
        QCOMPARE(s->text(2, 22), QStringLiteral("1"));
        QCOMPARE(s->type(2, 1), XlsxCell::Type::Text);
        QCOMPARE(s->type(2, 71), XlsxCell::Type::Text);
        // The "@" number format keeps the date in column 71 as a text string rather than letting a
        // spreadsheet turn it into a date value.
        QCOMPARE(s->cell(2, 71).style.numberFormat, QStringLiteral("@"));
        QCOMPARE(s->pageSetup.value(QStringLiteral("orientation")), QStringLiteral("landscape"));
        QCOMPARE(s->pageSetup.value(QStringLiteral("paperSize")), QStringLiteral("9"));
        QCOMPARE(s->pageMargins.value(QStringLiteral("left")).toDouble(), 0.25);
        QCOMPARE(s->pageMargins.value(QStringLiteral("top")).toDouble(), 0.5);
        QCOMPARE(s->header, QStringLiteral("&L&D"));
        QCOMPARE(s->footer, QStringLiteral("&C&P"));
        QVERIFY(s->printTitles.endsWith(QStringLiteral("$1:$1")));
        QVERIFY(book.sheet(QStringLiteral("HEAD"))->pageSetup.value(QStringLiteral("orientation")) != "landscape");
    }

    // Rows and record numbers run on without gaps past a candidate without a PDF, who is listed.
    void leavesOutCandidatesWithoutPdf_data() { TestDatabase::addBackendColumn(); }
    // Expects rows U1 and U3, with U3 numbered 2, so the record numbers skip nobody. U2 (no PDF)
    // and U5 (an unusable exam type) are reported in skipped and in the message.
    void leavesOutCandidatesWithoutPdf()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->addPrinted(QStringLiteral("U1"), true));
        QVERIFY(w->addPrinted(QStringLiteral("U2"), false));
        QVERIFY(w->addPrinted(QStringLiteral("U3"), true));
        // U4 is added without addPrinted, so it has no certificate number and no convocation
        // update; it is expected neither in the sheet nor among the skipped.
        CandidateRow unprinted;
        unprinted.fregno = QStringLiteral("U4");
        QVERIFY(w->rows.add(unprinted));
        // An exam type no file can be named by: the reason names it, not the register number.
        QVERIFY(w->addPrinted(QStringLiteral("U5"), false));
        // An exam type of '.' would put a dot right before ".pdf", so no file name can be built
        // for U5.
        QVERIFY(w->execute(QStringLiteral("update convo set fexamtype = '.' where fregno = 'U5'"), {}));

        const DepositoryExport::Result result = DepositoryExport::cdsl(w->context(), World::all());
        XlsxReader book;
        QVERIFY(read(book, result));
        const XlsxSheet *s = book.sheet(QStringLiteral("SHEET_01"));
        QCOMPARE(s->lastRow(), 3);
        QCOMPARE(s->text(2, 24), QStringLiteral("U1"));
        QCOMPARE(s->text(3, 24), QStringLiteral("U3"));
        QCOMPARE(s->text(3, 22), QStringLiteral("2"));
        const XlsxSheet *tail = book.sheet(QStringLiteral("TAIL"));
        QCOMPARE(tail->type(2, 1), XlsxCell::Type::Number);
        QCOMPARE(tail->text(2, 1), QStringLiteral("2"));
        QCOMPARE(tail->text(2, 2), QStringLiteral("1"));
        QCOMPARE(result.skipped, QStringList({QStringLiteral("U2"), QStringLiteral("U5")}));
        QVERIFY2(result.message.startsWith(QStringLiteral("2 candidate(s) left out")), qPrintable(result.message));
        QVERIFY2(result.message.contains(QStringLiteral("U2 (no certificate PDF file)")), qPrintable(result.message));
        QVERIFY2(result.message.contains(QStringLiteral("U5 (exam type cannot name a PDF file)")),
                 qPrintable(result.message));
    }

    // Each row gives a piece that cannot appear in a PDF name: a backslash or a dot as the exam
    // type, a register number with a path part, or slashes in both the year and the exam type.
    // fileName returns empty, and unnamedReason names the offending pieces.
    void unnamedReason_data()
    {
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("examType");
        QTest::addColumn<QString>("reason");
        QTest::newRow("exam type") << "U1" << "2023" << "\\" << "exam type cannot name a PDF file";
        QTest::newRow("dot before .pdf") << "U1" << "2023" << "." << "exam type cannot name a PDF file";
        QTest::newRow("register number") << "../U1" << "2023" << "R" << "register number cannot name a PDF file";
        QTest::newRow("two pieces") << "U1" << "20/23" << "/" << "year and exam type cannot name a PDF file";
    }
    void unnamedReason()
    {
        QFETCH(QString, regNo);
        QFETCH(QString, year);
        QFETCH(QString, examType);
        QFETCH(QString, reason);
        QVERIFY(DepositoryPdf::fileName(QStringLiteral("003"), regNo, year, examType).isEmpty());
        QCOMPARE(DepositoryPdf::unnamedReason(QStringLiteral("003"), regNo, year, examType), reason);
    }

    void nothingSelectedWritesNoFile_data() { TestDatabase::addBackendColumn(); }
    void nothingSelectedWritesNoFile()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->addPrinted(QStringLiteral("U1"), true));
        // The from-bound lies past the to-bound, so nobody is selected. The run must return
        // NothingSelected with its message and write no file.
        DepositoryStore::Range backwards{QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("0000"),
                                         QStringLiteral("ZZZZ")};
        const DepositoryExport::Result result = DepositoryExport::cdsl(w->context(), backwards);
        QCOMPARE(result.outcome, DepositoryExport::Result::Outcome::NothingSelected);
        QCOMPARE(result.message, QStringLiteral("No students found for the given range"));
        QVERIFY(workbookFiles().isEmpty());
    }

    // Only "Y" counts as yes, after trimming and in either case; "Yes" and an empty answer mean
    // all results.
    void passedOnlyAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("passedOnly");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("y with blanks") << " y " << true;
        QTest::newRow("yes") << "Yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void passedOnlyAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, passedOnly);
        QCOMPARE(DepositoryExport::passedOnly(answer), passedOnly);
    }

    void nsdlWorkbook_data() { TestDatabase::addBackendColumn(); }
    void nsdlWorkbook()
    {
        World *w = openWorld();
        if (!w)
            return;
        QVERIFY(w->addResults());
        // An empty answer asks for all results, not only the passed ones.
        DepositoryExport::Result result = DepositoryExport::nsdl(w->context(), QString());
        XlsxReader book;
        QVERIFY(read(book, result));
        QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("NAD NSDL 2024-03-01 10-00-00.xlsx"));
        QCOMPARE(book.sheetNames(), QStringList({"Data", "Program"}));
        QCOMPARE(book.activeSheet(), 0);

        const XlsxSheet *program = book.sheet(QStringLiteral("Program"));
        // mid(1) skips the header row. There is one row per degree, numbered from 1, with CGPA for
        // BSC (fcredit 'T') and Marks for MSC.
        QCOMPARE(program->table().mid(1), (QList<QStringList>{
            {"1", "Bachelor of Science", "BSC", "", "Full Time", "Discipline", "Department", "Faculty",
             "Course Duration in Years", "Course Duration in Months", "Annual / Semester", "CGPA", "English"},
            {"2", "Master of Science", "MSC", "", "Full Time", "Discipline", "Department", "Faculty",
             "Course Duration in Years", "Course Duration in Months", "Annual / Semester", "Marks", "English"}}));
        QCOMPARE(program->type(2, 1), XlsxCell::Type::Number);

        const XlsxSheet *data = book.sheet(QStringLiteral("Data"));
        // There are three data rows after the header; R4's withheld result is left out.
        QCOMPARE(data->lastRow(), 4);
        // Picks columns 2, 3, 7, 17, 19, 20 and 22. These hold the degree, exam date, register
        // number, college with town, grading, the result text and the picture file.
        const auto row = [data](int r) {
            return QStringList{data->text(r, 2), data->text(r, 3), data->text(r, 7), data->text(r, 17),
                               data->text(r, 19), data->text(r, 20), data->text(r, 22)};
        };
        // R1 shows its CGPA 8.5 with the reason text for FC. R3 failed with no CGPA, so it shows "
        // / Fail". R2's class '0' has no reason row, and it shows " / Pass" under Marks. Expected
        // order: R1, R3, R2.
        QCOMPARE(row(2), QStringList({"BSC", "MARCH 2023", "R1", "First College, Mysore", "CGPA", "8.5 / First Class",
                                      "R1.jpg"}));
        QCOMPARE(row(3), QStringList({"BSC", "MARCH 2023", "R3", "First College, Mysore", "CGPA", " / Fail", ""}));
        QCOMPARE(row(4), QStringList({"MSC", "MARCH 2023", "R2", "Second College", "Marks", " / Pass", "R2.bmp"}));
        QCOMPARE(data->text(1, 24), QStringLiteral("Signature"));
        QCOMPARE(data->header, QStringLiteral("&L&D"));

        // "Y": passed and eligible results only.
        result = DepositoryExport::nsdl(w->context(), QStringLiteral("Y"));
        QVERIFY(read(book, result));
        QCOMPARE(book.sheet(QStringLiteral("Data"))->lastRow(), 3);
        QCOMPARE(book.sheet(QStringLiteral("Data"))->text(3, 7), QStringLiteral("R2"));
    }

    // The "Result" column writes the mark as the database holds it, not to six digits.
    void nsdlResultAsStored_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("written");
        // Each backend is tried with three marks. The first two must come back exactly as stored,
        // while 7.0 depends on how the backend keeps the numeric value.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1() + ": ";
            QTest::newRow(b + "repeating") << backend << "66.666666"
                                           << "66.666666 / First Class";
            QTest::newRow(b + "long") << backend << "1234567.5"
                                      << "1234567.5 / First Class";
            // SQLite's numeric column keeps 7.0 as the whole number 7; PostgreSQL keeps its scale.
            QTest::newRow(b + "decimal") << backend << "7.0"
                                         << (backend == QLatin1String("sqlite") ? "7 / First Class"
                                                                                : "7.0 / First Class");
        }
    }
    void nsdlResultAsStored()
    {
        QFETCH(QString, mark);
        QFETCH(QString, written);
        World *w = openWorld();
        if (!w)
            return;
        // Only resultA gets a row, for BSC, which has fcredit 'T', so the mark sits in fcgpa and
        // is paired with the FC description.
        QVERIFY(createResultsTables(w->tdb.db()));
        QVERIFY(w->execute(QStringLiteral("update degree set fexamno = '1', fyear = '2023', fexamtype = 'R',"
                                          " fcredit = 'T' where fdegree = 'BSC'")));
        QVERIFY(w->execute(QStringLiteral("insert into reason (freasoncd, fdescpn) values ('FC', 'First Class')")));
        QVERIFY(w->execute(QStringLiteral("insert into student (fdegree, fregno, fname) values ('BSC', 'R1', 'ANU')")));
        // The mark as a literal of the statement, as another program would have stored it.
        QVERIFY(w->execute(QStringLiteral("insert into resultA (fdegree, fexamno, fyear, fexamtype, fregno, fcollcode,"
                                          " factive, fresult, fclass, fcgpa, feligible)"
                                          " values ('BSC', '1', '2023', 'R', 'R1', 'C001', 'T', 'P', 'FC', %1, 'T')")
                               .arg(mark)));
        XlsxReader book;
        QVERIFY(read(book, DepositoryExport::nsdl(w->context(), QString())));
        QCOMPARE(book.sheet(QStringLiteral("Data"))->text(2, 20), written);
    }

    // Without the results tables the run reports the error and writes nothing; without results
    // the workbook holds "Program" alone; without degrees there is no workbook.
    void nsdlEnds_data() { TestDatabase::addBackendColumn(); }
    // Three stages run on one World. First, with no results tables, the run Fails with the
    // database error and writes no file. Next, once the tables exist but hold no results, only
    // Program is written. Last, with the degrees deleted, the run returns NoWorkbook and the one
    // file from stage two remains.
    void nsdlEnds()
    {
        World *w = openWorld();
        if (!w)
            return;
        DepositoryExport::Result result = DepositoryExport::nsdl(w->context(), QString());
        QCOMPARE(result.outcome, DepositoryExport::Result::Outcome::Failed);
        QVERIFY2(result.message.startsWith(QStringLiteral("Error Message  : Err No. ")), qPrintable(result.message));
        QVERIFY(workbookFiles().isEmpty());

        QVERIFY(createResultsTables(w->tdb.db()));
        result = DepositoryExport::nsdl(w->context(), QString());
        XlsxReader book;
        QVERIFY(read(book, result));
        QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Program")});

        QVERIFY(w->execute(QStringLiteral("delete from degree")));
        QCOMPARE(DepositoryExport::nsdl(w->context(), QString()).outcome,
                 DepositoryExport::Result::Outcome::NoWorkbook);
        QCOMPARE(workbookFiles().size(), 1);
    }

    // LibreOffice reads both workbooks cell for cell as the test reader does, and keeps their
    // page set-up.
    void libreOfficeReadsBoth()
    {
        if (LibreOfficeCsv::program().isEmpty())
            QSKIP("LibreOffice is not installed");
        // The World is built directly because this test has no data columns for openWorld's
        // QFETCH; the NAD id update is therefore not made.
        World w(QStringLiteral("sqlite"));
        QVERIFY(w.tdb.isOpen());
        QVERIFY(w.rows.addMasters());
        QVERIFY(w.addPrinted(QStringLiteral("U1"), true));
        QVERIFY(w.addResults());
        const QString cdsl = DepositoryExport::cdsl(w.context(), World::all()).path;
        const QString nsdl = DepositoryExport::nsdl(w.context(), QString()).path;
        QTemporaryDir out;
        // Each workbook is converted by LibreOffice to one CSV per sheet and back to xlsx. The
        // CSVs must match our reader's tables after trimming. The print set-up is checked in the
        // re-saved xlsx for every sheet except HEAD and TAIL.
        for (const QString &path : {cdsl, nsdl}) {
            QString error;
            QVERIFY2(LibreOfficeCsv::convertSheets(path, out.filePath(QStringLiteral("csv")),
                                                   out.filePath(QStringLiteral("profile")), &error),
                     qPrintable(error));
            QVERIFY2(LibreOfficeCsv::convertToXlsx(path, out.filePath(QStringLiteral("xlsx")),
                                                   out.filePath(QStringLiteral("profile")), &error),
                     qPrintable(error));
            XlsxReader ours;
            QVERIFY(ours.open(path));
            XlsxReader theirs;
            QVERIFY(theirs.open(out.filePath(QStringLiteral("xlsx/")) + QFileInfo(path).fileName()));
            for (const QString &name : ours.sheetNames()) {
                // The converted CSV is expected to be named after the workbook's base name and the
                // sheet name, joined by a hyphen.
                QFile csv(out.filePath(QStringLiteral("csv/%1-%2.csv").arg(QFileInfo(path).completeBaseName(), name)));
                QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
                QCOMPARE(LibreOfficeCsv::trimmed(LibreOfficeCsv::parse(QString::fromUtf8(csv.readAll()))),
                         LibreOfficeCsv::trimmed(ours.sheet(name)->table()));
                if (name == QLatin1String("HEAD") || name == QLatin1String("TAIL"))
                    continue;
                const XlsxSheet *s = theirs.sheet(name);
                QVERIFY(s);
                QCOMPARE(s->pageSetup.value(QStringLiteral("orientation")), QStringLiteral("landscape"));
                QCOMPARE(s->pageSetup.value(QStringLiteral("paperSize")), QStringLiteral("9"));
                QVERIFY2(s->printTitles.endsWith(QStringLiteral("$1:$1")), qPrintable(s->printTitles));
                QVERIFY2(s->header.contains(QStringLiteral("&D")), qPrintable(s->header));
                QVERIFY2(s->footer.contains(QStringLiteral("&P")), qPrintable(s->footer));
                QCOMPARE(s->pageMargins.value(QStringLiteral("left")).toDouble(), 0.25);
                QCOMPARE(s->pageMargins.value(QStringLiteral("bottom")).toDouble(), 0.5);
            }
        }
    }
};

QTEST_MAIN(tst_DepositoryExport)
#include "tst_DepositoryExport.moc"
