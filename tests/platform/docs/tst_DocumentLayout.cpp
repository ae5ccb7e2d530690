/*
 * Checks how layoutDocument turns a Document typed through DocumentCursor into placed blocks and
 * drawn pages: paragraph heights under the line-spacing rules, alignment, tab stops, page breaks,
 * table row heights, header fields and pictures, plus the font and overflow reports that go with
 * them. Each test builds a document, lays it out, then reads geometry from layout.placed, which
 * holds one PlacedBlock per paragraph or per table row, or from the items of layout.pages. Those
 * items are variants of glyph runs and pictures, painted in list order. The helpers below pick out
 * a paragraph's rectangle by block index and the pictures of one page.
 */
#include "DocsFixtures.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/docs/DocumentLayout.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

namespace {
// The serif family that most tests type in; its line height of about 1.15 of the size is what the
// height bounds below are built on.
const QString serif = QStringLiteral("Liberation Serif");

// Table rows are placed blocks with a non-negative row, so they are skipped here. When no
// paragraph has that index an empty QRectF comes back, and a wrong index then shows up as a zero
// top or height instead of a crash.
QRectF placedParagraph(const DocumentLayout &layout, int block)
{
    for (const PlacedBlock &p : layout.placed)
        if (p.block == block && p.row < 0)
            return p.rect;
    return {};
}

// Keeps only the page's pictures, in the order they are painted, and drops the glyph runs between
// them.
QList<PagePicture> pictures(const LaidOutPage &page)
{
    QList<PagePicture> out;
    for (const PageItem &item : page.items)
        if (const auto *p = std::get_if<PagePicture>(&item))
            out.append(*p);
    return out;
}
} // namespace

class tst_DocumentLayout : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the empty paragraph's mark size and its line multiple; the 1.2 row must fall
    // between 14.4 and 17.28 pt.
    void emptyParagraphIsAsHighAsItsMark_data()
    {
        QTest::addColumn<double>("mark");
        QTest::addColumn<double>("lines");
        QTest::newRow("4 pt") << 4.0 << 1.0;
        QTest::newRow("3 pt") << 3.0 << 1.0;
        QTest::newRow("12 pt at 1.2 lines") << 12.0 << 1.2;
    }
    void emptyParagraphIsAsHighAsItsMark()
    {
        QFETCH(double, mark);
        QFETCH(double, lines);
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.setLineSpacing(LineSpacing::lines(lines));
        c.typeText(QStringLiteral("Reg.no : 12345678"));
        c.typeParagraph();
        // A size set after the first break applies to block 1, the empty paragraph, whose only
        // content is its mark; the next break leaves it empty and block 2 goes back to 12 pt.
        c.setFontSize(mark);
        c.typeParagraph();
        c.setFontSize(12);
        c.typeText(QStringLiteral("has passed"));
        const DocumentLayout layout = layoutDocument(doc);
        const double h = placedParagraph(layout, 1).height();
        // Liberation Serif's line is about 1.15 of its size.
        QVERIFY2(h > mark * lines && h < mark * lines * 1.2, qPrintable(QString::number(h)));
        // With no space before or after, the paragraph that follows starts exactly at the empty
        // one's bottom edge.
        QCOMPARE(placedParagraph(layout, 2).top(), placedParagraph(layout, 1).bottom());
    }

    void lineSpacingRules()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        // An exact spacing fixes block 0 at 20 pt, whatever the font's own line height would give.
        c.setLineSpacing(LineSpacing::exact(20));
        c.typeText(QStringLiteral("exact"));
        c.typeParagraph();
        c.setLineSpacing(LineSpacing::lines(2));
        // Settings made after a break belong to the paragraph about to be typed, block 1.
        c.setSpaceBefore(6);
        c.setSpaceAfter(10);
        c.typeText(QStringLiteral("double"));
        c.typeParagraph();
        // Only the spaces are reset here, so block 2 keeps the double line spacing. Its height is
        // not checked.
        c.setSpaceBefore(0);
        c.setSpaceAfter(0);
        c.typeText(QStringLiteral("next"));
        const DocumentLayout layout = layoutDocument(doc);
        QCOMPARE(placedParagraph(layout, 0).height(), 20.0);
        QCOMPARE(placedParagraph(layout, 0).top(), doc.page.topMargin);
        const QRectF second = placedParagraph(layout, 1);
        // Block 1 starts below block 0's 20 pt, plus its own 6 pt of space before.
        QCOMPARE(second.top(), doc.page.topMargin + 20 + 6);
        QVERIFY(second.height() > 26 && second.height() < 28); // two lines of a 12 pt serif
        // Block 1's 10 pt of space after is the only gap, because block 2 has no space before.
        QCOMPARE(placedParagraph(layout, 2).top(), second.bottom() + 10);
    }

    void alignmentAndJustification()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.setAlignment(Alignment::Center);
        c.typeText(QStringLiteral("centre"));
        c.typeParagraph();
        c.setAlignment(Alignment::Justify);
        c.typeText(QString(QStringLiteral("Certified that the candidate has secured a rank in the degree. ")).repeated(4));
        const DocumentLayout layout = layoutDocument(doc);
        const PageSetup &ps = doc.page;
        // The centre of the text column: the left margin plus half the width left between the two
        // margins.
        const double middle = ps.leftMargin + (ps.pageSize().width() - ps.leftMargin - ps.rightMargin) / 2;
        // The centred paragraph is drawn as a single glyph run and comes first on the page.
        const auto &centre = std::get<PageGlyphs>(layout.pages[0].items[0]);
        const double left = centre.glyphs.positions().first().x();
        const double right0 = centre.glyphs.positions().last().x() + 5; // about the last glyph's width
        QVERIFY2(qAbs((left + right0) / 2 - middle) < 3, qPrintable(QString::number(left)));
        // A justified line (not the last) runs from margin to margin.
        double right = 0;
        double firstLineY = -1;
        // Every item after the centred run is taken as a glyph run; std::get throws if a picture
        // were there.
        for (const PageItem &item : layout.pages[0].items.mid(1)) {
            const auto &g = std::get<PageGlyphs>(item);
            for (int i = 0; i < g.glyphs.positions().size(); ++i) {
                const QPointF p = g.glyphs.positions()[i];
                // The first glyph sets the first line's baseline. Glyphs within 0.01 pt of it
                // belong to that line, and the rightmost of them is kept.
                if (firstLineY < 0)
                    firstLineY = p.y();
                if (qAbs(p.y() - firstLineY) < 0.01)
                    right = qMax(right, p.x());
            }
        }
        const double lineEnd = ps.pageSize().width() - ps.rightMargin;
        // The last glyph's origin sits left of the right margin by less than one glyph width,
        // which is taken here as under 12 pt.
        QVERIFY2(right > lineEnd - 12 && right < lineEnd, qPrintable(QString::number(right)));
    }

    void tabsStopAtTheirPositions_data()
    {
        QTest::addColumn<QList<TabStop>>("stops");
        QTest::addColumn<double>("x");
        // With no stops set, 'a' is narrower than 36 pt, so the tab goes to the first default stop
        // at half an inch.
        QTest::newRow("default half inch") << QList<TabStop>() << 36.0;
        QTest::newRow("set stop") << QList<TabStop>{{100, TabStop::Kind::Left}} << 100.0;
    }
    void tabsStopAtTheirPositions()
    {
        QFETCH(QList<TabStop>, stops);
        QFETCH(double, x);
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.setTabStops(stops);
        c.typeText(QStringLiteral("a\tb"));
        const DocumentLayout layout = layoutDocument(doc);
        QList<QPointF> positions;
        for (const PageItem &item : layout.pages[0].items)
            positions += std::get<PageGlyphs>(item).glyphs.positions();
        // The last position belongs to 'b', which starts on the stop, measured from the left
        // margin.
        QCOMPARE(positions.last().x(), doc.page.leftMargin + x);
    }

    void pagesBreakWhenFullAndOnRequest()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        // Sixty one-line paragraphs are more than one page holds.
        for (int i = 0; i < 60; ++i) {
            c.typeText(QStringLiteral("line %1").arg(i));
            c.typeParagraph();
        }
        c.insertPageBreak();
        c.typeText(QStringLiteral("last page"));
        const DocumentLayout layout = layoutDocument(doc);
        QCOMPARE(layout.pageCount(), 3);
        QVERIFY(layout.pageText(1).startsWith(QStringLiteral("line 52\n"))); // 52 single lines of 12 pt fit
        QCOMPARE(layout.pageText(2), QStringLiteral("last page"));
        for (const PlacedBlock &p : layout.placed)
            QVERIFY(p.rect.bottom() <= doc.page.pageSize().height() - doc.page.bottomMargin + 0.01);
    }

    void tableRowsKeepTheirAtLeastHeights()
    {
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        // The column widths of 115.2, 14.4 and 115.2 pt are 1.6, 0.2 and 1.6 inches; the narrow
        // middle column sits between the two wide ones.
        c.insertTable(1, 3, {115.2, 14.4, 115.2});
        // A minimum height for the row, not a fixed one: 1.8 in is 129.6 pt, and that is what the
        // first row keeps.
        c.setRowHeight(pointsFromInches(1.8));
        c.setCellVerticalAlignment(VerticalAlignment::Center);
        c.setAlignment(Alignment::Center);
        c.typeText(QStringLiteral("Affix Photo Here"));
        c.moveToCell(0, 2);
        // From the row's last cell, nextCell leaves the cursor in a new row; after two such moves
        // the table has three rows.
        c.nextCell();
        // 0.2 in is 14.4 pt. The second row's short text fits inside that, so the row keeps its
        // minimum.
        c.setRowHeight(pointsFromInches(0.2));
        c.setFontSize(8);
        c.typeText(QStringLiteral("R1 - 1"));
        c.moveToCell(1, 2);
        c.nextCell();
        c.setRowHeight(pointsFromInches(0.2));
        c.setFontSize(8);
        c.typeText(QStringLiteral("Name: a name long enough to wrap over several lines of this narrow cell"));
        const DocumentLayout layout = layoutDocument(doc);
        QList<QRectF> rows;
        // Each table row is one placed block that spans all columns; paragraphs carry a negative
        // row and are left out.
        for (const PlacedBlock &p : layout.placed)
            if (p.row >= 0)
                rows.append(p.rect);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].height(), 129.6);
        QCOMPARE(rows[1].height(), 14.4);
        QVERIFY(rows[2].height() > 14.4); // content taller than the minimum grows the row
        // Rows stack with no gap between them.
        QCOMPARE(rows[1].top(), rows[0].bottom());
        QCOMPARE(rows[0].width(), 115.2 + 14.4 + 115.2);
        // Vertically centred text sits in the middle of the tall row.
        const auto &g = std::get<PageGlyphs>(layout.pages[0].items.first());
        // The first item on the page is the photo text in the first row. Being centred vertically,
        // its baseline lies within 8 pt of the row's middle.
        QVERIFY(qAbs(g.glyphs.positions().first().y() - rows[0].center().y()) < 8);
    }

    void headerFieldsShowOnEveryPage()
    {
        Document doc;
        DocumentCursor c(doc);
        // The header is its own story with its own font settings. The page-number and page-count
        // fields in it are filled in separately for each page.
        c.enterHeader();
        c.setFontName(serif);
        c.typeText(QStringLiteral("Page "));
        c.insertPageNumber();
        c.typeText(QStringLiteral(" of "));
        c.insertPageCount();
        c.enterMainText();
        c.setFontName(serif);
        c.typeText(QStringLiteral("first"));
        c.insertPageBreak();
        c.typeText(QStringLiteral("second"));
        const DocumentLayout layout = layoutDocument(doc);
        QCOMPARE(layout.pageCount(), 2);
        QCOMPARE(layout.pageText(0), QStringLiteral("Page 1 of 2\nfirst"));
        QCOMPARE(layout.pageText(1), QStringLiteral("Page 2 of 2\nsecond"));
    }

    void tallHeaderPushesTheBodyDown()
    {
        Document doc;
        DocumentCursor c(doc);
        // The header starts 21.6 pt down and its text is 21 pt high, which is past the 20 pt top
        // margin. The body must start below the header's bottom, above 42.6 pt, rather than at the
        // margin.
        doc.page.topMargin = 20;
        doc.page.headerDistance = 21.6;
        c.enterHeader();
        c.setFontName(serif);
        c.setFontSize(21);
        c.typeText(QStringLiteral("LETTERHEAD"));
        c.enterMainText();
        c.setFontName(serif);
        c.typeText(QStringLiteral("body"));
        const DocumentLayout layout = layoutDocument(doc);
        QVERIFY(placedParagraph(layout, 0).top() > 21.6 + 21);
    }

    void picturesSitWhereTheyArePlaced()
    {
        QTemporaryDir dir;
        // The fixture page holds two pictures; their rectangles are the ones checked again in the
        // preview and PDF tests.
        const Document doc = DocsFixtures::sealPage(dir);
        const DocumentLayout layout = layoutDocument(doc);
        const QList<PagePicture> pics = pictures(layout.pages[0]);
        QCOMPARE(pics.size(), 2);
        // No resolution stored: 96 dpi, so 96 px are 72 pt.
        QCOMPARE(pics[0].rect, QRectF(262.8, 727.2, 72, 72));
        QCOMPARE(pics[1].rect, QRectF(446.4, 770.4, 90, 40));
        // In front of the text: painted after it.
        QVERIFY(std::holds_alternative<PagePicture>(layout.pages[0].items.last()));
    }

    void naturalSizeFollowsTheFileResolution()
    {
        QTemporaryDir dir;
        Document doc;
        DocumentCursor c(doc);
        // 300 by 150 pixels at 300 dpi is 1 by 0.5 inch, which is 72 by 36 pt.
        QVERIFY(c.insertInlinePicture(DocsFixtures::solidJpeg(dir, QStringLiteral("logo.jpg"), {300, 150}, Qt::green, 300)));
        c.setFontName(serif);
        c.typeText(QStringLiteral(" UNIVERSITY"));
        const DocumentLayout layout = layoutDocument(doc);
        const QList<PagePicture> pics = pictures(layout.pages[0]);
        QCOMPARE(pics.size(), 1);
        QCOMPARE(pics[0].rect.size(), QSizeF(72, 36));
        // Inline: the line is as high as the picture, the text follows it on its baseline.
        const double h = placedParagraph(layout, 0).height();
        // The 36 pt picture plus the descent of the 12 pt text below the shared baseline gives
        // between 38 and 40 pt.
        QVERIFY2(h > 38 && h < 40, qPrintable(QString::number(h))); // the picture and the text's descent
    }

    void headerPictureLiesBehindTheText()
    {
        QTemporaryDir dir;
        Document doc;
        DocumentCursor c(doc);
        c.enterHeader();
        // The picture is 8.5 by 11.69 inches, 612 by 841.68 pt, and is given an empty position;
        // centerOnPage then has to put its centre at the page's centre.
        QVERIFY(c.addFloatingPicture(DocsFixtures::solidJpeg(dir, QStringLiteral("wm.jpg"), {85, 117}, Qt::gray), {},
                                     {pointsFromInches(8.5), pointsFromInches(11.69)}));
        c.lastShape()->centerOnPage = true;
        c.enterMainText();
        c.typeText(QStringLiteral("text"));
        c.insertPageBreak();
        c.typeText(QStringLiteral("more"));
        const DocumentLayout layout = layoutDocument(doc);
        for (const LaidOutPage &page : layout.pages) {
            // Because the header repeats, every page has the picture, and it is the first item in
            // each page's list. It is painted before the text, and so lies behind it.
            QVERIFY(std::holds_alternative<PagePicture>(page.items.first()));
            const QRectF r = std::get<PagePicture>(page.items.first()).rect;
            QVERIFY(qAbs(r.center().x() - page.size.width() / 2) < 0.01);
            QVERIFY(qAbs(r.center().y() - page.size.height() / 2) < 0.01);
        }
    }

    void fontsThatResolveToNothingAreNamed_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("installed") << serif << true;
        // A name that is not installed but is mapped to a font that is still counts as resolving.
        QTest::newRow("mapped Windows name") << QStringLiteral("Times New Roman") << true;
        QTest::newRow("generic") << QStringLiteral("serif") << true;
        QTest::newRow("missing") << QStringLiteral("DQX Missing Kannada") << false;
    }
    void fontsThatResolveToNothingAreNamed()
    {
        QFETCH(QString, font);
        QFETCH(bool, resolves);
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.typeText(QStringLiteral("a"));
        // The serif run always resolves, so only this second run's font can be the one reported.
        c.setFontName(font);
        c.typeText(QStringLiteral("\xc1\xc2"));
        // An empty name means every font in the document resolves.
        QCOMPARE(DocumentFonts::firstMissingFont(doc), resolves ? QString() : font);
        if (!resolves)
            QVERIFY(DocumentFonts::missingFontMessage(font).contains(font));
    }

    void kannadaFontsGetTheirOwnMessage()
    {
        TestDataFolder data;
        // For this name the message quotes the name and gives the path of the test data's fonts
        // folder.
        const QString message = DocumentFonts::missingFontMessage(QStringLiteral("Nudi 01 e"));
        QVERIFY(message.contains(QStringLiteral("\"Nudi 01 e\"")));
        QVERIFY(message.contains(data.file(QStringLiteral("fonts"))));
    }

    void legacyGlyphCodesReachTheFontsGlyphs()
    {
        // Byte 0x80 of an 8-bit font built for windows-1252 keyboards sits at that code page's U+20AC.
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.typeText(QStringLiteral("a\x80" "b"));
        const DocumentLayout layout = layoutDocument(doc);
        // The page text keeps the typed code; the glyph drawn is the euro sign's.
        QCOMPARE(layout.pageText(0), QStringLiteral("a\x80" "b"));
        // The whole three-character run is one glyph item, the first on the page, so its glyph
        // indexes can be compared with the raw font's indexes for the full string.
        const auto *glyphs = std::get_if<PageGlyphs>(&layout.pages.first().items.first());
        QVERIFY(glyphs);
        QCOMPARE(glyphs->glyphs.glyphIndexes(), glyphs->glyphs.rawFont().glyphIndexesForString(QStringLiteral("a\u20ac" "b")));
    }

    // What first leaves the first sheet: text carried onto page 2 (empty lines pass over), a
    // picture when page 2 has no text, anything off the paper; blanks off the paper draw nothing.
    void firstOverflowIsNamed_data()
    {
        // Per row: what to add, whether an overflow is expected, whether it is off the paper, and
        // the text and picture file name it should report.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("overflows");
        QTest::addColumn<bool>("offPaper");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("fits") << "fits" << false << false << ""
                              << "";
        QTest::newRow("text carried") << "text" << true << false << "Date of Issue"
                                      << "";
        QTest::newRow("picture carried") << "picture" << true << false << ""
                                         << "seal.jpg";
        QTest::newRow("box off the paper") << "box" << true << true << "NAME"
                                           << "";
        QTest::newRow("blanks off the paper") << "blanks" << false << false << ""
                                              << "";
    }
    void firstOverflowIsNamed()
    {
        QFETCH(QString, shape);
        QFETCH(bool, overflows);
        QFETCH(bool, offPaper);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QTemporaryDir dir;
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.typeText(QStringLiteral("Certified that"));
        c.typeParagraph();
        if (shape == QLatin1String("text") || shape == QLatin1String("picture")) {
            // Sixty empty paragraphs fill page 1, so whatever is typed or anchored next lands on
            // page 2.
            for (int i = 0; i < 60; ++i)
                c.typeParagraph();
        }
        if (shape == QLatin1String("text"))
            c.typeText(QStringLiteral("Date of Issue "));
        if (shape == QLatin1String("picture"))
            QVERIFY(c.addFloatingPicture(DocsFixtures::solidJpeg(dir, QStringLiteral("seal.jpg"), {96, 96}, Qt::red),
                                         QPointF(260, 700)));
        if (shape == QLatin1String("box")) {
            // The box is placed below the paper's bottom edge, so its text is reported as off the
            // paper.
            c.enterTextBox(QRectF(100, 850, 200, 20), false);
            c.typeText(QStringLiteral("NAME"));
            c.enterMainText();
        }
        if (shape == QLatin1String("blanks")) {
            // The box starts 40 pt left of the paper, so the leading blanks fall off the page
            // while NAME does not.
            c.enterTextBox(QRectF(-40, 100, 200, 20), false);
            c.typeText(QString(16, QLatin1Char(' ')) + QStringLiteral("NAME"));
            c.enterMainText();
        }
        const DocumentLayout layout = layoutDocument(doc);
        if (shape == QLatin1String("blanks")) {
            double left = 0;
            for (const PageItem &item : layout.pages[0].items)
                if (const auto *g = std::get_if<PageGlyphs>(&item))
                    for (const QPointF &p : g->glyphs.positions())
                        left = qMin(left, p.x());
            // This checks the setup itself: the blank glyphs really are positioned off the paper,
            // so no report here means blanks are ignored.
            QVERIFY2(left < -1, "the blanks should start off the paper");
        }
        const std::optional<SheetOverflow> overflow = layout.firstOverflow();
        QCOMPARE(overflow.has_value(), overflows);
        if (!overflow)
            return;
        QCOMPARE(overflow->offPaper, offPaper);
        QCOMPARE(overflow->text, text);
        // A font name is reported only with text; a picture overflow carries none.
        QCOMPARE(overflow->fontName, text.isEmpty() ? QString() : serif);
        // Only the file name is compared, because the picture lives in a temporary directory.
        QCOMPARE(QFileInfo(overflow->picture).fileName(), picture);
    }

    // One part of a document typed part after part lays out alone, with its own pictures.
    void partLaysOutAlone()
    {
        QTemporaryDir dir;
        Document doc;
        DocumentCursor c(doc);
        c.setFontName(serif);
        c.typeText(QStringLiteral("first"));
        c.insertPageBreak();
        // The index of the block created by the page break. It receives "second" and the picture,
        // and the part starts there.
        const int second = int(doc.blocks.size()) - 1;
        c.typeText(QStringLiteral("second"));
        QVERIFY(c.addFloatingPicture(DocsFixtures::solidJpeg(dir, QStringLiteral("seal.jpg"), {96, 96}, Qt::red),
                                     QPointF(260, 700)));
        QCOMPARE(layoutDocument(doc).pageCount(), 2);
        // partFrom builds a document from that block on. Its single page must keep the picture
        // anchored in that block.
        const DocumentLayout part = layoutDocument(doc.partFrom(second));
        QCOMPARE(part.pageCount(), 1);
        QCOMPARE(part.pageText(0), QStringLiteral("second"));
        QCOMPARE(pictures(part.pages[0]).size(), 1);
    }
};

QTEST_MAIN(tst_DocumentLayout)
#include "tst_DocumentLayout.moc"
