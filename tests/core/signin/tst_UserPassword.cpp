/*
 * Table-driven checks of UserPassword. legacyEncode turns typed text into the old stored form, or
 * refuses it with an empty optional. verify compares a stored value with typed text and reports a
 * hash match, a legacy match or no match. hash gives a different string on each call for the same
 * text.
 */
#include "core/signin/UserPassword.h"

#include <QTest>

class tst_UserPassword : public QObject
{
    Q_OBJECT

private slots:
    void legacyEncode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("encoded"); // "-" when it cannot be encoded
        // In these rows each character moves up by the text's length: "ABC" has three characters,
        // so A becomes D; "12" has two, so 1 becomes 3 and 2 becomes 4.
        QTest::newRow("upper") << "ABC" << "DEF";
        QTest::newRow("lower encodes like upper") << "abc" << "DEF";
        QTest::newRow("digits") << "12" << "34";
        // 126 + 20 = 146, the windows-1252 right single quote.
        QTest::newRow("into the code page's high half") << QString(20, QLatin1Char('~')) << QString(20, QChar(0x2019));
        // A blank at either end refuses the whole text rather than being trimmed.
        QTest::newRow("leading blank") << " ABC" << "-";
        QTest::newRow("trailing blank") << "ABC " << "-";
        // Forty copies of code 222 each move up by 40, to 262, which is past a single-byte code
        // page.
        QTest::newRow("past the code page") << QString(40, QChar(0xDE)) << "-";
        QTest::newRow("outside the code page") << QString(QChar(0x0416)) << "-";
    }
    void legacyEncode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, encoded);
        const std::optional<QString> result = UserPassword::legacyEncode(typed);
        QCOMPARE(result.value_or(QStringLiteral("-")), encoded);
    }

    void verify_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("match");
        // One hash made from "Secret1" matches typed text in upper or lower case, so verification
        // ignores letter case.
        const QString hashed = UserPassword::hash(QStringLiteral("Secret1"));
        const int no = int(UserPassword::Match::No);
        const int hash = int(UserPassword::Match::Hash);
        const int legacy = int(UserPassword::Match::Legacy);
        QTest::newRow("hash") << hashed << "SECRET1" << hash;
        QTest::newRow("hash, lower case typed") << hashed << "secret1" << hash;
        QTest::newRow("hash, wrong") << hashed << "SECRET2" << no;
        QTest::newRow("hash, empty") << hashed << "" << no;
        QTest::newRow("legacy") << "DEF" << "abc" << legacy;
        QTest::newRow("legacy, stored in other case") << "def" << "ABC" << legacy;
        // Trailing blanks in the stored legacy value are ignored, but a trailing blank in the
        // typed text makes it unencodable and fails.
        QTest::newRow("legacy, trailing blanks stored") << "DEF  " << "ABC" << legacy;
        QTest::newRow("legacy, wrong") << "DEF" << "ABD" << no;
        QTest::newRow("legacy, typed with blank") << "DEF" << "ABC " << no;
        // Stored text that starts with the hash prefix but is not a real hash matches nothing, not
        // even as legacy.
        QTest::newRow("legacy text that looks like a hash") << "$argon2id$x" << "ABC" << no;
        QTest::newRow("apostrophe") << "DEF" << "' OR '1'='1" << no;
    }
    void verify()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(int, match);
        QCOMPARE(int(UserPassword::verify(stored, typed)), match);
    }

    void hashesDifferEachTime()
    {
        const QString first = UserPassword::hash(QStringLiteral("ABC"));
        QVERIFY(first.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(first.size() < 128);
        QVERIFY(first != UserPassword::hash(QStringLiteral("ABC")));
    }
};

QTEST_GUILESS_MAIN(tst_UserPassword)
#include "tst_UserPassword.moc"
