#include "DocsFixtures.h"
#include "platform/docs/DocumentLayout.h"
#include "platform/docs/PdfExport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace {
using DocsFixtures::pdfText;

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
        QCOMPARE(page.size(), QSize(1191, 1684));
        const QRectF seal = QRectF(DocsFixtures::colourBox(page, Qt::red)).adjusted(0, 0, 1, 1);
        const QRectF picture = QRectF(DocsFixtures::colourBox(page, Qt::blue)).adjusted(0, 0, 1, 1);
        auto near = [](QRectF got, QRectF want) {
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
            const QStringList lines = QString::fromUtf8(DocsFixtures::run(QStringLiteral("pdffonts"), {pdf}).value_or(QByteArray()))
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                          .mid(2);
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
        QVERIFY(PdfExport::write(layoutDocument(twoFaces(QStringLiteral("\xc1\xc2\xe9"), QStringLiteral("x"))), pdf));
        QCOMPARE(pdfText(pdf), QStringLiteral("\xc1\xc2\xe9\nx"));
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
        QVERIFY(!PdfExport::writeDocument(doc, pdf, &error));
        QVERIFY(error.contains(QStringLiteral("\"DQX Missing Kannada\"")));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(PdfExport::writeDocument(twoFaces(QStringLiteral("a"), QStringLiteral("b")), pdf, &error));
    }

    void failedWriteLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("CSV/DCPDF/DC_1.pdf"));
        QString error;
        QVERIFY(!PdfExport::write(layoutDocument(twoFaces(QStringLiteral("a"), QStringLiteral("b"))), pdf, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(tst_PdfExport)
#include "tst_PdfExport.moc"
