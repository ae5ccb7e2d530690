/*
 * Tests MasterRecordStore directly against a test database on each backend, with no windows. They
 * cover insert, find, values and navigation, update and remove, and the exact refusal messages.
 * They also check which values each table trims or keeps as given. Each test seeds rows with
 * Sql::execute and compares queryRows output, so a refusal is shown to leave the table exactly as
 * it was.
 */
#include "core/session/NavRecordset.h"
#include "masters/QueryRows.h"
#include "masters/data/MasterRecordStore.h"
#include "platform/db/Sql.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
// All degree columns, fdeleted included, in a fixed order, so that a before and after comparison
// catches any change to any row.
const QString kDegrees = QStringLiteral(
    "select fdegree, fdescpn, fdescpnkan, fspecial, fspecialkan, fcoursecode, feventid, fcredit, fdeleted "
    "from degree order by fdegree, fdescpn");
} // namespace

class tst_MasterRecordStore : public QObject
{
    Q_OBJECT

private slots:
    void insertStoresTheCodeInCapitals_data() { TestDatabase::addBackendColumn(); }
    void insertStoresTheCodeInCapitals()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // isEmpty returns std::optional<bool>; on a fresh table it holds true.
        const MasterRecordStore degrees(tdb.db(), RecordTable::degree());
        QCOMPARE(degrees.isEmpty(), std::optional<bool>(true));
        // Degree values keep their blanks; Kannada glyph codes go in unchanged.
        const QString kannada = QString::fromLatin1("\xC9\xE6'a");
        // The code is given first and the other values follow in column order. " bsp " is stored
        // as "BSP", while " B.Sc " keeps its blanks and the Kannada string is stored byte for
        // byte.
        auto outcome = degrees.insert(QStringLiteral(" bsp "), {QStringLiteral(" B.Sc "), kannada, QStringLiteral("Physics"),
                                                                QString(), QStringLiteral("C1"), QStringLiteral("E1"),
                                                                QStringLiteral("T")});
        QVERIFY2(outcome.ok(), qPrintable(outcome.message + outcome.error.text()));
        QCOMPARE(queryRows(tdb.db(), kDegrees),
                 QStringList{QStringLiteral("BSP| B.Sc |") + kannada + QStringLiteral("|Physics||C1|E1|T|<null>")});
        QCOMPARE(degrees.isEmpty(), std::optional<bool>(false));

        // Convocation values are trimmed on insert.
        const MasterRecordStore convocations(tdb.db(), RecordTable::convocation());
        // Every convocation value is trimmed, so " First " is stored as "First" and " 1st May " as
        // "1st May".
        outcome = convocations.insert(QStringLiteral("c1"), {QStringLiteral(" First "), QStringLiteral(" k "),
                                                             QStringLiteral(" 1st May "), QStringLiteral(" d ")});
        QVERIFY(outcome.ok());
        QCOMPARE(queryRows(tdb.db(), QStringLiteral("select fconvocode, fconvoname, fconvonamekan, fdate, fdatekan from masconvo")),
                 QStringList{QStringLiteral("C1|First|k|1st May|d")});

        // The row is found by its code typed in any case and with blanks, and browsed in code order.
        QVERIFY(convocations.insert(QStringLiteral("A0"), {QStringLiteral("Zero"), {}, {}, {}}).ok());
        // " c1" finds the row stored as "C1", so the lookup ignores case and surrounding blanks.
        const std::optional<QSqlRecord> found = convocations.find(QStringLiteral(" c1"));
        QVERIFY(found);
        // values returns the non-code columns of the record in the order insert takes them.
        QCOMPARE(convocations.values(*found), (QStringList{"First", "k", "1st May", "d"}));
        QVERIFY(!convocations.find(QStringLiteral("C2")));
        const std::shared_ptr<NavRecordset> nav = convocations.navigation();
        QVERIFY(nav);
        QCOMPARE(nav->count(), 2);
        // The navigation recordset holds both rows and starts at A0, the lowest code.
        QCOMPARE(nav->value(QStringLiteral("fconvocode")).toString(), QStringLiteral("A0"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        for (const QString &backend : TestDatabase::backends()) {
            // Starts a row named by its backend and case and fills the backend column; the caller
            // appends the action, code and expected message.
            const auto row = [&backend](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name))) << backend;
            };
            row("add of a code present") << "insert" << "bsc" << "This Code already exist!!";
            row("add of a code too long") << "insert" << "ABCDEF" << "Degree is longer than 5 characters.";
            // The " long" suffix puts 21 characters into values[4], the course code, whose limit
            // is 20.
            row("course code too long") << "insert long" << "NEW" << "NAD Course Code is longer than 20 characters.";
            row("edit of a code gone") << "update" << "GONE" << "Code GONE is no longer in the table; it was not changed.";
            row("edit too long") << "update long" << "BSC" << "NAD Course Code is longer than 20 characters.";
            row("edit of a row changed meanwhile") << "update stale" << "bsc"
                                                   << "Code BSC was changed by another operator since it was opened: "
                                                      "nothing was saved. Open it again.";
            row("delete of a code gone") << "remove" << "GONE" << "Code GONE is no longer in the table; nothing was deleted.";
            // The candidate row stores 'bsc ' yet still blocks BSC, so the usage check matches
            // regardless of case and trailing blank.
            row("delete of a code of candidates") << "remove" << "BSC" << "Code BSC is used by candidates and cannot be deleted.";
            row("delete of a code of certificates") << "remove" << "BCOM" << "Code BCOM is used in CERTCAN and cannot be deleted.";
        }
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into degree (fdegree, fdescpn) values ('BSC', 'B.Sc'), ('BCOM', 'B.Com')")));
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into convo (fregno, fdegree) values ('R1', 'bsc ')")));
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into certcan (fregno, fdegree) values ('R2', 'BCOM')")));
        const QStringList before = queryRows(tdb.db(), kDegrees);

        const MasterRecordStore store(tdb.db(), RecordTable::degree());
        // Seven values, as a degree insert takes them; "F" goes to the credit column.
        QStringList values{QStringLiteral("Changed"), {}, {}, {}, {}, {}, QStringLiteral("F")};
        if (action.endsWith(QLatin1String(" long")))
            values[4] = QString(21, QLatin1Char('c'));
        MasterRecordStore::Outcome outcome;
        if (action.startsWith(QLatin1String("insert")))
            outcome = store.insert(code, values);
        else if (action.startsWith(QLatin1String("update"))) {
            // The row as the window opened it; the stale edit opened it before another change.
            const std::optional<QSqlRecord> found = store.find(code);
            // For GONE nothing is found and the opened values stay empty. For BSC they are the row
            // as stored.
            QStringList opened = found ? store.values(*found) : QStringList();
            if (action.endsWith(QLatin1String(" stale")))
                opened[0] = QStringLiteral("B.Sc. (before)");
            outcome = store.update(code, values, opened);
        }
        else
            outcome = store.remove(code);
        QCOMPARE(int(outcome.result), int(MasterRecordStore::Result::Refused));
        QCOMPARE(outcome.message, message);
        // Only the row changed meanwhile is to be opened again.
        QCOMPARE(outcome.changedElsewhere, action == QLatin1String("update stale"));
        QCOMPARE(queryRows(tdb.db(), kDegrees), before);
    }

    void updateAndRemoveEveryRowOfTheCode_data() { TestDatabase::addBackendColumn(); }
    void updateAndRemoveEveryRowOfTheCode()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        // The table keeps no key: an imported class may be there twice, and still undescribed.
        QVERIFY(Sql::execute(tdb.db(), QStringLiteral("insert into class (fclasscode, fclassdesc) values "
                                                      "('FC', '?'), ('fc ', '?'), ('SC', 'Second')")));
        const MasterRecordStore store(tdb.db(), RecordTable::classes());
        // Only the Kannada description is trimmed on update.
        QVERIFY(store.update(QStringLiteral("Fc"), {QStringLiteral(" First Class "), QStringLiteral(" k ")},
                             {QStringLiteral("?"), QString()})
                    .ok());
        const QString classes = QStringLiteral("select fclasscode, fclassdesc, fclassdesckan from class order by fclasscode");
        QCOMPARE(queryRows(tdb.db(), classes), (QStringList{"FC| First Class |k", "SC|Second|<null>", "fc | First Class |k"}));

        // Removing "FC" deletes both rows of that code, and only SC remains.
        QVERIFY(store.remove(QStringLiteral("FC")).ok());
        QCOMPARE(queryRows(tdb.db(), classes), QStringList{"SC|Second|<null>"});
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application, as these tests build no widgets.
QTEST_GUILESS_MAIN(tst_MasterRecordStore)
#include "tst_MasterRecordStore.moc"
