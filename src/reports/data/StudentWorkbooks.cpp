/*
 * Builds three workbooks of one degree's candidates in a college range of the convocation and
 * saves each through WorkbookFiles. The first holds English and Kannada names, the second a
 * convocation list grouped by college, and the third a ledger (rank or convocation list) with
 * photographs. Each writer runs one query whose values are bound by candidateValues, and returns
 * at once when selectFirstRow finds no row. It writes heading row 1 and then one sheet row per
 * record in a do-while, and checks the query's last error before saving. The result carries the
 * outcome and the saved path. For the ledger it also records whether the convocation master row
 * was missing.
 */
#include "StudentWorkbooks.h"

#include "certificates/printing/CertificateRun.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/files/FolderIndex.h"
#include "platform/workbook/PageSetup.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookFiles.h"

#include <QSqlQuery>

namespace {

const QString kannadaFont = QStringLiteral("BRH Kannada");
constexpr double kannadaSize = 16;
// Quarter-inch margins: the side margins of both lists, and the header, footer and right margins
// of the ledger.
constexpr double marginInches = 0.25;

QString code(const QString &typed)
{
    return typed.trimmed().toUpper();
}

// The candidates of the selection's degree and college range in the convocation, by college and
// register number; the filters only where the workbook reads them.
QString candidatesSql(const QString &columns, const QString &filters)
{
    // filters adds no placeholders, so the four values of candidateValues bind in order: degree,
    // from college, to college, convocation.
    return QStringLiteral("select ") + columns
           + QStringLiteral(" from convo c join college g on g.fcollcode = c.fcollcode join degree d on d.fdegree = "
                            "c.fdegree where c.fdegree = ? and c.fcollcode between ? and ?")
           + filters + QStringLiteral(" and c.fconvocode = ? order by c.fdegree, c.fcollcode, c.fregno");
}

// The "Certificate Printed Only" and "Active only" filters, where a workbook reads them.
QString printedAndActive(const StudentListSelection &s)
{
    // Empty when neither box is ticked, which adds no condition.
    QString filters;
    if (s.printedOnly)
        filters += QStringLiteral(" and coalesce(c.fcertno, '') <> ''");
    if (s.activeOnly)
        filters += QStringLiteral(" and c.factive = 'T'");
    return filters;
}

QVariantList candidateValues(const StudentListSelection &s)
{
    // The order must match the placeholders of candidatesSql and of the ledger's rank query.
    return {code(s.degree), code(s.fromCollege), code(s.toCollege), s.convoCode};
}

// The page set-up both student workbooks share: heading row on every page, gridlines, centred,
// narrow side margins.
void setListPages(Sheet &sheet)
{
    PageSetup &page = sheet.pageSetup();
    // Repeats sheet row 1, the headings, at the top of every printed page.
    page.setTitleRows(1, 1);
    page.printGridlines = true;
    page.centreHorizontally = true;
    page.leftMargin = marginInches;
    page.rightMargin = marginInches;
}

WorkbookRunResult save(const Workbook &workbook, const QString &what, const QDateTime &when)
{
    WorkbookRunResult result;
    const SavedWorkbook saved = WorkbookFiles::saveAndOpen(workbook, what, when);
    result.path = saved.path;
    // A failed save is reported with the code "0" and the save's error text.
    result.outcome = saved.ok() ? ReportOutcome::done() : ReportOutcome::failed(QStringLiteral("0"), saved.error);
    return result;
}

} // namespace

WorkbookRunResult writeKannadaNamesWorkbook(Session &session, const StudentListSelection &s, const QDateTime &when)
{
    WorkbookRunResult result;
    const QString filters = printedAndActive(s);
    QSqlQuery query(session.gConn);
    // Result columns: 0 college, 1 register number, 2 to 9 the English and Kannada name pairs, 10
    // print order, 11 certificate number, 12 date.
    if (!selectFirstRow(query,
                        candidatesSql(QStringLiteral("c.fcollcode, c.fregno, c.fname, c.fnamekan, c.ffatname, c.ffatnamekan, "
                                                     "c.fmotname, c.fmotnamekan, c.fsirname, c.fsirnamekan, c.fprintord, "
                                                     "c.fcertno, c.fdate"),
                                      filters),
                        candidateValues(s), result.outcome))
        return result;

    Workbook workbook;
    Sheet &sheet = *workbook.addSheet(QStringLiteral("Sheet1"));
    // Text format is set on the whole sheet before any value is written.
    sheet.formatAll(CellFormat().withTextFormat());
    const char *headings[] = {"Sl.No.",
                              "College",
                              "Reg.No.",
                              "Name (In English)",
                              "Name (In Kannada)",
                              "Father Name (In English)",
                              "Father Name (In Kannada)",
                              "Mother Name (In English)",
                              "Mother Name (In Kannada)",
                              "Surname (In English)",
                              "Surname (In Kannada)",
                              "Activation No.",
                              "Cert.No.",
                              "Cert.Date"};
    // Only the first 14-column block has headings; continuation blocks to the right have none.
    for (int column = 1; column <= 14; ++column)
        sheet.setText(1, column, QLatin1String(headings[column - 1]));

    // row starts at 1 so the first record moves to row 2, below the headings.
    int row = 1;
    int firstColumn = 1;
    qint64 serial = 0;
    QString previousRegNo;
    do {
        const QString regNo = query.value(1).toString();
        // A second row of one register number continues the same sheet row to the right.
        if (regNo != previousRegNo || previousRegNo.isEmpty()) {
            ++row;
            ++serial;
            firstColumn = 1;
        } else {
            firstColumn += 14;
        }
        // Continuation blocks repeat the serial of their row.
        sheet.setNumber(row, firstColumn, double(serial));
        // Values 0 to 11 fill the 12 columns after the serial. Values 3, 5, 7 and 9 are fnamekan,
        // ffatnamekan, fmotnamekan and fsirnamekan.
        for (int value = 0; value < 12; ++value) {
            const int column = firstColumn + 1 + value;
            // Columns 5, 7, 9 and 11 of each block hold the Kannada names.
            if (value >= 3 && value <= 9 && value % 2 == 1)
                sheet.setKannadaText(row, column, query.value(value).toString(), kannadaFont, kannadaSize);
            else
                sheet.setText(row, column, query.value(value).toString());
        }
        // The date from value 12 closes each 14-column block.
        sheet.setText(row, firstColumn + 13, Sql::toDate(query.value(12)).toString(QStringLiteral("dd/MM/yyyy")));
        previousRegNo = regNo;
    } while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }

    // Page set-up and formats are applied only after every row has been written.
    setListPages(sheet);
    sheet.fitColumns();
    sheet.formatAll(CellFormat().withVertical(VAlign::Centre).withHorizontal(HAlign::Centre));
    sheet.setAllRowHeights(25);
    // The register number and English name columns are left-aligned after the whole-sheet
    // centring, so these settings come later.
    sheet.formatColumn(3, CellFormat().withHorizontal(HAlign::Left));
    sheet.formatColumn(4, CellFormat().withHorizontal(HAlign::Left));
    sheet.formatRow(1, CellFormat().withHorizontal(HAlign::Centre).withBold().withFontSize(12));
    // Columns are fitted again once the bold 12-point headings and the other formats are set.
    sheet.fitColumns();
    sheet.select(CellRange::wholeSheet());
    return save(workbook, QStringLiteral("Kannada names ") + code(s.degree), when);
}

WorkbookRunResult writeConvocationListWorkbook(Session &session, const StudentListSelection &s, const QDateTime &when)
{
    WorkbookRunResult result;
    QSqlQuery query(session.gConn);
    // Result columns: 0 college code, 1 college name, 2 town, 3 register number, 4 name, 5 class,
    // 6 exam date. No filters are passed, so the ticked boxes do not narrow this list.
    if (!selectFirstRow(query,
                        candidatesSql(QStringLiteral("c.fcollcode, g.fcollname, g.ftown, c.fregno, c.fname, c.fclasscode, "
                                                     "c.fexamdate"),
                                      QString()),
                        candidateValues(s), result.outcome))
        return result;

    Workbook workbook;
    Sheet &sheet = *workbook.addSheet(QStringLiteral("Sheet1"));
    sheet.formatAll(CellFormat().withTextFormat());
    // The headings contain line feeds, so row 1 wraps and is given a height of 32.
    const QStringList headings{QStringLiteral("Sl.No."), QStringLiteral("Reg.No."), QStringLiteral("Student Name"),
                               QStringLiteral("Class / \nGrade"), QStringLiteral("Pass \nMonth")};
    for (int column = 1; column <= 5; ++column)
        sheet.setText(1, column, headings.at(column - 1));
    setListPages(sheet);
    sheet.formatAll(CellFormat().withVertical(VAlign::Centre).withHorizontal(HAlign::Centre));
    sheet.setAllRowHeights(20);
    // Width and alignment of columns 1 to 5.
    const struct
    {
        double width;
        HAlign align;
    } columns[] = {{6.5, HAlign::Centre}, {11, HAlign::Centre}, {50, HAlign::Left}, {10, HAlign::Centre}, {20, HAlign::Left}};
    for (int column = 1; column <= 5; ++column) {
        sheet.setColumnWidth(column, columns[column - 1].width);
        sheet.formatColumn(column, CellFormat().withHorizontal(columns[column - 1].align));
    }
    sheet.formatRow(1, CellFormat().withHorizontal(HAlign::Centre).withBold().withFontSize(12).withWrap());
    sheet.setRowHeight(1, 32);

    int row = 2;
    qint64 serial = 1;
    QString previousCollege;
    bool first = true;
    do {
        const QString college = query.value(0).toString();
        // first forces a heading for the first record. Each heading row is merged across the five
        // columns.
        if (first || college != previousCollege) {
            const CellRange heading{row, 1, row, 5};
            sheet.merge(heading);
            sheet.formatRange(heading, CellFormat().withBold().withHorizontal(HAlign::Centre));
            sheet.setText(row, 1, QStringLiteral("College Code and Name: ") + college + QStringLiteral(" - ")
                                      + query.value(1).toString() + QStringLiteral(", ") + query.value(2).toString());
            ++row;
            // Unlike the text register, the serial restarts at 1 under each college.
            serial = 1;
            first = false;
        }
        sheet.setNumber(row, 1, double(serial));
        // Values 3 to 6 go to columns 2 to 5.
        for (int value = 3; value <= 6; ++value)
            sheet.setText(row, value - 1, query.value(value).toString());
        previousCollege = college;
        ++row;
        ++serial;
    } while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    return save(workbook, QStringLiteral("Convocation list ") + code(s.degree), when);
}

namespace {

// A line feed and the value, for each value given.
QString linesOf(const QVariantList &values, bool keepEmpty)
{
    // Null values are skipped unless keepEmpty is set. For A, null, C this gives "\nA\nC", or
    // "\nA\n\nC" with keepEmpty.
    QString text;
    for (const QVariant &value : values) {
        if (!value.isNull() || keepEmpty)
            text += QLatin1Char('\n') + value.toString();
    }
    return text;
}

// The page header: institution, convocation and list, the data passed as literal text, a blank
// after each size code so a text starting with a digit is not read as part of it.
QString ledgerHeader(const QString &company, const QSqlQuery &master, const QSqlQuery &first, bool rankList)
{
    // Degree text (value 2), speciality (3) and exam (7) come from the current first record, which
    // the caller has already selected. The speciality is coalesced to '' in the query, so an empty
    // one adds no bracket.
    const QString speciality = first.value(3).toString();
    // Size and weight codes stay outside HeaderFooter::literal, so only the data is passed through
    // as text.
    QString title = QStringLiteral("&\"-,Bold\"&16 ") + HeaderFooter::literal(company.toUpper())
                    + QStringLiteral("&\"-,Regular\"&11 \n&\"-,Bold\"&14 ")
                    + HeaderFooter::literal(master.value(0).toString() + QStringLiteral(" Convocation (")
                                            + master.value(1).toString() + QStringLiteral(")"))
                    + QLatin1Char('\n')
                    + HeaderFooter::literal((rankList ? QStringLiteral(" RANK LIST") : QStringLiteral(" CONVOCATION LIST"))
                                            + QStringLiteral(" - ") + first.value(2).toString()
                                            + (speciality.isEmpty() ? QString() : QStringLiteral(" [") + speciality + QStringLiteral(" ]"))
                                            + QStringLiteral(" ( ") + first.value(7).toString()
                                            + QStringLiteral(" EXAMINATION )"));
    return title;
}

} // namespace

WorkbookRunResult writeLedgerWorkbook(Session &session, const StudentListSelection &s, bool rankList,
                                      const QString &photoFolder, const QDateTime &when)
{
    WorkbookRunResult result;
    const QString filters = printedAndActive(s);
    // The rank row of the same register number, degree and convocation; ties in order of number.
    const QString common = QStringLiteral("c.fregno, c.fname, d.fdescpn, coalesce(d.fspecial, '') as degreespecial, %1,"
                                          " g.fcollname, g.ftown, c.fexamdate, c.faddr1, c.faddr2, c.faddr3, c.faddr4,"
                                          " %2, c.fcertno, c.fmobile");
    // The rank version joins rankreg on register number, degree and convocation, and keeps only
    // rows with a non-empty rank, ordered by fslno (null as 0). The list version selects nulls in
    // the rank columns, so both queries place rank at 4 and the rank certificate at 12.
    const QString sql = rankList
        ? QStringLiteral("select ") + common.arg(QStringLiteral("r.frank"), QStringLiteral("r.fcertno as rcertno"))
              + QStringLiteral(" from convo c join rankreg r on r.fregno = c.fregno and r.fdegree = c.fdegree"
                               " and r.fconvocode = c.fconvocode join college g on g.fcollcode = c.fcollcode"
                               " join degree d on d.fdegree = c.fdegree where c.fdegree = ? and c.fcollcode between ? and ?")
              + filters
              + QStringLiteral(" and c.fconvocode = ? and coalesce(r.frank, '') <> ''"
                               " order by coalesce(r.fslno, 0), c.fregno")
        : candidatesSql(common.arg(QStringLiteral("null as frank"), QStringLiteral("null as rcertno")), filters);
    QSqlQuery query(session.gConn);
    if (!selectFirstRow(query, sql, candidateValues(s), result.outcome))
        return result;

    Workbook workbook;
    Sheet &sheet = *workbook.addSheet(QStringLiteral("Sheet1"));
    sheet.formatAll(CellFormat().withTextFormat());
    // Column 10, Signature, gets a heading only and stays empty for signing.
    const QStringList headings{QStringLiteral("Sl.No."), QStringLiteral("Reg.No."), QStringLiteral("Name of the Candidate"),
                               QStringLiteral("Secured Rank"), QStringLiteral("College / Department /\n Study Center"),
                               QStringLiteral("Address of Candidate"), QStringLiteral("Cert. No. \nDC/RC/GC"),
                               QStringLiteral("Photograph"), QStringLiteral("Contact no"), QStringLiteral("Signature")};
    for (int column = 1; column <= 10; ++column)
        sheet.setText(1, column, headings.at(column - 1));

    QSqlQuery master(session.gConn);
    // The master row provides the convocation name and date for the page header.
    if (!Sql::exec(master, QStringLiteral("select fconvoname, fdate from masconvo where fconvocode = ?"), {s.convoCode})) {
        result.outcome = ReportOutcome::failed(master.lastError());
        return result;
    }
    if (!master.next()) {
        // The heading row alone, as far as the run got.
        result.masterMissing = true;
        const WorkbookRunResult saved = save(workbook, QStringLiteral("Ledger ") + code(s.degree), when);
        result.path = saved.path;
        result.outcome = saved.outcome;
        return result;
    }
    // If there is no CONTROL row or no value, the institution name becomes an empty string.
    const QString company = Sql::scalar(session.gConn, QStringLiteral("select fcompany from control")).value_or(QVariant()).toString();

    // Page settings: header, "page / pages" footer, repeated heading row and gridlines, on A3
    // landscape.
    PageSetup &page = sheet.pageSetup();
    page.header.centre = ledgerHeader(company, master, query, rankList);
    page.header.cutToLimit(); // a long institution, degree and speciality lose the header's end
    page.footer.centre = QStringLiteral("&P / &N");
    page.headerMargin = marginInches;
    page.footerMargin = marginInches;
    page.setTitleRows(1, 1);
    page.printGridlines = true;
    page.paper = Paper::A3;
    page.centreHorizontally = true;
    page.topMargin = 1;
    page.leftMargin = 2;
    page.rightMargin = marginInches;
    page.orientation = Orientation::Landscape;
    page.scale = 100;

    // Every cell wraps, is centred vertically and has thin borders. Rows of 100 leave room for the
    // photograph, which is 86.4 points high and placed 5 points down.
    sheet.formatAll(CellFormat().withWrap().withVertical(VAlign::Centre).withBorders(BorderLine::Thin));
    sheet.setAllRowHeights(100);
    sheet.setRowHeight(1, 32);
    const struct
    {
        double width;
        HAlign align;
    } columns[] = {{6, HAlign::Centre},  {11, HAlign::Centre},   {30, HAlign::Left},   {10, HAlign::Centre},
                   {30, HAlign::Left},   {30, HAlign::Left},     {12.5, HAlign::Centre}, {12.5, HAlign::Centre},
                   {15, HAlign::Left},   {17, HAlign::Centre}};
    // Column 2, the register number, is bold, and column 7, the certificates, is aligned to the
    // top.
    for (int column = 1; column <= 10; ++column) {
        sheet.setColumnWidth(column, columns[column - 1].width);
        CellFormat format = CellFormat().withHorizontal(columns[column - 1].align);
        if (column == 2)
            format.withBold();
        if (column == 7)
            format.withVertical(VAlign::Top);
        sheet.formatColumn(column, format);
    }
    sheet.formatRow(1, CellFormat().withHorizontal(HAlign::Centre).withBold().withFontSize(12));

    int row = 2;
    qint64 serial = 1;
    // 57.6 by 86.4 points is 0.8 by 1.2 inches. The picture moves and sizes with its cell.
    PictureOptions photo;
    photo.widthPoints = 57.6;
    photo.heightPoints = 86.4;
    photo.offsetXPoints = 5;
    photo.offsetYPoints = 5;
    photo.placement = PicturePlacement::MoveAndSize;
    // One read of the folder serves every candidate of the ledger.
    const FolderIndex photos(photoFolder);
    do {
        const QString regNo = query.value(0).toString();
        sheet.setNumber(row, 1, double(serial));
        sheet.setText(row, 2, regNo);
        sheet.setText(row, 3, query.value(1).toString());
        // Rank is empty on the convocation list, because its query selects null there.
        sheet.setText(row, 4, query.value(4).toString());
        sheet.setText(row, 5, query.value(5).toString() + QStringLiteral(", ") + query.value(6).toString());
        // Without address lines a null first line gives no text; the others follow on lines of their own.
        sheet.setText(row, 6, query.value(8).toString()
                                  + linesOf({query.value(9), query.value(10), query.value(11)}, rankList));
        // The rank list shows the certificate number followed by the rank certificate number on a
        // new line, with nulls skipped.
        sheet.setText(row, 7, rankList ? linesOf({query.value(13), query.value(12)}, false) : query.value(13).toString());
        // When no photo is found the cell stays empty and the row goes on.
        const QString picture = CertificateRun::findPhoto(photos, regNo);
        QString error;
        // A picture that cannot be placed ends the run without saving the workbook.
        if (!picture.isEmpty() && !sheet.placePicture(row, 8, picture, photo, &error)) {
            result.outcome = ReportOutcome::failed(QStringLiteral("0"), error);
            return result;
        }
        sheet.setText(row, 9, query.value(14).toString());
        ++serial;
        ++row;
    } while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    const WorkbookRunResult saved = save(workbook, QStringLiteral("Ledger ") + code(s.degree), when);
    result.path = saved.path;
    result.outcome = saved.outcome;
    return result;
}
