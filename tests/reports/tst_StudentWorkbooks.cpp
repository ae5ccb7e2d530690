/*
 * Tests that write the student workbooks (the Kannada names list, the convocation list by college,
 * and the ledger as either a rank list or a convocation list) from rows put into a test database,
 * then read the saved .xlsx back. Each test builds a ReportWorld for one backend, adds masters and
 * candidates, and calls one writer with a StudentListSelection. The sheet is then checked through
 * XlsxReader: cell text and type, styles, merges, print titles, header and footer codes, and
 * pictures. The reader owns the sheet it returns, so each reader must stay alive while its sheet
 * is in use.
 */
#include "ReportRows.h"
#include "platform/workbook/PageSetup.h"
#include "platform/workbook/WorkbookFiles.h"
#include "reports/data/StudentWorkbooks.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QImage>
#include <QTest>

// The student workbooks: Kannada names and the convocation list, read back from the saved files.
class tst_StudentWorkbooks : public QObject
{
    Q_OBJECT

    static StudentListSelection selection()
    {
        // One selection shared by the tests; the degree is padded and lower-case so the file name
        // "… BSC …" shows that it is trimmed and upper-cased. The college range runs from "0000"
        // to "ZZZZ" so that it takes in both test colleges, 0012 and 0020.
        StudentListSelection s;
        s.convoCode = QStringLiteral("C26");
        s.convoName = QStringLiteral("March 2026");
        s.degree = QStringLiteral(" bsc ");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        return s;
    }

    // Opens the saved workbook and returns its first sheet, or nullptr when the file cannot be
    // opened, in which case reader.error() says why. The pointer belongs to the reader.
    static const XlsxSheet *read(XlsxReader &reader, const WorkbookRunResult &result)
    {
        if (!reader.open(result.path))
            return nullptr;
        return reader.sheetAt(0);
    }

private slots:
    // The variable is set once, before any test slot runs, so every workbook written in this
    // process sees it.
    void initTestCase() { qputenv("DQX_NO_OPEN", "1"); }

    // Runs the Kannada names test once for each database backend the test database offers.
    void kannadaNames_data() { TestDatabase::addBackendColumn(); }
    void kannadaNames()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // Latin-1 text of 8-bit glyph bytes, stored in fnamekan and expected back in the cell
        // unchanged, byte for byte.
        const QString glyphs = QStringLiteral("\u00C1\u00E5 \u00AD\u00A0\u00FF");
        // R001 of convocation C26 carries the glyph name, a certificate number and a certificate
        // date. The date goes through Sql::toDbValue so that each backend stores it in its own
        // form.
        QVERIFY(addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fnamekan"), glyphs}, {QStringLiteral("fcertno"), QStringLiteral("A1")},
                              {QStringLiteral("fdate"), Sql::toDbValue(db, QDate(2026, 3, 5))}}));
        // The same register number in another row of the selection (a second subject line).
        QVERIFY(insertRow(db, QStringLiteral("convo"),
                          {{QStringLiteral("fregno"), QStringLiteral("R001")}, {QStringLiteral("fdegree"), QStringLiteral("BSC")},
                           {QStringLiteral("fcollcode"), QStringLiteral("0012")}, {QStringLiteral("fconvocode"), QStringLiteral("C26")},
                           {QStringLiteral("fname"), QStringLiteral("SECOND ROW")}}));
        // R002 is inactive. It is still listed unless activeOnly is set.
        QVERIFY(addCandidate(db, QStringLiteral("R002"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("factive"), QStringLiteral("F")}}));
        // R003 belongs to convocation C25, so the C26 selection never lists it.
        QVERIFY(addCandidate(db, QStringLiteral("R003"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C25")));

        // The run time is passed in, so the file name is predictable and can be compared exactly.
        const WorkbookRunResult result = writeKannadaNamesWorkbook(w.session, selection(), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        QVERIFY2(result.outcome.written(), qPrintable(result.outcome.errorText));
        // The name is built from the trimmed, upper-cased degree and the given run time, with
        // dashes in place of colons.
        QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("Kannada names BSC 2026-03-05 10-00-00.xlsx"));
        XlsxReader reader;
        const XlsxSheet *sheet = read(reader, result);
        QVERIFY2(sheet, qPrintable(reader.error()));
        // Row 1 holds the headings: bold, 12 point, 14 columns per candidate row, ending at
        // Cert.Date in column 14.
        QCOMPARE(sheet->name, QStringLiteral("Sheet1"));
        QCOMPARE(sheet->text(1, 5), QStringLiteral("Name (In Kannada)"));
        QCOMPARE(sheet->text(1, 14), QStringLiteral("Cert.Date"));
        QVERIFY(sheet->cell(1, 1).style.bold);
        QCOMPARE(sheet->cell(1, 1).style.fontSize, 12.0);
        // R001 in columns 1-14, its second row in 15-28 with the same serial; R002 in row 3.
        QCOMPARE(sheet->type(2, 1), XlsxCell::Type::Number);
        QCOMPARE(sheet->text(2, 1), QStringLiteral("1"));
        QCOMPARE(sheet->text(2, 3), QStringLiteral("R001"));
        QCOMPARE(sheet->text(2, 15), QStringLiteral("1"));
        // The two rows of R001 come in either order; the named one carries the glyphs and the date.
        const int named = sheet->text(2, 4) == QStringLiteral("NAME OF R001") ? 1 : 15;
        // Worked offsets: if columns 1–14 hold the named row, the glyph name is in column 5, the
        // certificate number in 13 and the date in 14, and the other row's name is in 18. If the
        // named row is in 15–28, those columns are 19, 27 and 28, and the other name is in column
        // 4.
        QCOMPARE(sheet->text(2, named == 1 ? 18 : 4), QStringLiteral("SECOND ROW"));
        QCOMPARE(sheet->text(2, named + 4), glyphs);
        QCOMPARE(sheet->cell(2, named + 4).style.fontName, QStringLiteral("BRH Kannada"));
        QCOMPARE(sheet->cell(2, named + 4).style.fontSize, 16.0);
        QCOMPARE(sheet->text(2, named + 12), QStringLiteral("A1"));
        // The date is written day first as text, so 5 March 2026 comes out as "05/03/2026".
        QCOMPARE(sheet->text(2, named + 13), QStringLiteral("05/03/2026"));
        QCOMPARE(sheet->text(3, 1), QStringLiteral("2"));
        QCOMPARE(sheet->text(3, 3), QStringLiteral("R002"));
        // A column that R002 has no value for comes out with no text, not a placeholder.
        QCOMPARE(sheet->text(3, 6), QString());
        // Three rows in all: the headings, R001 with both of its lines, and R002. R003 is left out
        // because its convocation differs.
        QCOMPARE(sheet->lastRow(), 3);
        // Register numbers are left-aligned, while the column before them is centred and has the
        // text number format "@".
        QCOMPARE(sheet->cell(3, 3).style.horizontal, QStringLiteral("left"));
        QCOMPARE(sheet->cell(3, 2).style.horizontal, QStringLiteral("center"));
        QCOMPARE(sheet->cell(3, 2).style.numberFormat, QStringLiteral("@"));
        // printTitles is "sheet!range", so the part after '!' shows that row 1 repeats on every
        // printed page.
        QCOMPARE(sheet->printTitles.section(QLatin1Char('!'), 1), QStringLiteral("$1:$1"));
        // Data rows are 25 points high, which leaves room for the 16-point Kannada font.
        QCOMPARE(sheet->rows.value(2).height.value_or(0), 25.0);

        // Active only leaves R002 out.
        StudentListSelection active = selection();
        // With activeOnly set, the inactive R002 is dropped, so the sheet ends at row 2.
        active.activeOnly = true;
        const WorkbookRunResult second = writeKannadaNamesWorkbook(w.session, active, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        XlsxReader again;
        QCOMPARE(read(again, second)->lastRow(), 2);
    }

    // Convocation list for the sqlite backend only: a bold heading row merged across A:E for each
    // college, then its candidates, with the serial starting again at 1 for each college.
    void convocationListByCollege()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // fexamdate is copied into column 5 as it is stored.
        QVERIFY(addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fexamdate"), QStringLiteral("April 2025")}}));
        QVERIFY(addCandidate(db, QStringLiteral("R002"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("factive"), QStringLiteral("F")}}));
        // R020 is in a second college and has a NULL class code, so its class cell must come out
        // empty.
        QVERIFY(addCandidate(db, QStringLiteral("R020"), QStringLiteral("BSC"), QStringLiteral("0020"), QStringLiteral("C26"),
                             {{QStringLiteral("fclasscode"), QVariant()}}));
        StudentListSelection s = selection();
        // The convocation list does not read activeOnly, so the inactive R002 is still listed, in
        // row 4.
        s.activeOnly = true; // not read by this workbook
        const WorkbookRunResult result = writeConvocationListWorkbook(w.session, s);
        QVERIFY2(result.outcome.written(), qPrintable(result.outcome.errorText));
        QVERIFY(QFileInfo(result.path).fileName().startsWith(QStringLiteral("Convocation list BSC ")));
        XlsxReader reader;
        const XlsxSheet *sheet = read(reader, result);
        QVERIFY2(sheet, qPrintable(reader.error()));
        // The class heading contains a line break, so the cell wraps and row 1 is raised to 32
        // points.
        QCOMPARE(sheet->text(1, 4), QStringLiteral("Class / \nGrade"));
        QVERIFY(sheet->cell(1, 4).style.wrap);
        QCOMPARE(sheet->rows.value(1).height.value_or(0), 32.0);
        // Each college block opens with "College Code and Name: code - name" taken from the
        // college master.
        QCOMPARE(sheet->text(2, 1), QStringLiteral("College Code and Name: 0012 - Govt College, Mysuru"));
        QVERIFY(sheet->merges.contains(QStringLiteral("A2:E2")));
        QVERIFY(sheet->cell(2, 1).style.bold);
        QCOMPARE(sheet->text(3, 1), QStringLiteral("1"));
        QCOMPARE(sheet->text(3, 2), QStringLiteral("R001"));
        QCOMPARE(sheet->text(3, 5), QStringLiteral("April 2025"));
        QCOMPARE(sheet->text(4, 2), QStringLiteral("R002"));
        // College 0020 starts its block at row 5; the text is compared exactly as the writer
        // builds it from that college's master row.
        QCOMPARE(sheet->text(5, 1), QStringLiteral("College Code and Name: 0020 - City College, "));
        // Row 6: the serial has started again at 1 for the second college, and R020's NULL class
        // code gives an empty cell in column 4.
        QCOMPARE(sheet->text(6, 1), QStringLiteral("1"));
        QCOMPARE(sheet->text(6, 4), QString());
        // The name column is about 50 characters wide; the check allows for rounding in the stored
        // width.
        QVERIFY(qAbs(sheet->column(3)->width - 50) < 1);

        // Nothing selected: no file.
        s.degree = QStringLiteral("MSC");
        // The file count before and after shows that an empty selection (no MSC candidates) writes
        // no file at all, not even an empty one.
        const int before = int(QDir(WorkbookFiles::folder()).entryList(QDir::Files).size());
        QCOMPARE(writeConvocationListWorkbook(w.session, s).outcome.kind, ReportOutcome::Kind::Empty);
        QCOMPARE(int(QDir(WorkbookFiles::folder()).entryList(QDir::Files).size()), before);
    }

    // The ledger in both of its forms, chosen by the third argument: true gives the rank list,
    // false the convocation list. Photographs are taken from the folder passed in.
    void ledgerRankAndConvocationLists()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // The ampersand in the institution name shows how the header escapes it.
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fcompany = 'Univ & Co'")));
        // R001 has a NULL first address line, a second line, a certificate number and a mobile
        // number; the cells below show how these are joined.
        QVERIFY(addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                             {{QStringLiteral("fcertno"), QStringLiteral("A000012")},
                              {QStringLiteral("fexamdate"), QStringLiteral("April 2025")},
                              {QStringLiteral("faddr1"), QVariant()}, {QStringLiteral("faddr2"), QStringLiteral("Street")},
                              {QStringLiteral("fmobile"), QStringLiteral("9900000000")}}));
        QVERIFY(addCandidate(db, QStringLiteral("R002"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));
        // Adds one rank register row for convocation C26, with the given degree, rank text, serial
        // and certificate number.
        auto rank = [&](const char *regNo, const char *degree, const char *rankText, int slno, const QVariant &certNo) {
            return insertRow(db, QStringLiteral("rankreg"),
                             {{QStringLiteral("fregno"), QLatin1String(regNo)}, {QStringLiteral("fdegree"), QLatin1String(degree)},
                              {QStringLiteral("fconvocode"), QStringLiteral("C26")}, {QStringLiteral("frank"), QLatin1String(rankText)},
                              {QStringLiteral("fslno"), slno}, {QStringLiteral("fcertno"), certNo}});
        };
        QVERIFY(rank("R001", "BSC", "1", 1, QStringLiteral("R00005")));
        // The rank is filed under MSC, so it does not count for R002's BSC row, and R002 is left
        // out of the BSC rank list.
        QVERIFY(rank("R002", "MSC", "3", 0, QVariant())); // another degree's rank: not R002's here
        // The empty write puts the file in place under the data folder; the image saved over it
        // gives the ledger a photograph it can read.
        w.folder.write(QStringLiteral("Photos/R001.JPG"), QByteArray());
        QImage(8, 12, QImage::Format_RGB32).save(w.folder.file(QStringLiteral("Photos/R001.JPG")), "JPG");

        const QString photos = w.folder.file(QStringLiteral("Photos"));
        // Rank list: only candidates with a rank of the selected degree, so R001 alone.
        WorkbookRunResult result = writeLedgerWorkbook(w.session, selection(), true, photos);
        QVERIFY2(result.outcome.written(), qPrintable(result.outcome.errorText));
        XlsxReader reader;
        const XlsxSheet *sheet = read(reader, result);
        QVERIFY2(sheet, qPrintable(reader.error()));
        QCOMPARE(sheet->lastRow(), 2);
        QCOMPARE(sheet->text(2, 2), QStringLiteral("R001"));
        // Column 4 holds the rank text; column 5 holds the college name without its code.
        QCOMPARE(sheet->text(2, 4), QStringLiteral("1"));
        QCOMPARE(sheet->text(2, 5), QStringLiteral("Govt College, Mysuru"));
        // Address parts are joined with line breaks. The NULL first line stays as an empty first
        // line, and in the rank list the empty parts after "Street" are kept too.
        QCOMPARE(sheet->text(2, 6), QStringLiteral("\nStreet\n\n"));
        // Column 7 stacks three lines: an empty first line, the candidate's certificate number,
        // and the rank register's certificate number.
        QCOMPARE(sheet->text(2, 7), QStringLiteral("\nA000012\nR00005"));
        QCOMPARE(sheet->pageSetup.value(QStringLiteral("paperSize")), QStringLiteral("8"));
        QCOMPARE(sheet->pageSetup.value(QStringLiteral("orientation")), QStringLiteral("landscape"));
        // Standard spreadsheet header and footer codes: centred "page / pages" in the footer.
        QCOMPARE(sheet->footer, QStringLiteral("&C&P / &N"));
        // The institution name is upper-cased, and its ampersand is doubled, since "&&" prints a
        // single "&" in a header.
        QVERIFY(sheet->header.contains(QStringLiteral("UNIV && CO")));
        QVERIFY(sheet->header.contains(QStringLiteral(" RANK LIST - Bachelor of Science [Physics ] ( April 2025 EXAMINATION )")));
        // One picture, anchored at R001's row in column 8.
        QCOMPARE(sheet->pictures.size(), 1);
        QCOMPARE(sheet->pictures.first().row, 2);
        QCOMPARE(sheet->pictures.first().column, 8);
        QCOMPARE(sheet->cell(2, 3).style.left, QStringLiteral("thin"));

        // The convocation list: every candidate, no rank, the candidate's own number alone.
        result = writeLedgerWorkbook(w.session, selection(), false, photos);
        // The convocation list lists every candidate whatever their rank, so R002 appears too;
        // there is no rank, and only the candidate's own certificate number.
        XlsxReader list;
        sheet = read(list, result);
        QVERIFY(sheet);
        QCOMPARE(sheet->lastRow(), 3);
        QCOMPARE(sheet->text(2, 4), QString());
        // Here the empty address parts after "Street" are dropped, unlike in the rank list.
        QCOMPARE(sheet->text(2, 6), QStringLiteral("\nStreet"));
        QCOMPARE(sheet->text(2, 7), QStringLiteral("A000012"));
        QCOMPARE(sheet->text(3, 2), QStringLiteral("R002"));

        // No MASCONVO row: the heading row alone, and the caller says so.
        QVERIFY(Sql::execute(db, QStringLiteral("delete from masconvo")));
        result = writeLedgerWorkbook(w.session, selection(), false, photos);
        QVERIFY(result.masterMissing);
        XlsxReader headings;
        QCOMPARE(read(headings, result)->lastRow(), 1);
    }

    // A long institution, degree and speciality: the header code is cut to the spreadsheet's
    // limit as a whole, and the workbook is written.
    void ledgerHeaderOfLongNamesIsCut()
    {
        // Names long enough that the header would pass HeaderFooter::MaxLength. The ampersand in
        // the institution name is doubled before the cut, so it counts twice.
        ReportWorld w(QStringLiteral("sqlite"));
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db));
        // The institution name is "University of Long Names & " followed by 70 'U' characters.
        QVERIFY(Sql::execute(db, QStringLiteral("update control set fcompany = ?"),
                             {QStringLiteral("University of Long Names & ") + QString(70, QLatin1Char('U'))}));
        // The degree description is 100 'D' characters and the speciality is 99 'S' characters
        // followed by '&'.
        QVERIFY(Sql::execute(db, QStringLiteral("update degree set fdescpn = ?, fspecial = ? where fdegree = 'BSC'"),
                             {QString(100, QLatin1Char('D')), QString(99, QLatin1Char('S')) + QLatin1Char('&')}));
        QVERIFY(addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26")));

        const WorkbookRunResult result =
            writeLedgerWorkbook(w.session, selection(), false, w.folder.file(QStringLiteral("Photos")));
        QVERIFY2(result.outcome.written(), qPrintable(result.outcome.errorText));
        XlsxReader reader;
        const XlsxSheet *sheet = read(reader, result);
        QVERIFY2(sheet, qPrintable(reader.error()));
        // The whole header code is cut to exactly the limit, not each part on its own.
        QCOMPARE(sheet->header.size(), HeaderFooter::MaxLength);
        // Centred, bold, 16-point institution line in capitals, with its ampersand doubled.
        QVERIFY(sheet->header.startsWith(QStringLiteral("&C&\"-,Bold\"&16 UNIVERSITY OF LONG NAMES && UUU")));
        // Worked result: the cut falls inside the degree description, so 56 of its 100 'D'
        // characters remain and the speciality is gone entirely.
        QVERIFY2(sheet->header.endsWith(QStringLiteral(" CONVOCATION LIST - ") + QString(56, QLatin1Char('D'))),
                 qPrintable(sheet->header));
    }
};

// QTEST_MAIN, because the tests use QImage to make the photograph.
QTEST_MAIN(tst_StudentWorkbooks)
#include "tst_StudentWorkbooks.moc"
