/*
 * Checks PdfExport against poppler's command-line tools: where pictures land, per-page header
 * fields, embedded font subsets, and how one-byte glyph codes of the Kannada fonts come back out
 * as text. Most tests lay out a document, write it with PdfExport::write, and read the file back
 * through DocsFixtures' pdfText, pdffonts or a rendered page image. initTestCase skips every test
 * when pdftotext cannot run. The Kannada tests load a renamed copy of an installed font through
 * KannadaFonts::loadFolder and skip when that font is not installed. The last two tests check that
 * a refused or failed write leaves no file behind.
 */
#include "DocsFixtures.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/docs/DocumentFonts.h"
#include "platform/docs/PdfExport.h"
#include "platform/kannada/KannadaFonts.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QTest>

namespace {
using DocsFixtures::pdfText;

// Two paragraphs, the second in a face with CFF outlines. Bold is never switched off, so the
// second run is bold italic, and the font check expects TeXGyrePagella-BoldItalic.
Document twoFaces(const QString &english, const QString &other)
{
    Document doc;
    DocumentCursor c(doc);
    c.setFontName(QStringLiteral("Liberation Serif"));
    c.setBold(true);
    c.typeText(english);
    c.typeParagraph();
    c.setFontName(QStringLiteral("TeX Gyre Pagella")); // CFF outlines
    c.setItalic(true);
    c.setColor(192);
    c.typeText(other);
    return doc;
}
// DejaVu Sans under a Kannada family name of its own, loaded as the fonts folder's fonts are;
// the family, or nothing when DejaVu Sans is not installed.
QString kannadaStandIn(const QTemporaryDir &dir)
{
    // When the font file is absent, an empty family comes back and the caller skips its test.
    QFile dejaVu(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!dejaVu.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = dejaVu.readAll();
    const QString from = QStringLiteral("DejaVu Sans"), to = QStringLiteral("DQXKan Sans");
    // The old and new names are both 11 characters long, so replacing them in place leaves every
    // offset and table length in the font file unchanged.
    font.replace(from.toLatin1(), to.toLatin1());
    // The name table also stores names as big-endian UTF-16, a zero byte before each Latin-1
    // character; those copies are replaced as well.
    auto utf16 = [](const QString &name) {
        QByteArray bytes;
        for (QChar c : name)
            bytes.append('\0').append(char(c.unicode()));
        return bytes;
    };
    font.replace(utf16(from), utf16(to));
    QFile file(dir.filePath(QStringLiteral("fonts/kan.ttf")));
    if (!QDir(dir.path()).mkpath(QStringLiteral("fonts")) || !file.open(QIODevice::WriteOnly))
        return {};
    file.write(font);
    file.close();
    // The family comes back only when the folder load reports exactly the new name, and nothing
    // else.
    return KannadaFonts::loadFolder(dir.filePath(QStringLiteral("fonts"))) == QStringList{to} ? to : QString();
}

// The font lines pdffonts gives for a file.
QStringList pdfFonts(const QString &pdf)
{
    // pdffonts prints a row of column titles and a dashed rule before the font lines; mid(2) drops
    // those two lines.
    return QString::fromUtf8(DocsFixtures::run(QStringLiteral("pdffonts"), {pdf}).value_or(QByteArray()))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .mid(2);
}
} // namespace

class tst_PdfExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!DocsFixtures::run(QStringLiteral("pdftotext"), {QStringLiteral("-v")}))
            QSKIP("poppler-utils (tools/setup.sh --tests) is not installed");
    }

    void picturesLandWhereTheyArePlaced()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seal.pdf"));
        QVERIFY(PdfExport::write(layoutDocument(DocsFixtures::sealPage(dir)), pdf));
        // At 144 dpi two pixels make a point.
        QVERIFY(DocsFixtures::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"),
                                                                QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                                pdf, dir.filePath(QStringLiteral("page"))}));
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        // An A4 page of about 595.3 by 841.9 pt doubles to 1190.6 by 1683.8 pixels, which rounds
        // to 1191 by 1684.
        QCOMPARE(page.size(), QSize(1191, 1684));
        // colourBox gives the inclusive pixel box, and adjusting by one pixel turns its right and
        // bottom into edges.
        const QRectF seal = QRectF(DocsFixtures::colourBox(page, Qt::red)).adjusted(0, 0, 1, 1);
        const QRectF picture = QRectF(DocsFixtures::colourBox(page, Qt::blue)).adjusted(0, 0, 1, 1);
        auto near = [](QRectF got, QRectF want) {
            // Pixel values are halved into points, and each edge must be within 1 pt of the placed
            // rectangle.
            got = QRectF(got.x() / 2, got.y() / 2, got.width() / 2, got.height() / 2);
            return qAbs(got.left() - want.left()) <= 1 && qAbs(got.top() - want.top()) <= 1
                   && qAbs(got.right() - want.right()) <= 1 && qAbs(got.bottom() - want.bottom()) <= 1;
        };
        QVERIFY2(near(seal, QRectF(262.8, 727.2, 72, 72)), qPrintable(QStringLiteral("%1 %2").arg(seal.x()).arg(seal.y())));
        QVERIFY(near(picture, QRectF(446.4, 770.4, 90, 40)));
        QCOMPARE(pdfText(pdf), QStringLiteral("Given under the seal of the University."));
    }

    void headerPageFieldsOnEveryPage()
    {
        Document doc;
        DocumentCursor c(doc);
        c.enterHeader();
        c.setAlignment(Alignment::Center);
        c.setFontName(QStringLiteral("Liberation Serif"));
        c.typeText(QStringLiteral("Page "));
        c.insertPageNumber();
        c.typeText(QStringLiteral(" of "));
        c.insertPageCount();
        c.enterMainText();
        c.setFontName(QStringLiteral("Liberation Sans"));
        c.typeText(QStringLiteral("To the Principal"));
        c.insertPageBreak();
        c.typeText(QStringLiteral("Check list"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
        QVERIFY(PdfExport::write(layoutDocument(doc), pdf));
        // pdfText with a page number reads that page alone; the header fields must show each
        // page's own number.
        QCOMPARE(pdfText(pdf, 1), QStringLiteral("Page 1 of 2\nTo the Principal"));
        QCOMPARE(pdfText(pdf, 2), QStringLiteral("Page 2 of 2\nCheck list"));
    }

    void everyFileCarriesItsFonts()
    {
        QTemporaryDir dir;
        // The second file needs glyphs the first did not: each must still show its own text.
        const QString first = dir.filePath(QStringLiteral("DC_003_R1_F_2024_A.pdf"));
        const QString second = dir.filePath(QStringLiteral("DC_003_R2_F_2024_A.pdf"));
        QVERIFY(PdfExport::write(layoutDocument(twoFaces(QStringLiteral("ANANYA RAO"), QStringLiteral("First Class"))), first));
        QVERIFY(PdfExport::write(layoutDocument(twoFaces(QStringLiteral("QUAZI WEXLER"), QStringLiteral("Jumpy Vox"))), second));
        QCOMPARE(pdfText(first), QStringLiteral("ANANYA RAO\nFirst Class"));
        QCOMPARE(pdfText(second), QStringLiteral("QUAZI WEXLER\nJumpy Vox"));
        for (const QString &pdf : {first, second}) {
            const QStringList lines = pdfFonts(pdf);
            // Each file has exactly two fonts, each embedded as a subset with a Unicode map under
            // the Identity-H encoding, going by pdffonts' emb, sub and uni columns.
            QCOMPARE(lines.size(), 2);
            for (const QString &line : lines)
                QVERIFY2(line.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\s+yes\\s+yes"))), qPrintable(line));
            QVERIFY(lines.join(QLatin1Char(' ')).contains(QStringLiteral("LiberationSerif-Bold")));
            QVERIFY(lines.join(QLatin1Char(' ')).contains(QStringLiteral("TeXGyrePagella-BoldItalic")));
        }
    }

    void eightBitKannadaTextKeepsItsCodes()
    {
        // Legacy Kannada texts are glyph codes of one byte; they come out as those code points.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("k.pdf"));
        // The one-byte codes are in the bold serif run, and the second run is plain text.
        QVERIFY(PdfExport::write(layoutDocument(twoFaces(QStringLiteral("\xc1\xc2\xe9"), QStringLiteral("x"))), pdf));
        QCOMPARE(pdfText(pdf), QStringLiteral("\xc1\xc2\xe9\nx"));
    }

    // Every glyph code 0x20..0xFF of a Kannada-font run reaches the PDF, DEL, the C1 codes and
    // the soft hyphen too, and its text gives back the codes. The font: DejaVu Sans under a
    // family name of its own, loaded as the fonts folder's fonts are.
    void everyKannadaGlyphCodeIsDrawn()
    {
        QTemporaryDir dir;
        const QString to = kannadaStandIn(dir);
        if (to.isEmpty())
            QSKIP("DejaVu Sans is not installed");

        QString codes;
        // All 224 codes from 0x20 to 0xFF are typed as one run.
        for (char16_t code = 0x20; code <= 0xFF; ++code)
            codes += QChar(code);
        Document doc;
        {
            DocumentCursor c(doc);
            c.setFontName(to);
            c.typeText(codes);
        }
        const DocumentLayout layout = layoutDocument(doc);
        // Line breaks from wrapping are removed before comparing, so the page text must hold every
        // code in order.
        QCOMPARE(layout.pageText(0).remove(QLatin1Char('\n')), codes);

        // What the PDF's text gives for a code: the lowest code drawn with the same glyph (the
        // font draws the soft hyphen as the hyphen); nothing for a code the font has no glyph for.
        CharFormat format;
        format.fontName = to;
        const QRawFont raw = QRawFont::fromFont(DocumentFonts::font(format));
        QCOMPARE(raw.familyName(), to);
        auto glyph = [&raw](char16_t code) {
            const QList<quint32> found = raw.glyphIndexesForString(QString(QChar(char16_t(0xF000 + code))));
            return found.value(0);
        };
        QString expected;
        QString special; // the codes the text engine would leave out, as the PDF gives them
        // Space is left out, and so are 0xA0 and any code the font has no glyph for. Each
        // remaining code expects the lowest code from 0x21 that maps to the same glyph.
        for (char16_t code = 0x21; code <= 0xFF; ++code) {
            if (code == 0xA0 || glyph(code) == 0)
                continue;
            char16_t lowest = code;
            for (char16_t other = 0x21; other < code; ++other)
                if (glyph(other) == glyph(code)) {
                    lowest = other;
                    break;
                }
            expected += QChar(lowest);
            if ((code >= 0x7F && code <= 0x9F) || code == 0xAD)
                special += QChar(lowest);
        }
        // At least 20 of DEL, the C1 codes and the soft hyphen must have glyphs, so the special
        // cases are really exercised.
        QVERIFY(special.size() >= 20);
        const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
        QVERIFY(PdfExport::write(layout, pdf));
        // pdftotext gives the blanks and NEL (0x85) as white space.
        const QRegularExpression blank(QStringLiteral("[ \\n\\r\\t\\f\\x{0085}\\x{00A0}]"));
        QString got = pdfText(pdf);
        // White space is removed from both sides, because pdftotext turns blanks and NEL into
        // spacing that does not follow the codes.
        got.remove(blank);
        expected.remove(blank);
        QCOMPARE(got, expected);
    }

    // One face typed at several sizes, bold and slanted by the outputs, is one font of the file.
    void oneSubsetPerFace()
    {
        QTemporaryDir dir;
        const QString kannada = kannadaStandIn(dir);
        if (kannada.isEmpty())
            QSKIP("DejaVu Sans is not installed");
        Document doc;
        {
            DocumentCursor c(doc);
            c.setFontName(kannada);
            c.setFontSize(15);
            c.setBold(true);
            c.typeText(QStringLiteral("\xc1\xc2"));
            c.typeParagraph();
            c.setFontSize(14);
            c.setItalic(true);
            c.typeText(QStringLiteral("\xc3\xe9"));
            c.typeParagraph();
            c.setBold(false);
            c.setItalic(false);
            c.setFontSize(21);
            c.typeText(QStringLiteral("\xc4"));
        }
        const QString pdf = dir.filePath(QStringLiteral("DC_003_R1_F_2024_A.pdf"));
        QVERIFY(PdfExport::write(layoutDocument(doc), pdf));
        const QStringList fonts = pdfFonts(pdf);
        // Three sizes and the bold and italic settings still give a single font line in the file.
        QVERIFY2(fonts.size() == 1, qPrintable(fonts.join(QLatin1Char('\n'))));
        QCOMPARE(pdfText(pdf), QStringLiteral("\xc1\xc2\n\xc3\xe9\n\xc4"));
    }

    void missingFontIsRefusedBeforeOutput()
    {
        QTemporaryDir dir;
        Document doc = twoFaces(QStringLiteral("a"), QStringLiteral("b"));
        DocumentCursor c(doc);
        c.setFontName(QStringLiteral("DQX Missing Kannada"));
        c.typeText(QStringLiteral("\xc1"));
        const QString pdf = dir.filePath(QStringLiteral("k.pdf"));
        QString error;
        // writeDocument checks fonts before it writes: it fails, its error quotes the unresolved
        // name, and no file appears.
        QVERIFY(!PdfExport::writeDocument(doc, pdf, &error));
        QVERIFY(error.contains(QStringLiteral("\"DQX Missing Kannada\"")));
        QVERIFY(!QFile::exists(pdf));
        // The same path can be written afterwards once every font resolves.
        QVERIFY(PdfExport::writeDocument(twoFaces(QStringLiteral("a"), QStringLiteral("b")), pdf, &error));
    }

    void failedWriteLeavesNoFile()
    {
        QTemporaryDir dir;
        // The CSV/DCPDF folders do not exist inside the temporary directory, so the write has to
        // fail.
        const QString pdf = dir.filePath(QStringLiteral("CSV/DCPDF/DC_1.pdf"));
        QString error;
        QVERIFY(!PdfExport::write(layoutDocument(twoFaces(QStringLiteral("a"), QStringLiteral("b"))), pdf, &error));
        QVERIFY(!error.isEmpty());
        // The failure fills the error and leaves no partial file at the path.
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(tst_PdfExport)
#include "tst_PdfExport.moc"
