#include "certificates/printing/RunFixtures.h"
#include "depository/DepositoryExport.h"
#include "platform/files/DataFolder.h"
#include "students/CandidateRecordStore.h"
#include "support/CandidateRows.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Two operators, each with a data folder of their own, sharing one folder: what one saves and
// prints, the other's runs find.
class tst_SharedFolder : public QObject
{
    Q_OBJECT

    // A depository layout's print run over one register number, as the printing window starts it.
    static CertificateRun::Outcome print(const QSqlDatabase &db, const QString &regNo, TestLayout &layout)
    {
        TestRunHost host;
        layout.rules.depositoryPdf = true;
        DataFolder::ensureFolder(QStringLiteral("CSV/DCPDF")); // as the window's checks do
        CertificateRun run({db, QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("003"),
                            QStringLiteral("CONVO"), DataFolder::path(QStringLiteral("Photos"))},
                           host, layout);
        CertificateSelection s;
        s.degree = QStringLiteral("BSC");
        s.fromCollege = QStringLiteral("0000");
        s.toCollege = QStringLiteral("ZZZZ");
        s.fromRegNo = regNo;
        s.toRegNo = regNo;
        s.prefix = QStringLiteral("A");
        s.startSerial = regNo.right(1);
        s.certType = QStringLiteral("1");
        s.convDate = QStringLiteral("12th March 2024");
        s.certDate = QStringLiteral("15/03/2024");
        s.operation = QStringLiteral("print");
        const CertificateRun::Outcome outcome = run.run(s);
        if (outcome != CertificateRun::Outcome::Completed)
            qWarning() << host.messages;
        return outcome;
    }

private slots:
    void secondOperatorFindsTheFirstOnesFiles()
    {
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        for (const char *regNo : {"R1", "R2"}) {
            CandidateRow row;
            row.fregno = QLatin1String(regNo);
            QVERIFY(rows.add(row));
        }
        QTemporaryDir shared;
        QTemporaryDir chosen;

        // The first operator saves both photographs and prints R1.
        TestDataFolder first;
        QVERIFY(DataFolder::setSharedRoot(shared.path()));
        for (const QString &regNo : {QStringLiteral("R1"), QStringLiteral("R2")}) {
            QFile picked(chosen.filePath(regNo + QStringLiteral(".jpg")));
            QVERIFY(picked.open(QIODevice::WriteOnly));
            picked.close();
            QString reason;
            QVERIFY2(CandidatePhotos::moveChosen(picked.fileName(), regNo, &reason), qPrintable(reason));
        }
        TestLayout firstLayout;
        QCOMPARE(print(tdb.db(), QStringLiteral("R1"), firstLayout), CertificateRun::Outcome::Completed);

        // The second prints R2 with the photograph the first saved; its export lists both PDFs.
        TestDataFolder second;
        QVERIFY(DataFolder::setSharedRoot(shared.path()));
        TestLayout secondLayout;
        QCOMPARE(print(tdb.db(), QStringLiteral("R2"), secondLayout), CertificateRun::Outcome::Completed);
        QCOMPARE(secondLayout.built.size(), 1);
        QCOMPARE(secondLayout.built.first().photoFile, shared.filePath(QStringLiteral("Photos/R2.jpg")));
        const DepositoryExport::Result result = DepositoryExport::cdsl(
            {tdb.db(), QStringLiteral("C24"), QStringLiteral("003"), DataFolder::sharedRoot(), QDateTime::currentDateTime()},
            {QStringLiteral("0000"), QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")});
        QCOMPARE(result.outcome, DepositoryExport::Result::Outcome::Written);
        QCOMPARE(result.rows, 2);
        QCOMPARE(result.message, QString());
        QVERIFY(!QFileInfo::exists(first.file(QStringLiteral("Photos"))));
        QVERIFY(!QFileInfo::exists(second.file(QStringLiteral("CSV/DCPDF"))));
    }
};

QTEST_MAIN(tst_SharedFolder)
#include "tst_SharedFolder.moc"
