/*
 * Lays out the depository workbooks on the Workbook and Sheet classes, with 1-based rows and
 * columns. buildCdsl makes the HEAD, SHEET_01 and TAIL sheets, while buildProgram and buildData
 * make the NSDL Program and Data sheets. Each data sheet first gets formatSheet's base format,
 * then a bold header in row 1, then one data row per input from row 2, then the print layout from
 * applyPrintLayout. buildData inserts its sheet at index 0, so when it is called after
 * buildProgram, Data comes before Program. The last builder called sets the active sheet.
 */
#include "DepositoryWorkbooks.h"

#include "platform/workbook/Workbook.h"

namespace DepositoryWorkbooks {

namespace {

// Every cell of the sheet: the font size, row height, column width and centring the sheet starts from.
void formatSheet(Sheet &sheet, double columnWidth, bool wrap)
{
    CellFormat all;
    all.withFontSize(11).withVertical(VAlign::Centre).withHorizontal(HAlign::Centre);
    if (wrap)
        all.withWrap();
    sheet.formatAll(all);
    // Every row starts 20 high; headerRow runs afterwards so row 1 can get its own height.
    sheet.setAllRowHeights(20);
    sheet.setAllColumnWidths(columnWidth);
}

void headerRow(Sheet &sheet, double height)
{
    // Must follow formatSheet so the bold and the height are not overwritten by the base format.
    sheet.formatRow(1, CellFormat().withBold());
    sheet.setRowHeight(1, height);
}

// A value of a results table: numbers stay numbers, everything else is written as text.
void setValue(Sheet &sheet, int row, int column, const QVariant &value)
{
    // A null value leaves the cell empty rather than writing "0" or an empty text.
    if (value.isNull())
        return;
    // Integer and floating types become numbers (Int 42 is written as 42.0). A date becomes ISO
    // text such as "2024-03-09", and any other type is written as its toString() text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: sheet.setNumber(row, column, value.toDouble()); break;
    case QMetaType::QDate: sheet.setText(row, column, value.toDate().toString(QStringLiteral("yyyy-MM-dd"))); break;
    default: sheet.setText(row, column, value.toString()); break;
    }
}

bool isCredit(const QVariant &fcredit)
{
    // The comparison is exact and case-sensitive, so "t" or "T " count as marks, not credit.
    return !fcredit.isNull() && fcredit.toString() == QLatin1String("T");
}

} // namespace

void applyPrintLayout(Sheet &sheet)
{
    PageSetup &page = sheet.pageSetup();
    // Row 1 repeats at the top of every printed page. The &D and &P codes print the date in the
    // header and the page number in the footer.
    page.setTitleRows(1, 1);
    page.setTitleColumns(0, 0);
    page.header = {QStringLiteral("&D"), QString(), QString()};
    page.footer = {QString(), QStringLiteral("&P"), QString()};
    page.setMargins(0.25, 0.25, 0.5, 0.5);
    page.headerMargin = 0.25;
    page.footerMargin = 0.25;
    page.printHeadings = false;
    page.printGridlines = true;
    page.centreHorizontally = true;
    page.centreVertically = false;
    page.orientation = Orientation::Landscape;
    page.paper = Paper::A4;
    page.scale = 100;
    page.fitPagesWide = 0;
    page.fitPagesTall = 0;
}

const QStringList &awardHeaders()
{
    // Built once on first use and split on single spaces, so a column number is the position in
    // this list. An extra space would add an empty header and shift every later column. Column 1
    // is yearofExam, 22 RecNo, 61 resDescNAD, 64 gradeObt, 65 classObt, 70 imageName and 71
    // publishDate.
    static const QStringList headers = QStringLiteral(
        "yearofExam yearofExamR monthofExam monthofExamR NADCertificateID AICourseId programmeNameD "
        "programmeNameDR discipline disciplineR Schoolof SchoolofR facultyname facultynameR eventID examNo session "
        "sessionR convocationDate upldMode Rec_Type RecNo StudExamIdenName StudExamIdenValue StudProgIdenName "
        "StudProgIdenValue AADHAAR NADID name nameR gender DOB DOBR caste religion nationality PWD address1 address2 "
        "address3 city pin state district email mobile fatherName fatherNameR motherName motherNameR guardianName "
        "guardianNameR photo sign NADInstituteId AIInstituteId Institutename InstitutenameR Institutenamezone "
        "InstitutenamePIN resDescNAD resDesc resDescR gradeObt classObt ClassObtainedR percObt certIssueDate certNo "
        "imageName publishDate AIRefNo Add_info1 Add_info2 Add_info3 Add_info4 Add_info5 subjectCode subjectName "
        "subjectNameR Add_sub_info1 Add_sub_info2 Add_sub_info3 thesis")
                                           .split(QLatin1Char(' '));
    return headers;
}

void buildCdsl(Workbook &book, const QString &nadId, const QList<AwardRow> &rows, const QString &unitCode)
{
    Sheet *head = book.addSheet(QStringLiteral("HEAD"));
    formatSheet(*head, 20, false);
    headerRow(*head, 20);
    head->setText(1, 1, QStringLiteral("BatchNo"));
    head->setText(1, 2, QStringLiteral("AI_NAD_Code"));
    // HEAD carries a fixed batch number "1" and the NAD id under its two headers.
    head->setText(2, 1, QStringLiteral("1"));
    head->setText(2, 2, nadId);

    Sheet *awards = book.addSheet(QStringLiteral("SHEET_01"));
    // The narrow width is only a starting point; fitColumns resizes the columns once they are
    // filled.
    formatSheet(*awards, 5, false);
    headerRow(*awards, 40);
    const QStringList &headers = awardHeaders();
    for (int column = 1; column <= headers.size(); ++column)
        awards->setText(1, column, headers.at(column - 1));
    // The publish date stays the text it is written as.
    awards->formatColumn(71, CellFormat().withTextFormat());

    // The comparison is exact, so a unit code with blanks does not match.
    const bool ownUnit = unitCode == QLatin1String("003");
    int row = 1;
    for (const AwardRow &entry : rows) {
        const DepositoryStore::Award &a = entry.award;
        ++row;
        const bool credit = a.fcredit == QLatin1String("T");
        const auto text = [&](int column, const QString &value) { awards->setText(row, column, value); };
        // For an exam date text of "Apr-2024", the year column gets "2024" and the month column
        // gets "Apr".
        text(1, a.fexamdate.right(4));
        text(3, a.fexamdate.left(3));
        text(6, a.fcoursecode);
        text(15, a.feventid);
        text(20, QStringLiteral("I"));
        text(21, QStringLiteral("O"));
        // row starts at 1 and is raised before each award, so the first award lands on row 2 with
        // record number 1.
        awards->setNumber(row, 22, row - 1);
        text(23, QStringLiteral("Reg. No."));
        text(24, a.fregno);
        text(25, QStringLiteral("Reg. No."));
        text(26, a.fregno);
        text(29, a.fname);
        // Gender, caste, religion, nationality and PWD are all filled with "X".
        for (int column : {31, 34, 35, 36, 37})
            text(column, QStringLiteral("X"));
        // For the own unit, resDescNAD says "Pass" and the class description goes to gradeObt
        // (credit degree) or classObt. Otherwise the class description goes to resDescNAD and both
        // of those columns stay empty.
        text(61, ownUnit ? QStringLiteral("Pass") : a.fclassdesc);
        if (ownUnit)
            text(credit ? 64 : 65, a.fclassdesc);
        QString image = entry.pdfName;
        // Every ".pdf" is replaced, matching case, so "R1.pdf" becomes "R1_signed.pdf" while
        // "R1.PDF" stays as it is.
        if (ownUnit)
            image.replace(QStringLiteral(".pdf"), QStringLiteral("_signed.pdf"));
        text(70, image);
        // A missing or invalid date gives " 00:00:00" with a leading blank. The text format set on
        // column 71 keeps the value as text.
        text(71, (a.fdate.isValid() ? a.fdate.toString(QStringLiteral("yyyy-MM-dd")) : QString())
                     + QStringLiteral(" 00:00:00"));
    }
    applyPrintLayout(*awards);
    awards->fitColumns();

    Sheet *tail = book.addSheet(QStringLiteral("TAIL"));
    headerRow(*tail, 20);
    tail->setText(1, 1, QStringLiteral("AWARD_TOTAL_REC"));
    tail->setText(1, 2, QStringLiteral("AWARD_XMLVer"));
    // The total equals the number of data rows written to SHEET_01.
    tail->setNumber(2, 1, rows.size());
    tail->setText(2, 2, QStringLiteral("1"));
    tail->fitColumns();
    // TAIL is the sheet shown when the workbook opens.
    book.setActiveSheet(tail);
}

void buildProgram(Workbook &book, const QList<DepositoryStore::Degree> &degrees)
{
    Sheet *sheet = book.addSheet(QStringLiteral("Program"));
    formatSheet(*sheet, 5, true);
    headerRow(*sheet, 40);
    struct Column
    {
        const char *header;
        double width;
    };
    static const Column columns[] = {{"Sr No", 6},
                                     {"Course Name", 40},
                                     {"Course Code", 10},
                                     {"Level Id", 20},
                                     {"Mode Id", 20},
                                     {"Discipline", 20},
                                     {"Dept. Name", 30},
                                     {"Faculty Name", 30},
                                     {"Course Duration in Years", 30},
                                     {"Course Duration in Months", 30},
                                     {"Exam System Id", 20},
                                     {"Evaluation Pattern", 20},
                                     {"Language Medium", 20}};
    int column = 1;
    for (const Column &c : columns) {
        sheet->setText(1, column, QLatin1String(c.header));
        sheet->setColumnWidth(column, c.width);
        // Course Name, Dept. Name and Faculty Name are left-aligned; every other column stays
        // centred.
        if (column == 2 || column == 7 || column == 8)
            sheet->formatColumn(column, CellFormat().withHorizontal(HAlign::Left));
        ++column;
    }
    int row = 1;
    for (const DepositoryStore::Degree &d : degrees) {
        ++row;
        // The serial number is row - 1, so the numbering starts at 1. Column 4 (Level Id) is left
        // empty.
        sheet->setNumber(row, 1, row - 1);
        setValue(*sheet, row, 2, d.fdescpn);
        setValue(*sheet, row, 3, d.fdegree);
        sheet->setText(row, 5, QStringLiteral("Full Time"));
        sheet->setText(row, 6, QStringLiteral("Discipline"));
        sheet->setText(row, 7, QStringLiteral("Department"));
        sheet->setText(row, 8, QStringLiteral("Faculty"));
        sheet->setText(row, 9, QStringLiteral("Course Duration in Years"));
        sheet->setText(row, 10, QStringLiteral("Course Duration in Months"));
        sheet->setText(row, 11, QStringLiteral("Annual / Semester"));
        // Same test as isCredit: only an exact "T" gives "CGPA".
        sheet->setText(row, 12, isCredit(d.fcredit) ? QStringLiteral("CGPA") : QStringLiteral("Marks"));
        sheet->setText(row, 13, QStringLiteral("English"));
    }
    applyPrintLayout(*sheet);
    book.setActiveSheet(sheet);
}

void buildData(Workbook &book, const QList<DepositoryStore::Result> &results,
               const std::function<QString(const QString &)> &imageName)
{
    // Inserting at index 0 puts Data before any Program sheet already in the book.
    Sheet *sheet = book.insertSheet(0, QStringLiteral("Data"));
    formatSheet(*sheet, 5, true);
    headerRow(*sheet, 40);
    struct Column
    {
        const char *header;
        double width;
    };
    static const Column columns[] = {
        {"AI Code", 6},           {"Program ID", 10},        {"Year of Exam", 20},    {"Month of Exam", 20},
        {"Exam Name", 20},        {"Student name", 30},      {"Reg. No.", 10},        {"Date of Birth", 12},
        {"Mobile No.", 10},       {"Email ID", 20},          {"Nationality", 20},     {"Religion", 20},
        {"Gender", 10},           {"Category", 10},          {"Differently abled", 10}, {"College ID", 10},
        {"College name", 10},     {"College Pin Code", 30},  {"Method of Marking", 10}, {"Result", 10},
        {"Aadhaar No", 10},       {"Image name", 10},        {"Photo", 10},           {"Signature", 10}};
    int column = 1;
    for (const Column &c : columns) {
        sheet->setText(1, column, QLatin1String(c.header));
        sheet->setColumnWidth(column, c.width);
        if (column == 2)
            sheet->formatColumn(column, CellFormat().withHorizontal(HAlign::Left));
        ++column;
    }
    int row = 1;
    for (const DepositoryStore::Result &r : results) {
        ++row;
        // These fill columns 2 to 14 in order, and the exam date goes into both the year and the
        // month columns. Columns 1, 15, 18, 21, 23 and 24 are left empty.
        const QVariant values[] = {r.fdegree, r.fexamdate, r.fexamdate, r.fexamname, r.fname, r.fregno, r.fdob,
                                   r.fmobile, r.femail, r.fnational, r.freligion, r.fsex, r.fgroup};
        int c = 2;
        for (const QVariant &value : values)
            setValue(*sheet, row, c++, value);
        setValue(*sheet, row, 16, r.fcollcode);
        setValue(*sheet, row, 17, r.fcollname);
        const bool credit = isCredit(r.fcredit);
        sheet->setText(row, 19, credit ? QStringLiteral("CGPA") : QStringLiteral("Marks"));
        // The store reads the marks as text, as stored.
        sheet->setText(row, 20,
                       (credit ? r.fcgpa : r.fpercent).toString() + QStringLiteral(" / ") + r.fclassdescpn.toString());
        // The callback gives the picture name or an empty text, which still writes an empty cell.
        sheet->setText(row, 22, imageName(r.fregno.toString()));
    }
    applyPrintLayout(*sheet);
    book.setActiveSheet(sheet);
}

} // namespace DepositoryWorkbooks
