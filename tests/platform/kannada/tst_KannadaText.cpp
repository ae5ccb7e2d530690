/*
 * Tests KannadaText's conversions between bytes, hexadecimal strings and QStrings whose characters
 * each carry one byte value from 0 to 0xFF, and its decoding and encoding of database fields by
 * column name. Columns whose name ends in "kan", in any case, keep bytes as characters of the same
 * value; other columns go through the named code page, an unknown name being read as windows-1252.
 * The encoders return no value when a character cannot become a byte.
 */
#include "platform/kannada/KannadaText.h"

#include <QTest>

class tst_KannadaText : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        // All 256 byte values, 0 first.
        QByteArray all;
        for (int b = 0; b <= 0xFF; ++b)
            all.append(static_cast<char>(b));
        const QString glyphs = KannadaText::fromBytes(all);
        QCOMPARE(glyphs.size(), 256);
        for (int b = 0; b <= 0xFF; ++b)
            QCOMPARE(int(glyphs.at(b).unicode()), b);
        QCOMPARE(KannadaText::toBytes(glyphs).value(), all);
        // U+0C95 is above 0xFF, so the whole conversion is refused.
        QVERIFY(!KannadaText::toBytes(QStringLiteral("a\u0C95")).has_value());
    }

    void hexTexts_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("glyphs");
        // Each pair of hex digits makes one character: 67 is the letter g. Blanks between pairs
        // are optional and case does not matter.
        QTest::newRow("heading of the word library") << "BA C9 B8 C0 67 C0 C4" << true
                                                     << QStringLiteral("\u00BA\u00C9\u00B8\u00C0g\u00C0\u00C4");
        QTest::newRow("no blanks, lower case") << "bac9" << true << QStringLiteral("\u00BA\u00C9");
        // Three digits cannot form whole bytes.
        QTest::newRow("odd digit count") << "BA C" << false << QString();
        QTest::newRow("not hexadecimal") << "BA ZZ" << false << QString();
        // Empty input is valid and gives empty text.
        QTest::newRow("empty") << "" << true << QString();
    }
    void hexTexts()
    {
        QFETCH(QString, hex);
        QFETCH(bool, valid);
        QFETCH(QString, glyphs);
        const auto parsed = KannadaText::fromHex(hex);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, glyphs);
            // toHex's output must parse back to the same text; its exact spacing is not checked.
            QCOMPARE(KannadaText::fromHex(KannadaText::toHex(glyphs)).value(), glyphs);
        }
    }

    void fieldsAtEightBitBoundaries_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        // In a kan column 0x80 and 0x9F stay U+0080 and U+009F instead of being decoded.
        QTest::newRow("kannada column keeps bytes") << "FNAMEKAN" << QByteArray("\x80\xe9\x9f") << QByteArray("windows-1252")
                                                   << QStringLiteral("\u0080\u00E9\u009F");
        QTest::newRow("lower-case kan suffix") << "fsirnamekan" << QByteArray("\x80") << QByteArray("windows-1252")
                                               << QStringLiteral("\u0080");
        // The same 0x80 in an English column becomes the euro sign through windows-1252.
        QTest::newRow("english column by code page") << "FNAME" << QByteArray("\x80\xe9") << QByteArray("windows-1252")
                                                     << QStringLiteral("\u20AC\u00E9");
        QTest::newRow("unknown code page is windows-1252") << "FNAME" << QByteArray("\x80") << QByteArray("no-such-page")
                                                           << QStringLiteral("\u20AC");
        QTest::newRow("other code page") << "FNAME" << QByteArray("\xe9") << QByteArray("ISO-8859-5")
                                         << QStringLiteral("\u0449");
    }
    void fieldsAtEightBitBoundaries()
    {
        QFETCH(QString, column);
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QCOMPARE(KannadaText::decodeField(column, raw, codePage), text);
        // Encoding with the same column and code page must give the raw bytes back.
        QCOMPARE(KannadaText::encodeField(column, text, codePage).value(), raw);
    }

    void unwritableTextIsRefused()
    {
        // The euro sign has no single byte in a kan column, and U+0C95 none in an English column,
        // with no code page given.
        QVERIFY(!KannadaText::encodeField(QStringLiteral("FNAMEKAN"), QStringLiteral("\u20AC")).has_value());
        QVERIFY(!KannadaText::encodeField(QStringLiteral("FNAME"), QStringLiteral("\u0C95")).has_value());
    }
};

QTEST_GUILESS_MAIN(tst_KannadaText)
#include "tst_KannadaText.moc"
