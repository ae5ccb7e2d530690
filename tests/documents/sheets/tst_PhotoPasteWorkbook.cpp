/*
 * Tests the photo-paste workbook. photoPasteHeader builds each worksheet's header text,
 * buildPhotoPasteWorkbook fills a Workbook with one sheet per college in boxes of three cells, and
 * writePhotoPasteWorkbook saves it as an .xlsx file that XlsxReader reads back. The header uses
 * spreadsheet header codes, so every literal & in a name is doubled, and the text is cut to fit
 * HeaderFooter::MaxLength. Candidates are placed in degree order, and a college met again
 * continues on its existing sheet.
 */
#include "PhotoPasteRows.h"
#include "documents/sheets/data/PhotoPasteWorkbook.h"
#include "platform/workbook/Workbook.h"
#include "support/XlsxReader.h"

#include <QFileInfo>
#include <QTest>

namespace {

// The "&" in the company checks doubling; the address has two filled parts and two empty ones,
// which the header drops.
const SheetInstitution institution{QStringLiteral("University & Co"),
                                   {QStringLiteral("2nd Cross"), QStringLiteral("Mysuru"), QString(), QString()}};

// town may be a null QVariant, giving a college with no town.
bool addCollege(const QSqlDatabase &db, const QString &code, const QVariant &town)
{
    return insertRow(db, QStringLiteral("college"),
                     {{QStringLiteral("fcollcode"), code},
                      {QStringLiteral("fcollname"), QStringLiteral("NAME")},
                      {QStringLiteral("ftown"), town}});
}

} // namespace

// The photo-paste sheet as a workbook: a worksheet per college, boxes of three cells.
class tst_PhotoPasteWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("lastLine");
        // The last header line: the college code, its name and, when there is one, the town after
        // a comma.
        QTest::newRow("with a town") << "NAME" << "TOWN" << "&14 C001 - NAME, TOWN";
        QTest::newRow("no town") << "NAME" << "" << "&14 C001 - NAME";
        // Each & in the college name doubles, so "A & B" becomes "A && B".
        QTest::newRow("& doubled") << "A & B" << "" << "&14 C001 - A && B";
    }
    void header()
    {
        QFETCH(QString, name);
        QFETCH(QString, town);
        QFETCH(QString, lastLine);
        const QString header = photoPasteHeader(institution, QStringLiteral("C001"), name, town);
        // A blank keeps the address's leading digit apart from the size code.
        QCOMPARE(header, QStringLiteral("&\"-,Bold\"&18University && Co\n&14 2nd Cross, Mysuru\n") + lastLine);
        SheetInstitution numbered = institution;
        numbered.company = QStringLiteral("1st University");
        // A company starting with a digit gets the same separating blank after the size code.
        QVERIFY(photoPasteHeader(numbered, QStringLiteral("C001"), name, town).startsWith(QStringLiteral("&\"-,Bold\"&18 1st")));
    }

    void longHeaderIsCut()
    {
        // 300 ampersands double to 600 characters, far past the limit, so the header has to be
        // cut.
        const QString header = photoPasteHeader(institution, QStringLiteral("C001"), QString(300, QLatin1Char('&')),
                                                QStringLiteral("TOWN"));
        // The header plus two characters must fit MaxLength. It may fall one short, which is what
        // ending on a whole "&&" rather than a lone & can cost.
        QVERIFY(header.size() + 2 <= HeaderFooter::MaxLength);
        QVERIFY(header.size() + 2 >= HeaderFooter::MaxLength - 1);
        QVERIFY(header.endsWith(QStringLiteral("&&")));
    }

    void boxesAndSheets_data() { TestDatabase::addBackendColumn(); }
    void boxesAndSheets()
    {
        QFETCH(QString, backend);
        ReportWorld w(backend);
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db) && addCollege(db, QStringLiteral("C001"), QStringLiteral("TOWN"))
                && addCollege(db, QStringLiteral("C002"), QVariant()));
        // Five candidates in C001 with register numbers 16001 to 16005 and no serials, placed
        // under BSC.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(addOwnCandidate(db, QStringLiteral("1600%1").arg(i), QStringLiteral("C001"), QVariant()));
        // Ordered by degree: C001 under BA, C002 under BA, then C001 again under BSC.
        QVERIFY(addOwnCandidate(db, QStringLiteral("R1"), QStringLiteral("C001"), QVariant(),
                                {{QStringLiteral("fdegree"), QStringLiteral("BA")}}));
        QVERIFY(addOwnCandidate(db, QStringLiteral("R2"), QStringLiteral("C002"), QVariant(),
                                {{QStringLiteral("fdegree"), QStringLiteral("BA")}}));

        Workbook workbook;
        QStringList status;
        // The callback collects every status text; the first names R1, the first candidate in
        // order.
        const PhotoPasteRun run = buildPhotoPasteWorkbook(workbook, db, everyone(), institution,
                                                            [&](const QString &text) { status << text; });
        QVERIFY(run.outcome.written());
        // Seven placed: the five, R1 and R2.
        QCOMPARE(run.placed, 7);
        QCOMPARE(status.first(), QStringLiteral("Degree : BA, College : C001, Reg. No. : R1"));
        // Each new college's sheet goes first.
        QCOMPARE(workbook.sheetNames(), (QStringList{QStringLiteral("C002"), QStringLiteral("C001")}));

        Sheet &c001 = *workbook.sheet(QStringLiteral("C001"));
        // R1 in A1:A3, the five of BSC continue in C1:C3, E1:E3, G1:G3, A5:A7 and C5:C7.
        const QList<std::pair<int, int>> boxes{{1, 1}, {1, 3}, {1, 5}, {1, 7}, {5, 1}, {5, 3}};
        const QStringList regNos{"R1", "16001", "16002", "16003", "16004", "16005"};
        for (int i = 0; i < boxes.size(); ++i) {
            const auto [row, column] = boxes.at(i);
            QCOMPARE(c001.cell(row, column).text, QStringLiteral("Affix Photo Here"));
            // The register number is a Text cell even when it is all digits, like 16001.
            QCOMPARE(c001.cell(row + 1, column).type, Cell::Type::Text);
            QCOMPARE(c001.cell(row + 1, column).text, regNos.at(i));
            QCOMPARE(c001.cell(row + 2, column).text, QStringLiteral("NAME OF ") + regNos.at(i));
            for (int r = row; r <= row + 2; ++r) {
                const CellFormat f = c001.cellFormat(r, column);
                QCOMPARE(f.left, BorderLine::Thin);
                QCOMPARE(f.top, BorderLine::Thin);
                QCOMPARE(f.right, BorderLine::Thin);
                QCOMPARE(f.bottom, BorderLine::Thin);
                // The name row, last of the three, is size 8; the photo and register rows are size
                // 10.
                QCOMPARE(f.fontSize, r == row + 2 ? 8.0 : 10.0);
                QCOMPARE(f.horizontal, HAlign::Centre);
                QCOMPARE(f.vertical, VAlign::Centre);
                QCOMPARE(f.wrap, true);
            }
        }
        // Column 2 is a gap and draws no left line of its own.
        QVERIFY(!c001.cellFormat(1, 2).left.has_value() || c001.cellFormat(1, 2).left == BorderLine::None);
        // 150 for the photo row, 25 for the two below it; row 4, between bands, has no height set.
        QCOMPARE(c001.rowHeight(1), 150.0);
        QCOMPARE(c001.rowHeight(2), 25.0);
        QCOMPARE(c001.rowHeight(3), 25.0);
        QVERIFY(!c001.rowHeight(4).has_value());
        // Box columns are 22 wide, gap columns 5.
        QCOMPARE(c001.columnWidth(1), 22.0);
        QCOMPARE(c001.columnWidth(2), 5.0);
        QVERIFY(c001.pageSetup().header.centre.endsWith(QStringLiteral("\n&14 C001 - NAME, TOWN")));
        QCOMPARE(workbook.sheet(QStringLiteral("C002"))->cell(2, 1).text, QStringLiteral("R2"));
        // C002's college has no town, so its header ends at the name.
        QVERIFY(workbook.sheet(QStringLiteral("C002"))->pageSetup().header.centre.endsWith(QStringLiteral("\n&14 C002 - NAME")));
    }

    void savedFile()
    {
        ReportWorld w(QStringLiteral("sqlite"));
        QVERIFY2(w.tdb.isOpen(), w.tdb.errorText());
        const QSqlDatabase db = w.tdb.db();
        QVERIFY(addReportMasters(db) && addOwnCandidate(db, QStringLiteral("0012345"), QStringLiteral("0012"), QVariant()));
        qputenv("DQX_NO_OPEN", "1");
        QString path;
        // The timestamp names the file: 2026-03-05 09:08:07 gives "Photo Paste 2026-03-05
        // 09-08-07.xlsx", dashes in the time, inside a Workbooks folder.
        const PhotoPasteRun run = writePhotoPasteWorkbook(db, everyone(), institution, {}, &path,
                                                            QDateTime(QDate(2026, 3, 5), QTime(9, 8, 7)));
        QVERIFY(run.outcome.written());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Photo Paste 2026-03-05 09-08-07.xlsx"));
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("Workbooks"));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.error()));
        QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("0012")});
        const XlsxSheet &sheet = *reader.sheetAt(0);
        QCOMPARE(sheet.type(2, 1), XlsxCell::Type::Text);
        // As text, the cell keeps the leading zeros of "0012345" that a number would lose.
        QCOMPARE(sheet.text(2, 1), QStringLiteral("0012345"));
        // Footer codes: &D puts the date on the left, "&P of &N" the page of pages in the centre,
        // &T the time on the right.
        QCOMPARE(sheet.footer, QStringLiteral("&L&D&C&P of &N&R&T"));
        // Page setup, margins and print options come back from the saved file as attribute text.
        QCOMPARE(sheet.pageSetup.value(QStringLiteral("paperSize")), QStringLiteral("9"));
        QCOMPARE(sheet.pageSetup.value(QStringLiteral("scale")), QStringLiteral("85"));
        QCOMPARE(sheet.pageMargins.value(QStringLiteral("top")), QStringLiteral("1"));
        QCOMPARE(sheet.printOptions.value(QStringLiteral("horizontalCentered")), QStringLiteral("1"));
    }
};

QTEST_MAIN(tst_PhotoPasteWorkbook)
#include "tst_PhotoPasteWorkbook.moc"
