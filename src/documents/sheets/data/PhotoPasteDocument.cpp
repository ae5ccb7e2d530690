#include "PhotoPasteDocument.h"

#include "platform/docs/DocumentCursor.h"

#include <QSqlQuery>

namespace {

constexpr int columnCount = 7;
constexpr int boxesPerBand = 4;
constexpr int perPage = 16;
constexpr double photoHeight = pointsFromInches(1.8);
constexpr double captionHeight = pointsFromInches(0.2);

struct Candidate
{
    QString regNo;
    QString serial;
    QString name;
};

enum class Side { Top, Bottom, Left, Right };

// One state per shared edge: a side written on a cell is the same edge of its neighbour, so the
// last write to an edge decides it, as in the word processor.
void setEdge(Table &t, int row, int column, Side side, bool on)
{
    CellBorders &b = t.rows[row].cells[column].borders;
    switch (side) {
    case Side::Top:
        b.top = on;
        if (row > 0)
            t.rows[row - 1].cells[column].borders.bottom = on;
        break;
    case Side::Bottom:
        b.bottom = on;
        if (row + 1 < t.rows.size())
            t.rows[row + 1].cells[column].borders.top = on;
        break;
    case Side::Left:
        b.left = on;
        if (column > 0)
            t.rows[row].cells[column - 1].borders.right = on;
        break;
    case Side::Right:
        b.right = on;
        if (column + 1 < columnCount)
            t.rows[row].cells[column + 1].borders.left = on;
        break;
    }
}

// Bottom, outer left and right, and inner verticals of a row (the top is the row above's).
void setRowFrame(Table &t, int row, bool on)
{
    for (int c = 0; c < columnCount; ++c) {
        setEdge(t, row, c, Side::Bottom, on);
        setEdge(t, row, c, Side::Left, on);
    }
    setEdge(t, row, columnCount - 1, Side::Right, on);
}

// The next cell; past the table's end the added row copies the row before, its top edges too.
void nextCell(DocumentCursor &cursor)
{
    Table &t = *cursor.table();
    const qsizetype rows = t.rows.size();
    cursor.nextCell();
    if (t.rows.size() == rows)
        return;
    const int added = int(rows);
    for (int c = 0; c < columnCount; ++c)
        setEdge(t, added, c, Side::Top, t.rows[added].cells[c].borders.top);
}

void typeHeaderAndFooter(DocumentCursor &cursor, const SheetInstitution &institution)
{
    cursor.enterHeader();
    cursor.setAlignment(Alignment::Center);
    cursor.setFontSize(12);
    cursor.typeText(institution.company);
    cursor.typeParagraph();
    cursor.setFontSize(8);
    cursor.typeText(QStringList(std::begin(institution.address), std::end(institution.address)).join(QLatin1Char(' ')));
    cursor.typeParagraph();
    cursor.setFontSize(10);
    cursor.enterFooter();
    cursor.setAlignment(Alignment::Center);
    cursor.insertPageNumber();
    cursor.typeText(QStringLiteral(" of "));
    cursor.insertPageCount();
    cursor.enterMainText();
}

// The rows of a band after its photo row: caption and name rows, each added by moving past the
// table's end; the gap cells of the photo and caption rows lose their top and bottom edges.
void addCaptionRows(DocumentCursor &cursor)
{
    Table &t = *cursor.table();
    int parity = 1;
    for (int step = 1; step <= 14; ++step) {
        nextCell(cursor);
        cursor.setRowHeight(step <= 6 ? photoHeight : captionHeight);
        if (++parity == 8)
            parity = 1;
        if (parity % 2 == 0) {
            setEdge(t, cursor.row(), cursor.column(), Side::Bottom, false);
            setEdge(t, cursor.row(), cursor.column(), Side::Top, false);
        }
    }
}

void typeBox(DocumentCursor &cursor, int row, int column)
{
    cursor.moveToCell(row, column);
    cursor.setFontSize(10);
    cursor.setRowHeight(photoHeight);
    cursor.setCellVerticalAlignment(VerticalAlignment::Center);
    cursor.setAlignment(Alignment::Center);
    cursor.typeText(QStringLiteral("Affix Photo Here"));
}

void typeCaption(DocumentCursor &cursor, int row, int column, const QString &text)
{
    cursor.moveToCell(row, column);
    cursor.setCellVerticalAlignment(VerticalAlignment::Center);
    cursor.setRowHeight(captionHeight);
    cursor.setFontSize(8);
    cursor.typeText(text);
}

} // namespace

PhotoPasteSheet buildPhotoPasteDocument(const QSqlDatabase &db, const PhotoPasteSelection &selection,
                                        const SheetInstitution &institution)
{
    PhotoPasteSheet result;
    QSqlQuery query(db);
    if (!selectPhotoPaste(query, selection, PhotoPasteOrder::BySerial, result.outcome))
        return result;
    QList<Candidate> candidates;
    QList<CandidateKey> active;
    do {
        candidates.append({query.value(PhotoPasteColumn::RegNo).toString(),
                           query.value(PhotoPasteColumn::Serial).toString(), query.value(PhotoPasteColumn::Name).toString()});
        keepIfActive(query, active);
    } while (query.next());
    if (query.lastError().isValid()) {
        result.outcome = ReportOutcome::failed(query.lastError());
        return result;
    }

    // A new document's text is Calibri 11.
    CharFormat normal;
    normal.fontName = QStringLiteral("Calibri");
    normal.size = 11;
    Paragraph first;
    first.markFormat = normal;
    result.document.blocks.append(first);
    DocumentCursor cursor(result.document);
    cursor.setCharFormat(normal);
    PageSetup &page = cursor.pageSetup();
    page.paper = PaperSize::A4;
    page.orientation = Orientation::Portrait;
    page.topMargin = pointsFromInches(0.8);
    page.bottomMargin = pointsFromInches(0.5);
    page.leftMargin = page.rightMargin = pointsFromInches(0.7);

    const double photo = pointsFromInches(1.6);
    const double gap = pointsFromInches(0.2);
    cursor.insertTable(1, columnCount, {photo, gap, photo, gap, photo, gap, photo});
    Table &table = *cursor.table();
    typeHeaderAndFooter(cursor, institution);

    const qint32 count = qint32(candidates.size());
    qint32 placed = 0;
    int band = 1;
    cursor.moveToCell(0, 0);
    while (placed < count) {
        if (band > 1) {
            // The spacer row under the band before loses its frame; the next band's photo row
            // is added under it and framed.
            const int spacer = cursor.row();
            setRowFrame(table, spacer, false);
            cursor.moveToCell(spacer, columnCount - 1);
            nextCell(cursor);
            setRowFrame(table, cursor.row(), true);
        }
        const int photoRow = cursor.row();
        for (int box = 0; box < boxesPerBand; ++box)
            typeBox(cursor, photoRow, 2 * box);
        cursor.moveToCell(photoRow, 0);
        addCaptionRows(cursor);
        ++band;
        for (int box = 0; box < boxesPerBand; ++box) {
            const Candidate &c = candidates.at(placed);
            typeCaption(cursor, photoRow + 1, 2 * box, c.regNo + QStringLiteral(" - ") + c.serial);
            typeCaption(cursor, photoRow + 2, 2 * box, QStringLiteral("Name: ") + c.name);
            if (box == boxesPerBand - 1) {
                // Moving on past the table's end adds the spacer row.
                nextCell(cursor);
                nextCell(cursor);
                cursor.moveToCell(cursor.row(), 0);
            }
            if (++placed == count)
                break;
        }
        if (placed < count && placed % perPage == 0) {
            // The spacer row starts the next page and becomes its first photo row.
            cursor.insertPageBreak();
            band = 1;
        }
    }
    cursor.leaveTable();
    result.placed = placed;
    result.placedActive = active;
    result.outcome = ReportOutcome::done();
    return result;
}
