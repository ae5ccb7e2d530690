#include "platform/kannada/FontCodePage.h"

#include <QFile>
#include <QRawFont>
#include <QTest>

// Debian fonts stand in for a legacy Kannada font: like fonts made for windows-1252 keyboards, they
// have the euro sign at U+20AC and nothing at U+0080. DejaVu Sans has a full (format 12) map beside
// its BMP one, Liberation Sans only the BMP (format 4) one.
class tst_FontCodePage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFETCH_GLOBAL(QString, path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("the font is not installed");
        m_original = file.readAll();
    }

    void initTestCase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("full map") << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        QTest::newRow("BMP map") << "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    }

    void bytesDrawTheCodePagesGlyphs()
    {
        const QRawFont before = QRawFont(m_original, 12);
        const QRawFont after = QRawFont(FontCodePage::addByteCodePoints(m_original), 12);
        QVERIFY(before.isValid() && after.isValid());
        QVERIFY(!before.supportsCharacter(QChar(0x80)));
        QCOMPARE(after.glyphIndexesForString(QStringLiteral("\u0080\u0099\u008A")),
                 before.glyphIndexesForString(QStringLiteral("\u20AC\u2122\u0160")));
        // 0x81 has no character in the code page: it stays without a glyph.
        QVERIFY(!after.supportsCharacter(QChar(0x81)));
        // Every byte's glyph is also at U+F000 + byte; a byte without a glyph has no copy.
        QString bytes, copies;
        for (char16_t byte = 0x20; byte <= 0xFF; ++byte) {
            if (byte == 0x81)
                continue;
            bytes += QChar(byte);
            copies += QChar(char16_t(FontCodePage::privateUseBase + byte));
        }
        QCOMPARE(after.glyphIndexesForString(copies), after.glyphIndexesForString(bytes));
        QVERIFY(!after.supportsCharacter(QChar(char16_t(FontCodePage::privateUseBase + 0x81))));
    }

    void everyOtherCharacterKeepsItsGlyph()
    {
        const QRawFont before = QRawFont(m_original, 12);
        const QRawFont after = QRawFont(FontCodePage::addByteCodePoints(m_original), 12);
        QString all;
        for (int c = 0x20; c < 0xFFFF; ++c) {
            const bool copy = c >= int(FontCodePage::privateUseBase) + 0x20 && c <= int(FontCodePage::privateUseBase) + 0xFF;
            if ((c < 0x80 || c > 0x9F) && !copy && !QChar::isSurrogate(char32_t(c)))
                all.append(QChar(c));
        }
        QCOMPARE(after.glyphIndexesForString(all), before.glyphIndexesForString(all));
        QCOMPARE(after.familyName(), before.familyName());
    }

    void leavesOtherDataAlone()
    {
        const QByteArray patched = FontCodePage::addByteCodePoints(m_original);
        QCOMPARE(FontCodePage::addByteCodePoints(patched), patched);
        const QByteArray notAFont("not a font at all");
        QCOMPARE(FontCodePage::addByteCodePoints(notAFont), notAFont);
        const QByteArray cut = m_original.left(200);
        QCOMPARE(FontCodePage::addByteCodePoints(cut), cut);
    }

private:
    QByteArray m_original;
};

QTEST_MAIN(tst_FontCodePage)
#include "tst_FontCodePage.moc"
