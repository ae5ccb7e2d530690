/*
 * Checks, on each test backend, that the activation, fee verification and rank registration stores
 * treat a candidate whose certificate number is three blanks as having no number. The data
 * function builds one row per backend and store step. Each row pairs the step with an optional
 * follow-up query and the text it should give. The test function seeds one degree, college and
 * candidate, then runs the step. It checks the outcome counts, then compares either the listed
 * register numbers or the query's value.
 */
#include "platform/db/Sql.h"
#include "support/TestDatabase.h"
#include "verification/data/ActivationStore.h"
#include "verification/data/FeeVerificationStore.h"
#include "verification/data/RankRegistrationStore.h"

#include <QDateTime>
#include <QTest>

// A certificate number of blanks is no number to the verification stores, as to the certificate
// runs: such a candidate is listed, written and withdrawn like one without a number.
class tst_VerificationStores : public QObject
{
    Q_OBJECT

    enum Step { ActivationList, ActivationSave, ActivationWithdraw, FeeList, FeeSave, FeeWithdraw, RankDate };

private slots:
    void blankCertificateNumberIsNone_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("result"); // a statement giving the candidate's state afterwards
        QTest::addColumn<QString>("expected");
        // coalesce turns a null factive into the text 'null', so a step that leaves the flag unset
        // fails the comparison instead of reading as an empty string.
        const QString active = QStringLiteral("select coalesce(factive, 'null') from convo where fregno = 'R1'");
        for (const QString &backend : TestDatabase::backends()) {
            // Row names put the backend before the case name, so the same case stays distinct
            // across backends.
            const auto row = [&](const char *name, Step step, const QString &result, const char *expected) {
                QTest::addRow("%s %s", qPrintable(backend), name)
                    << backend << int(step) << result << QString::fromLatin1(expected);
            };
            // An empty query means the answer is the comma-joined list of register numbers; "R1"
            // shows the blank-number candidate is still listed.
            row("activation lists", ActivationList, {}, "R1");
            row("activation releases", ActivationSave, active, "T");
            row("activation withdraws the range", ActivationWithdraw, active, "F");
            row("fee verification lists", FeeList, {}, "R1");
            // The candidate is seeded with ffeepaid 'T', so reading 'F' proves the save with false
            // reached the row.
            row("fee verification writes", FeeSave, QStringLiteral("select ffeepaid from convo where fregno = 'R1'"),
                "F");
            row("fee verification withdraws the college", FeeWithdraw, active, "F");
            row("rank registration dates", RankDate,
                QStringLiteral("select count(*) from convo where fregno = 'R1' and fdate is not null"), "1");
        }
    }
    void blankCertificateNumberIsNone()
    {
        QFETCH(QString, backend);
        QFETCH(int, step);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        const QSqlDatabase db = tdb.db();
        QSqlError error;
        QVERIFY(Sql::execute(db, QStringLiteral("insert into degree (fdegree, fdescpn) values ('BCOM', 'COMMERCE')")));
        QVERIFY(Sql::execute(db, QStringLiteral("insert into college (fcollcode, fcollname) values ('C01', 'FIRST')")));
        // Three blanks in fcertno is the case under test, and convocation code '024' matches the
        // code both stores are built with.
        QVERIFY2(Sql::execute(db,
                              QStringLiteral("insert into convo (fregno, fname, fdegree, fcollcode, fconvocode, "
                                             "ffeepaid, fcertno) values ('R1', 'NAME R1', 'BCOM', 'C01', '024', "
                                             "'T', '   ')"),
                              {}, &error),
                 qPrintable(error.text()));

        const ActivationStore activation(db, QStringLiteral("024"));
        const FeeVerificationStore fees(db, QStringLiteral("024"));
        // Joins the first cell of each listed row with commas; a group that is absent yields an
        // empty string.
        const auto listed = [](const std::optional<GridEntryGroup> &group) {
            QStringList regNos;
            for (const QStringList &cells : group ? group->rows : QList<QStringList>())
                regNos << cells.value(0);
            return regNos.join(QLatin1Char(','));
        };
        // Preset to success with one change and no unchanged entries, so the list steps, which
        // never assign it, still pass the outcome checks.
        GridEntryOutcome outcome{true, {}, 1, {}};
        QString answer;
        switch (step) {
        case ActivationList:
            answer =
                listed(activation.list(QStringLiteral("BCOM"), QStringLiteral("C01"), QStringLiteral("C01"), error));
            break;
        case ActivationSave:
            outcome = activation.save(QStringLiteral("BCOM"), {{QStringLiteral("R1"), true}});
            break;
        case ActivationWithdraw:
            outcome = activation.deactivate(QStringLiteral("BCOM"), QStringLiteral("C01"), QStringLiteral("C01"));
            break;
        case FeeList:
            answer = listed(fees.list(QStringLiteral("BCOM"), QStringLiteral("C01"), error));
            break;
        case FeeSave:
            outcome = fees.save(QStringLiteral("BCOM"), QStringLiteral("C01"), {{QStringLiteral("R1"), false}});
            break;
        case FeeWithdraw:
            outcome = fees.deactivate(QStringLiteral("BCOM"), QStringLiteral("C01"));
            break;
        case RankDate:
            outcome = RankRegistrationStore(db, QStringLiteral("024"), QStringLiteral("OP"))
                          .save(QStringLiteral("BCOM"), {{1, true, QStringLiteral("R1"), QStringLiteral("1"), {}}},
                                QDateTime::currentDateTime());
            break;
        }
        QVERIFY2(outcome.ok, qPrintable(Sql::errorMessage(outcome.error)));
        QCOMPARE(outcome.notChanged, QStringList());
        // Each writing step must report exactly one changed candidate, so a store that skipped the
        // blank-number row fails here.
        QCOMPARE(outcome.changed, 1);
        // Only steps with a follow-up query replace the answer; list steps keep the joined
        // register numbers.
        if (!result.isEmpty()) {
            const auto value = Sql::scalar(db, result);
            // A query that yields no value fails here rather than comparing an empty answer.
            QVERIFY(value);
            answer = value->toString();
        }
        QCOMPARE(answer, expected);
    }
};

QTEST_GUILESS_MAIN(tst_VerificationStores)
#include "tst_VerificationStores.moc"
