/*
 * Builds the photo-paste workbook from the selection read in degree, college and register-number
 * order. A hash keyed by college code holds each college's sheet and its cursor. The first row of
 * a college creates its sheet and sets up the page and header. placeBox writes each three-cell box
 * and moves the cursor on. writePhotoPasteWorkbook saves and opens the result, and drops the
 * placed list when saving fails, so nothing gets marked.
 */
#include "PhotoPasteWorkbook.h"

#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookFiles.h"

#include <QHash>
#include <QSqlQuery>

namespace {

constexpr int boxesPerBand = 4;
constexpr double photoRowHeight = 150;
constexpr double textRowHeight = 25;

// Where a college's next box goes on its sheet.
struct SheetPlace
{
    // Null until the college's first row creates the sheet.
    Sheet *sheet = nullptr;
    // The 1-based row of the current band's photo cells. Each band takes four rows.
    qint32 row = 1;
    // The 1-based column of the next box: 1, 3, 5 or 7.
    int column = 1;
    // The boxes already placed in the current band, from 0 to 3.
    qint16 boxes = 0;
};

// A font-size code before text: a blank keeps a leading digit from joining the size.
QString sized(const QString &code, const QString &text)
{
    // For example, code "&14" with the text "2 Main Road" gives "&14 2 Main Road". Without the
    // blank, the "2" would run into the font size.
    const bool digit = !text.isEmpty() && text.at(0).isDigit();
    return code + (digit ? QStringLiteral(" ") : QString()) + HeaderFooter::literal(text);
}

void setUpSheet(Sheet &sheet, const QString &header)
{
    PageSetup &page = sheet.pageSetup();
    page.setTitleColumns(0, 0);
    // These are spreadsheet header codes: &D is the print date, &T the time, and &P of &N is the
    // page number of the page count.
    page.footer.left = QStringLiteral("&D");
    page.footer.right = QStringLiteral("&T");
    page.header.centre = header;
    page.centreHorizontally = true;
    page.footer.centre = QStringLiteral("&P of &N");
    page.paper = Paper::A4;
    page.leftMargin = page.rightMargin = 0.25;
    page.topMargin = 1.0;
    page.bottomMargin = 0.8;
    page.headerMargin = 0.25;
    page.footerMargin = 0.5;
    page.scale = 85;
    sheet.formatAll(CellFormat().withFontSize(10).withVertical(VAlign::Centre).withWrap());
    // Columns A, C, E and G are 22 wide and hold the boxes. B, D and F are 5 wide and only space
    // the boxes apart.
    for (int column = 1; column <= 7; ++column) {
        sheet.setColumnWidth(column, column % 2 == 1 ? 22 : 5);
        sheet.formatColumn(column, CellFormat().withHorizontal(HAlign::Centre));
    }
}

void placeBox(SheetPlace &place, const QString &regNo, const QString &name)
{
    Sheet &sheet = *place.sheet;
    const int row = place.row;
    const int column = place.column;
    sheet.setText(row, column, QStringLiteral("Affix Photo Here"));
    sheet.setRowHeight(row, photoRowHeight);
    sheet.setText(row + 1, column, regNo);
    sheet.setRowHeight(row + 1, textRowHeight);
    sheet.setText(row + 2, column, name);
    sheet.formatCell(row + 2, column, CellFormat().withFontSize(8));
    sheet.setRowHeight(row + 2, textRowHeight);
    // The border frames the photo, register and name cells as one box.
    sheet.formatRange({row, column, row + 2, column}, CellFormat().withBorders(BorderLine::Thin));
    sheet.select(CellRange{row, column, row + 2, column});
    // The column steps 1, 3, 5, 7. After the fourth box the row moves down 4: three rows for the
    // box plus one empty spacer row. For example, a band on rows 1–3 is followed by the next band
    // at row 5.
    place.column += 2;
    if (++place.boxes >= boxesPerBand) {
        place.row += 4;
        place.column = 1;
        place.boxes = 0;
    }
}

} // namespace

QString photoPasteHeader(const SheetInstitution &institution, const QString &college, const QString &collegeName,
                         const QString &town)
{
    const QString head = sized(QStringLiteral("&\"-,Bold\"&18"), institution.company) + QLatin1Char('\n') + sized(QStringLiteral("&14"), institution.address[0])
                         + QStringLiteral(", ") + HeaderFooter::literal(institution.address[1]) + QLatin1Char('\n')
                         + QStringLiteral("&14 ");
    QString collegePart = college + QStringLiteral(" - ") + collegeName;
    if (!town.isEmpty())
        collegePart += QStringLiteral(", ") + town;
    // The stored code is "&C" and the centre text; cut whole characters, never half an "&&".
    const qsizetype room = HeaderFooter::MaxLength - 2 - head.size();
    // The loop chops one raw character at a time and measures the escaped text again, so a "&"
    // goes away whole with its doubling. For example, a head of 80 characters leaves 173 for the
    // escaped college part. If the head alone is over the limit, room is negative and the college
    // part is emptied.
    while (!collegePart.isEmpty() && HeaderFooter::literal(collegePart).size() > room)
        collegePart.chop(1);
    return head + HeaderFooter::literal(collegePart);
}

PhotoPasteRun buildPhotoPasteWorkbook(Workbook &workbook, const QSqlDatabase &db, const PhotoPasteSelection &selection,
                                        const SheetInstitution &institution,
                                        const std::function<void(const QString &)> &onRow)
{
    PhotoPasteRun result;
    QSqlQuery query(db);
    if (!selectPhotoPaste(query, selection, PhotoPasteOrder::ByDegreeCollege, result.outcome))
        return result;
    // operator[] default-constructs a SheetPlace with a null sheet for a college not seen yet.
    QHash<QString, SheetPlace> places;
    QList<CandidateKey> active;
    do {
        const QString college = query.value(PhotoPasteColumn::College).toString();
        const QString regNo = query.value(PhotoPasteColumn::RegNo).toString();
        if (onRow)
            onRow(QStringLiteral("Degree : ") + query.value(PhotoPasteColumn::Degree).toString()
                  + QStringLiteral(", College : ") + college + QStringLiteral(", Reg. No. : ") + regNo);
        // A college met again under a later degree goes on where its sheet left off.
        SheetPlace &place = places[college];
        if (!place.sheet) {
            QString error;
            // Each new sheet goes in at position 0, so the college created last ends up as the
            // first worksheet.
            place.sheet = workbook.insertSheet(0, college, &error);
            if (!place.sheet) {
                result.outcome = ReportOutcome::failed(QStringLiteral("0"), error);
                return result;
            }
            setUpSheet(*place.sheet,
                       photoPasteHeader(institution, college, query.value(PhotoPasteColumn::CollegeName).toString(),
                                        query.value(PhotoPasteColumn::Town).toString()));
        }
        placeBox(place, regNo, query.value(PhotoPasteColumn::Name).toString());
        // Every row counts in placed, but only active rows are kept for marking.
        keepIfActive(query, active);
        ++result.placed;
    } while (query.next());
    // next() returns false both at the end and on a failure; lastError tells the two apart. On a
    // failure placedActive stays empty, so nothing is marked.
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }
    // placedActive is filled only once every row has been read without error.
    result.placedActive = active;
    result.outcome = ReportOutcome::done();
    return result;
}

PhotoPasteRun writePhotoPasteWorkbook(const QSqlDatabase &db, const PhotoPasteSelection &selection,
                                        const SheetInstitution &institution,
                                        const std::function<void(const QString &)> &onRow, QString *path,
                                        const QDateTime &when)
{
    Workbook workbook;
    PhotoPasteRun result = buildPhotoPasteWorkbook(workbook, db, selection, institution, onRow);
    // Any other outcome is returned as it is, and the workbook is neither saved nor opened.
    if (!result.outcome.written())
        return result;
    const SavedWorkbook saved = WorkbookFiles::saveAndOpen(workbook, QStringLiteral("Photo Paste"), when);
    // The path is passed back even when the save fails.
    if (path)
        *path = saved.path;
    if (!saved.ok()) {
        result.outcome = ReportOutcome::failed(QStringLiteral("0"), saved.error);
        // With the list cleared, "&Update" has nothing to mark for a workbook that was not saved.
        result.placedActive.clear();
    }
    return result;
}
