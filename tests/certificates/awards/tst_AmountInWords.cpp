/*
 * Tables the amount texts that AmountInWords turns into words and those it refuses. The words are
 * compared untrimmed, blanks included. Amounts below a thousand and ten-digit amounts start with a
 * blank, while four- to nine-digit amounts do not.
 */
#include "certificates/awards/AmountInWords.h"

#include <QTest>

// The cash prize in words, as the certificate prints it.
class tst_AmountInWords : public QObject
{
    Q_OBJECT

    // "[2]" and "[3]" stand for runs of two and three blanks.
    static QString blanks(QString text)
    {
        return text.replace(QStringLiteral("[2]"), QStringLiteral("  "))
            .replace(QStringLiteral("[3]"), QStringLiteral("   "));
    }

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words"); // untrimmed
        const auto row = [](const char *amount, const char *words) {
            // Every test row needs a name, so the empty amount is filed as "empty".
            QTest::newRow(*amount ? amount : "empty")
                << QString::fromLatin1(amount) << blanks(QString::fromLatin1(words));
        };
        // Zero, empty and all-blank amounts give a single blank, not a refusal.
        row("0", " ");
        row("", " ");
        row("   ", " ");
        row("1", " One");
        row("10", " Ten");
        row("15", " Fifteen");
        row("20", " Twenty");
        row("25", " Twenty Five");
        row("40", " Forty ");
        row("45", " Forty Five");
        row("50", " Fifty");
        row("60", " Sixty ");
        row("70", " Seventy ");
        row("80", " Eighty ");
        row("90", " Ninety ");
        row("99", " Ninety Nine");
        row("100", " One Hundred");
        row("105", " One Hundred And Five");
        row("110", " One Hundred And Ten");
        row("140", " One Hundred And Forty ");
        row("999", " Nine Hundred And Ninety Nine");
        // A leading zero does not change the wording: "0500" reads as 500, with the leading blank
        // of an amount below a thousand.
        row("0500", " Five Hundred");
        row("1000", "One Thousand ");
        row("1001", "One Thousand One");
        row("1100", "One Thousand One Hundred");
        row("20000", "Twenty Thousand ");
        row("25000", "Twenty Five Thousand ");
        row("40000", "Forty[2]Thousand ");
        row("50000", "Fifty Thousand ");
        row("99999", "Ninety Nine Thousand Nine Hundred And Ninety Nine");
        row("100000", "One Lakh ");
        row("250000", "Two Lakh[2]Fifty Thousand ");
        row("2500000", "Twenty Five Lakh ");
        row("7070707", "Seventy[2]Lakh[2]Seventy[2]Thousand Seven Hundred And Seven");
        row("9999999", "Ninety Nine Lakh[2]Ninety Nine Thousand Nine Hundred And Ninety Nine");
        row("10000000", "One Crore ");
        row("10050000", "One Crore[3]Fifty Thousand ");
        row("99000000", "Nine Crore[2]Ninety[2]Lakh ");
        row("123456789", "Twelve Crore[2]Thirty Four Lakh[2]Fifty Six Thousand Seven Hundred And Eighty Nine");
        row("999999999", "Ninety Nine Crore[2]Ninety Nine Lakh[2]Ninety Nine Thousand Nine Hundred And Ninety Nine");
        // Ten digits switch to the plural "Crores" with the hundreds spelled out. For example,
        // 1234567890 splits into 123 crores, 45 lakh, 67 thousand and 890.
        row("1000000000", " One Hundred Crores[3]");
        row("1234567890",
            " One Hundred And Twenty Three Crores[2]Forty Five Lakh[2]Sixty Seven Thousand Eight Hundred And Ninety ");
        // Leading zeros do not make a short amount a ten-digit one; outer blanks are ignored.
        row("0000050000", "Fifty Thousand ");
        row(" 25000 ", "Twenty Five Thousand ");
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        const std::optional<QString> result = AmountInWords(amount);
        // Every tabled amount must be accepted; a refusal fails here before the words are
        // compared.
        QVERIFY(result);
        QCOMPARE(*result, words);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("comma") << "25,000";
        QTest::newRow("decimal point") << "100.50";
        QTest::newRow("sign") << "-500";
        QTest::newRow("inner blank") << "25 000";
        // Ten digits is the longest accepted amount, so eleven are refused.
        QTest::newRow("eleven digits") << "12345678901";
    }
    void refused()
    {
        QFETCH(QString, amount);
        // A refusal is an empty optional, not an empty string.
        QVERIFY(!AmountInWords(amount));
    }
};

QTEST_GUILESS_MAIN(tst_AmountInWords)
#include "tst_AmountInWords.moc"
