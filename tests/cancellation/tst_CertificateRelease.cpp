/*
 * Exercises CertCanStore and RangeReleaseStore directly on each database backend, without any
 * window, plus one race between two connections on PostgreSQL. The seed gives R1 two degrees in
 * convocation 024 and reuses R1's BA certificate number for R2 in convocation 023. A release that
 * matched on fewer key columns would therefore touch the wrong rows. The log written by each
 * release is read back column by column.
 */
#include "cancellation/data/CertCanStore.h"
#include "cancellation/data/RangeReleaseStore.h"
#include "platform/db/DbConnection.h"
#include "platform/db/Sql.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QTest>
#include <thread>

// Releases and their log on each database, and two operators releasing one certificate at once.
class tst_CertificateRelease : public QObject
{
    Q_OBJECT

private:
    // The three dates go through Sql::toDbValue for the backend in use, one per inserted row.
    static bool seed(const QSqlDatabase &db)
    {
        return Sql::execute(db,
                            QStringLiteral("insert into convo (fregno, fname, fdegree, fcollcode, fconvocode, "
                                           "fcertno, fdate, factive, fprintedby) values "
                                           "('R1', 'ONE', 'BA', 'C01', '024', 'A000012', ?, 'T', 'OP1'), "
                                           "('R1', 'ONE', 'MA', 'C01', '024', 'A000013', ?, 'T', 'OP1'), "
                                           "('R2', 'TWO', 'BA', 'C01', '023', 'A000012', ?, 'T', 'OP2')"),
                            {Sql::toDbValue(db, QDate(2024, 3, 1)), Sql::toDbValue(db, QDate(2024, 3, 1)),
                             Sql::toDbValue(db, QDate(2023, 3, 1))});
    }
    static QString value(const QSqlDatabase &db, const QString &sql)
    {
        const auto v = Sql::scalar(db, sql);
        // Tells a missing row ("<no row>") from a null value ("<null>"), so a cleared column is
        // not mistaken for an absent row.
        return !v ? QStringLiteral("<no row>") : v->isNull() ? QStringLiteral("<null>") : v->toString();
    }

private slots:
    void releaseLogsAndMatchesTheWholeKey_data() { TestDatabase::addBackendColumn(); }
    void releaseLogsAndMatchesTheWholeKey()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(seed(tdb.db()));
        const QDateTime now(QDate(2026, 5, 6), QTime(14, 35));
        const CertCanStore store(tdb.db(), QStringLiteral("024"), QStringLiteral("CLERK"));
        // The second entry names a number R1's BA row does not hold. It changes nothing and comes
        // back in notChanged as "register - number".
        const GridEntryOutcome done =
            store.save(QStringLiteral("BA"), QStringLiteral("C01"),
                       {{true, QStringLiteral("R1"), QStringLiteral("A000012"), QStringLiteral("Dam'd")},
                        {true, QStringLiteral("R1"), QStringLiteral("A000099"), QStringLiteral("Wrong number")}},
                       now);
        QVERIFY2(done.ok, qPrintable(done.error.text()));
        QCOMPARE(done.notChanged, QStringList{"R1 - A000099"});
        const QSqlDatabase db = tdb.db();
        QCOMPARE(value(db, QStringLiteral("select count(*) from certcan")), QStringLiteral("1"));
        // The log stores the clock time in 12-hour form, so 14:35 is written as "02:35 pm". It
        // also holds the remarks, the operator, and the printer copied from convo.
        QCOMPARE(value(db, QStringLiteral("select fdegree || fcollcode || fregno || fcertno || ftime || fremarks || "
                                          "fusername || fprintedby from certcan")),
                 QStringLiteral("BAC01R1A00001202:35 pmDam'dCLERKOP1"));
        // The log's fdate is the date of the save time passed in, not the certificate date.
        QCOMPARE(Sql::toDate(Sql::scalar(db, QStringLiteral("select fdate from certcan")).value_or(QVariant())),
                 QDate(2026, 5, 6));
        // The release nulls the certificate number and date of R1's BA row only, and keeps its
        // active flag and printer.
        QCOMPARE(value(db, QStringLiteral("select fcertno from convo where fregno = 'R1' and fdegree = 'BA'")),
                 QStringLiteral("<null>"));
        QCOMPARE(value(db, QStringLiteral("select fdate from convo where fregno = 'R1' and fdegree = 'BA'")),
                 QStringLiteral("<null>"));
        QCOMPARE(
            value(db, QStringLiteral("select factive || fprintedby from convo where fregno = 'R1' and fdegree = 'BA'")),
            QStringLiteral("TOP1"));
        // The candidate's other degree and the same number in another convocation stay printed.
        QCOMPARE(value(db, QStringLiteral("select fcertno from convo where fregno = 'R1' and fdegree = 'MA'")),
                 QStringLiteral("A000013"));
        QCOMPARE(value(db, QStringLiteral("select fcertno from convo where fregno = 'R2'")), QStringLiteral("A000012"));

        // A range release logs with its own reason.
        const RangeReleaseStore range(db, QStringLiteral("024"), QStringLiteral("CLERK"));
        // The range store takes register and number pairs for one degree and logs each with its
        // own fixed reason.
        QVERIFY(range.release(QStringLiteral("MA"), {{QStringLiteral("R1"), QStringLiteral("A000013")}}, now).ok);
        QCOMPARE(value(db, QStringLiteral("select fremarks from certcan where fcertno = 'A000013'")),
                 QStringLiteral("Released by degree and college"));
    }

    void twoOperatorsReleaseOneCertificateOnce()
    {
        const DbTarget server = TestDatabase::postgresServer();
        if (server.host.isEmpty())
            QSKIP("DQX_TEST_PG names no PostgreSQL server");
        TestDatabase tdb(QStringLiteral("postgres"));
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        QVERIFY(seed(tdb.db()));
        const QDateTime now = QDateTime::currentDateTime();
        // Each thread opens its own named connection. The inner scope ends the use of the opened
        // handle before closeConnection removes that connection.
        auto releaseOn = [&](const QString &name) {
            GridEntryOutcome outcome;
            {
                OpenResult opened = openConnection(tdb.target(), name);
                if (opened.ok())
                    outcome =
                        RangeReleaseStore(opened.db, QStringLiteral("024"), name)
                            .release(QStringLiteral("BA"), {{QStringLiteral("R1"), QStringLiteral("A000012")}}, now);
            }
            closeConnection(name);
            return outcome;
        };
        GridEntryOutcome first;
        GridEntryOutcome second;
        // Both threads release the same certificate at once. Both calls succeed, but exactly one
        // changes the row and the other reports it unchanged, so a single log row results.
        std::thread a([&] { first = releaseOn(QStringLiteral("opA")); });
        std::thread b([&] { second = releaseOn(QStringLiteral("opB")); });
        a.join();
        b.join();
        QVERIFY2(first.ok && second.ok, qPrintable(first.error.text() + second.error.text()));
        QCOMPARE(first.changed + second.changed, 1);
        QCOMPARE(first.notChanged + second.notChanged, QStringList{"R1 - A000012"});
        QCOMPARE(value(tdb.db(), QStringLiteral("select count(*) from certcan")), QStringLiteral("1"));
    }
};

QTEST_MAIN(tst_CertificateRelease)
#include "tst_CertificateRelease.moc"
