/*
 * Tests KannadaLibraryStore on each database backend. It checks that inserted English words are
 * trimmed, that pairs are listed in a fixed sorted order, that lookup, replace and remove trim and
 * ignore case, and that each word is limited to 50 characters.
 */
#include "CandidateRows.h"
#include "students/KannadaLibraryStore.h"
#include "support/TestDatabase.h"

#include <QTest>

class tst_KannadaLibraryStore : public QObject
{
    Q_OBJECT

private slots:
    void keepsPairs_data() { TestDatabase::addBackendColumn(); }
    void keepsPairs()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        KannadaLibraryStore store(tdb.db());
        // A non-ASCII value built from Latin-1 bytes; it must come back unchanged from pairs().
        const QString kannada = QString::fromLatin1("\xba\xc9\xb8");
        // The English word is trimmed on insert, so "  Rama " is stored as "Rama".
        QVERIFY(store.insert({QStringLiteral("  Rama "), kannada}));
        QVERIFY(store.insert({QStringLiteral("Bhima"), QStringLiteral("b1")}));
        // Written without the store, so "RAMA" is a second row beside "Rama"; the expected order
        // puts upper case first.
        QVERIFY(addWordPair(tdb.db(), QStringLiteral("RAMA"), QStringLiteral("r2")));
        QCOMPARE(*store.pairs(), (QList<KannadaWordPair>{{"Bhima", "b1"}, {"RAMA", "r2"}, {"Rama", kannada}}));

        QCOMPARE(store.contains(QStringLiteral(" rama")), std::optional<bool>(true));
        QCOMPARE(store.contains(QStringLiteral("Sita")), std::optional<bool>(false));
        // Every pair of the word, whatever its case.
        QCOMPARE(store.replace({QStringLiteral("rama"), QStringLiteral("r3")}), 2);
        QCOMPARE(*store.pairs(), (QList<KannadaWordPair>{{"Bhima", "b1"}, {"RAMA", "r3"}, {"Rama", "r3"}}));
        // Remove also trims and ignores case, and returns how many rows went; no match gives 0.
        QCOMPARE(store.remove(QStringLiteral("RAMA ")), 2);
        QCOMPARE(store.remove(QStringLiteral("Sita")), 0);
        QCOMPARE(*store.pairs(), (QList<KannadaWordPair>{{"Bhima", "b1"}}));
    }

    void refusesWordsTooWide()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        KannadaLibraryStore store(tdb.db());
        // Fifty-one characters are refused and fifty accepted, so 50 is the English limit.
        QVERIFY(!store.insert({QString(51, QLatin1Char('e')), QStringLiteral("k")}));
        QVERIFY(store.error().contains(QLatin1String("English word")));
        QVERIFY(store.insert({QString(50, QLatin1Char('e')), QStringLiteral("k")}));
        // Replace signals a Kannada word that is too wide with -1 and an error naming that word.
        QCOMPARE(store.replace({QString(50, QLatin1Char('e')), QString(51, QLatin1Char('k'))}), -1);
        QVERIFY(store.error().contains(QLatin1String("Kannada word")));
    }
};

QTEST_GUILESS_MAIN(tst_KannadaLibraryStore)
#include "tst_KannadaLibraryStore.moc"
