/*
 * Runs the look-up statement builder, the look-up list loader and the code check against every
 * backend that TestDatabase::backends lists. initTestCase opens one database per backend, fills
 * its degree and convo tables and keeps it in m_databases. The slots that query loop over all of
 * them, so each backend must give the same result. buildHelpQuery only produces the statement text
 * and its code column, refusing bad input with an error text. HelpListStore then runs that
 * statement into HelpEntry pairs, and CodeCheckStore finds a code and reports ok, the row count,
 * the first row and an error text.
 */
#include "core/forms/CodeCheckStore.h"
#include "core/forms/HelpQuery.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The look-up statement and the code check, on the program's degree and student tables, on
// every database the tests run on.
class tst_LookupData : public QObject
{
    Q_OBJECT

private:
    // One open TestDatabase per backend, held for all slots so the rows inserted in initTestCase
    // stay available.
    std::vector<std::unique_ptr<TestDatabase>> m_databases;

private slots:
    void initTestCase()
    {
        for (const QString &backend : TestDatabase::backends()) {
            auto database = std::make_unique<TestDatabase>(backend);
            // Stops at the first backend that fails to open and reports its error text.
            QVERIFY2(database->isOpen(), database->errorText());
            QSqlQuery q(database->db());
            // BA appears twice, so the listing must collapse it to one entry. BSC has an empty
            // fspecial and MA a null one.
            const char *rows[][3] = {{"BSC", "BACHELOR OF SCIENCE", ""},
                                     {"BA", "BACHELOR OF ARTS", "HONS"},
                                     {"BA", "BACHELOR OF ARTS", "HONS"},
                                     {"MA", "MASTER OF ARTS", nullptr}};
            for (const auto &row : rows) {
                q.prepare(QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values (?, ?, ?)"));
                q.addBindValue(QString::fromLatin1(row[0]));
                q.addBindValue(QString::fromLatin1(row[1]));
                // A null pointer becomes a null QVariant of string type, so the column holds NULL
                // rather than an empty string; the coalesce in listsDistinctRowsByDescription
                // treats both alike.
                q.addBindValue(row[2] ? QVariant(QString::fromLatin1(row[2])) : QVariant(QMetaType(QMetaType::QString)));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            // Convocation C24 holds BA and MA; BSC belongs only to C23.
            QVERIFY2(q.exec(QStringLiteral("insert into convo (fregno, fconvocode, fdegree) values "
                                           "('1', 'C24', 'BA'), ('2', 'C24', 'MA'), ('3', 'C23', 'BSC')")),
                     qPrintable(q.lastError().text()));
            m_databases.push_back(std::move(database));
        }
    }

    void buildsTheStatement_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codeColumn");
        // Field names are upper-cased and every column is grouped, which drops duplicate rows. The
        // statement is ordered by the second column, and the first column becomes codeColumn. The
        // text is compared exactly, spaces included.
        QTest::newRow("plain") << "fdegree, fdescpn" << ""
                               << "Select FDEGREE,FDESCPN from degree group by FDEGREE , FDESCPN order by FDESCPN"
                               << "FDEGREE";
        // Aliases stay in the select list, and the condition becomes a where clause that keeps its
        // placeholder. Ordering uses the expression FDESCPN rather than the alias.
        QTest::newRow("aliases")
            << "fdegree as fdegree, fdescpn as fdesc" << "fdegree <> ?"
            << "Select FDEGREE AS FDEGREE,FDESCPN AS FDESC from degree where FDEGREE <> ? group by "
               "FDEGREE,FDESCPN order by FDESCPN"
            << "FDEGREE";
        // When a bar is present, the fields split at it instead of at commas, so the commas inside
        // CONCAT stay within one field.
        QTest::newRow("concat splits at bar")
            << "fdegree|concat(fdescpn, ', ', fdegree) as fdesc" << ""
            << "Select FDEGREE,CONCAT(FDESCPN, ', ', FDEGREE) AS FDESC from degree group by FDEGREE , "
               "CONCAT(FDESCPN, ', ', FDEGREE) AS FDESC order by CONCAT(FDESCPN, ', ', FDEGREE)"
            << "FDEGREE";
    }
    void buildsTheStatement()
    {
        QFETCH(QString, fields);
        QFETCH(QString, condition);
        QFETCH(QString, sql);
        QFETCH(QString, codeColumn);
        HelpQuery query;
        QString error;
        // The empty braces are the list of values bound to the condition's placeholders, none
        // here.
        QVERIFY(buildHelpQuery(QStringLiteral("degree"), fields, condition, {}, query, error));
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.codeColumn, codeColumn);
    }

    void refusesWhatIsNotAStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        // A table name that carries a second statement is refused. So is a single field, which
        // leaves no description column. Both cases set an error text.
        QTest::newRow("table with a statement") << "degree; drop table degree" << "fdegree, fdescpn";
        QTest::newRow("one column") << "degree" << "fdegree";
    }
    void refusesWhatIsNotAStatement()
    {
        QFETCH(QString, table);
        QFETCH(QString, fields);
        HelpQuery query;
        QString error;
        QVERIFY(!buildHelpQuery(table, fields, QString(), {}, query, error));
        QVERIFY(!error.isEmpty());
    }

    void listsDistinctRowsByDescription()
    {
        HelpQuery query;
        QString error;
        // Lower-case condition and value: both are compared upper-cased, as codes are stored.
        QVERIFY2(buildHelpQuery(QStringLiteral("degree"),
                               QStringLiteral("fdegree as fdegree, fdescpn || case when coalesce(fspecial,'')<>'' "
                                              "then ' (' || fspecial || ')' else '' end as fdesc"),
                               QStringLiteral("fdegree in (select fdegree from convo where fconvocode = ?)"),
                               {QStringLiteral("c24")}, query, error),
                qPrintable(error));
        // BA appears once despite its two rows, with fspecial HONS added in brackets. MA's null
        // fspecial adds nothing, and BSC is left out because it belongs to C23. The rows come
        // ordered by description.
        const QList<HelpEntry> expected{{QStringLiteral("BA"), QStringLiteral("BACHELOR OF ARTS (HONS)")},
                                        {QStringLiteral("MA"), QStringLiteral("MASTER OF ARTS")}};
        for (const auto &database : m_databases) {
            QList<HelpEntry> entries;
            // A store is made for each database, so the same built query runs unchanged on every
            // backend.
            QVERIFY2(HelpListStore(database->db()).load(query, entries, error), qPrintable(error));
            QCOMPARE(entries, expected);
        }
    }

    void aQuotedValueStaysAValue()
    {
        HelpQuery query;
        QString error;
        // The quoted text is bound as a value, so it is compared whole as a code and matches no
        // row.
        QVERIFY(buildHelpQuery(QStringLiteral("degree"), QStringLiteral("fdegree, fdescpn"),
                               QStringLiteral("fdegree = ?"), {QStringLiteral("x' or '1'='1")}, query, error));
        for (const auto &database : m_databases) {
            QList<HelpEntry> entries;
            QVERIFY2(HelpListStore(database->db()).load(query, entries, error), qPrintable(error));
            QVERIFY(entries.isEmpty());
        }
    }

    void reportsTheDatabaseError()
    {
        HelpQuery query;
        QString error;
        // The builder does not check whether the table exists; only loading fails, on the database
        // side.
        QVERIFY(buildHelpQuery(QStringLiteral("nosuchtable"), QStringLiteral("a, b"), QString(), {}, query, error));
        for (const auto &database : m_databases) {
            QList<HelpEntry> entries;
            // The error is cleared for each database, so every backend must report its own.
            error.clear();
            QVERIFY(!HelpListStore(database->db()).load(query, entries, error));
            QVERIFY(!error.isEmpty());
        }
    }

    void findsCodes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("rows");
        QTest::newRow("exact") << "MA" << "" << QVariantList{} << 1;
        // The value is trimmed and upper-cased, so " ba " finds BA and counts both of its rows.
        QTest::newRow("case and blanks") << " ba " << "" << QVariantList{} << 2;
        QTest::newRow("missing") << "PHD" << "" << QVariantList{} << 0;
        QTest::newRow("quote stays in the value") << "MA' or '1'='1" << "" << QVariantList{} << 0;
        // The placeholder takes HONS: both BA rows match, while BSC, whose fspecial is empty, is
        // excluded.
        QTest::newRow("condition") << "BA" << "fspecial = ?" << QVariantList{QStringLiteral("HONS")} << 2;
        QTest::newRow("condition excludes") << "BSC" << "fspecial = ?" << QVariantList{QStringLiteral("HONS")} << 0;
    }
    void findsCodes()
    {
        QFETCH(QString, value);
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        QFETCH(int, rows);
        for (const auto &database : m_databases) {
            const CodeLookup found = CodeCheckStore(database->db())
                                         .find(QStringLiteral("degree"), QStringLiteral("fdegree"), value,
                                               QStringLiteral("fdegree"), condition, values);
            QVERIFY2(found.ok, qPrintable(found.errorText));
            QCOMPARE(found.rows, rows);
            // first holds the first matching row and is empty only when rows is 0.
            QCOMPARE(found.first.isEmpty(), rows == 0);
            if (rows > 0)
                QCOMPARE(found.first.value(QStringLiteral("fdegree")).toString(), value.trimmed().toUpper());
        }
    }

    void codeCheckRefusesNames()
    {
        CodeCheckStore store(m_databases.front()->db());
        // Names with a space or a bracket are refused before anything runs. The fourth argument
        // refuses text containing a semicolon, yet accepts a column list with a direction.
        QVERIFY(!store.find(QStringLiteral("degree d"), QStringLiteral("fdegree"), QStringLiteral("BA"), {}, {}).ok);
        QVERIFY(!store.find(QStringLiteral("degree"), QStringLiteral("fdegree)"), QStringLiteral("BA"), {}, {}).ok);
        QVERIFY(!store.find(QStringLiteral("degree"), QStringLiteral("fdegree"), QStringLiteral("BA"),
                            QStringLiteral("1; drop table degree"), {})
                     .ok);
        QVERIFY(store.find(QStringLiteral("degree"), QStringLiteral("fdegree"), QStringLiteral("BA"),
                           QStringLiteral("fdegree desc, fdescpn"), {})
                    .ok);
    }
};

// Runs without a GUI application, since only the databases are used.
QTEST_GUILESS_MAIN(tst_LookupData)
#include "tst_LookupData.moc"
