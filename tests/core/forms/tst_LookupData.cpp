#include "core/forms/CodeCheckStore.h"
#include "core/forms/HelpQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The look-up statement and the code check, on a small degree table.
class tst_LookupData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lookup"));
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec(QStringLiteral("create table degree (fdegree varchar(10), fdescpn varchar(60), "
                                      "fspecial varchar(30))")));
        QVERIFY(q.exec(QStringLiteral("create table convo (fconvocode varchar(4), fdegree varchar(10))")));
        const char *rows[][3] = {{"BSC", "BACHELOR OF SCIENCE", ""},
                                 {"BA", "BACHELOR OF ARTS", "HONS"},
                                 {"BA", "BACHELOR OF ARTS", "HONS"},
                                 {"MA", "MASTER OF ARTS", nullptr}};
        for (const auto &row : rows) {
            q.prepare(QStringLiteral("insert into degree values (?, ?, ?)"));
            q.addBindValue(QString::fromLatin1(row[0]));
            q.addBindValue(QString::fromLatin1(row[1]));
            q.addBindValue(row[2] ? QVariant(QString::fromLatin1(row[2])) : QVariant());
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(q.exec(QStringLiteral("insert into convo values ('C24', 'BA'), ('C24', 'MA'), ('C23', 'BSC')")));
    }

    void buildsTheStatement_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codeColumn");
        QTest::newRow("plain") << "fdegree, fdescpn" << ""
                               << "Select FDEGREE,FDESCPN from degree group by FDEGREE , FDESCPN order by FDESCPN"
                               << "FDEGREE";
        QTest::newRow("aliases")
            << "fdegree as fdegree, fdescpn as fdesc" << "fdegree <> ?"
            << "Select FDEGREE AS FDEGREE,FDESCPN AS FDESC from degree where FDEGREE <> ? group by "
               "FDEGREE,FDESCPN order by FDESCPN"
            << "FDEGREE";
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
        QVERIFY(buildHelpQuery(QStringLiteral("degree"), fields, condition, {}, query, error));
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.codeColumn, codeColumn);
    }

    void refusesWhatIsNotAStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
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
        QList<HelpEntry> entries;
        QVERIFY2(HelpListStore(m_db).load(query, entries, error), qPrintable(error));
        const QList<HelpEntry> expected{{QStringLiteral("BA"), QStringLiteral("BACHELOR OF ARTS (HONS)")},
                                        {QStringLiteral("MA"), QStringLiteral("MASTER OF ARTS")}};
        QCOMPARE(entries, expected);
    }

    void aQuotedValueStaysAValue()
    {
        HelpQuery query;
        QString error;
        QVERIFY(buildHelpQuery(QStringLiteral("degree"), QStringLiteral("fdegree, fdescpn"),
                               QStringLiteral("fdegree = ?"), {QStringLiteral("x' or '1'='1")}, query, error));
        QList<HelpEntry> entries;
        QVERIFY(HelpListStore(m_db).load(query, entries, error));
        QVERIFY(entries.isEmpty());
    }

    void reportsTheDatabaseError()
    {
        HelpQuery query;
        QString error;
        QVERIFY(buildHelpQuery(QStringLiteral("nosuchtable"), QStringLiteral("a, b"), QString(), {}, query, error));
        QList<HelpEntry> entries;
        QVERIFY(!HelpListStore(m_db).load(query, entries, error));
        QVERIFY(!error.isEmpty());
    }

    void findsCodes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("rows");
        QTest::newRow("exact") << "MA" << "" << QVariantList{} << 1;
        QTest::newRow("case and blanks") << " ba " << "" << QVariantList{} << 2;
        QTest::newRow("missing") << "PHD" << "" << QVariantList{} << 0;
        QTest::newRow("quote stays in the value") << "MA' or '1'='1" << "" << QVariantList{} << 0;
        QTest::newRow("condition") << "BA" << "fspecial = ?" << QVariantList{QStringLiteral("HONS")} << 2;
        QTest::newRow("condition excludes") << "BSC" << "fspecial = ?" << QVariantList{QStringLiteral("HONS")} << 0;
    }
    void findsCodes()
    {
        QFETCH(QString, value);
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        QFETCH(int, rows);
        const CodeLookup found = CodeCheckStore(m_db).find(QStringLiteral("degree"), QStringLiteral("fdegree"), value,
                                                           QStringLiteral("fdegree"), condition, values);
        QVERIFY2(found.ok, qPrintable(found.errorText));
        QCOMPARE(found.rows, rows);
        QCOMPARE(found.first.isEmpty(), rows == 0);
        if (rows > 0)
            QCOMPARE(found.first.value(QStringLiteral("fdegree")).toString(), value.trimmed().toUpper());
    }

    void codeCheckRefusesNames()
    {
        CodeCheckStore store(m_db);
        QVERIFY(!store.find(QStringLiteral("degree d"), QStringLiteral("fdegree"), QStringLiteral("BA"), {}, {}).ok);
        QVERIFY(!store.find(QStringLiteral("degree"), QStringLiteral("fdegree)"), QStringLiteral("BA"), {}, {}).ok);
        QVERIFY(!store.find(QStringLiteral("degree"), QStringLiteral("fdegree"), QStringLiteral("BA"),
                            QStringLiteral("1; drop table degree"), {})
                     .ok);
        QVERIFY(store.find(QStringLiteral("degree"), QStringLiteral("fdegree"), QStringLiteral("BA"),
                           QStringLiteral("fdegree desc, fdescpn"), {})
                    .ok);
    }

private:
    QSqlDatabase m_db;
};

QTEST_GUILESS_MAIN(tst_LookupData)
#include "tst_LookupData.moc"
