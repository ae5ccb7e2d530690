/*
 * Checks that the degree help list, built from DegreeLookup's table and fields and loaded through
 * HelpListStore, shows each description with its speciality in brackets, and the description alone
 * when the speciality is NULL or only blanks; the test runs once for each backend.
 */
#include "core/forms/HelpQuery.h"
#include "masters/data/DegreeLookup.h"
#include "platform/db/Sql.h"
#include "support/TestDatabase.h"

#include <QTest>

class tst_DegreeLookup : public QObject
{
    Q_OBJECT

private slots:
    void showsTheSpecialityInBrackets_data() { TestDatabase::addBackendColumn(); }
    void showsTheSpecialityInBrackets()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // Three degrees share one description: BSP should show B.Sc (Physics), while BSC (NULL)
        // and BSB (two spaces) both show plain B.Sc.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values "
                                                      "('BSP', 'B.Sc', 'Physics'), ('BSC', 'B.Sc', null), "
                                                      "('BSB', 'B.Sc', '  ')")));
        HelpQuery query;
        QString error;
        QVERIFY2(buildHelpQuery(DegreeLookup::table(), DegreeLookup::fields(), {}, {}, query, error),
                 qPrintable(error));
        QList<HelpEntry> entries;
        QVERIFY2(HelpListStore(tdb.db()).load(query, entries, error), qPrintable(error));
        // contains is used rather than a position, so the order of the list is not checked.
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries.contains(HelpEntry{QStringLiteral("BSP"), QStringLiteral("B.Sc (Physics)")}));
        QVERIFY(entries.contains(HelpEntry{QStringLiteral("BSC"), QStringLiteral("B.Sc")}));
        QVERIFY(entries.contains(HelpEntry{QStringLiteral("BSB"), QStringLiteral("B.Sc")}));
    }
};

QTEST_GUILESS_MAIN(tst_DegreeLookup)
#include "tst_DegreeLookup.moc"
