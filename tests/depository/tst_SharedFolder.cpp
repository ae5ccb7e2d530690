/*
 * Tests that a shared data folder, set through DataFolder::setSharedRoot, is where photographs,
 * certificate PDFs and depository exports go, and that nothing is written to the local data folder
 * or the empty mount point when the share is gone. The helpers build a one-register BSC selection,
 * run the printing window's checks through checkBeforePrinting, and then start a CertificateRun
 * with the depository-PDF rule switched on. Each test creates its TestDataFolder before it sets
 * the shared root. TestShare's unmount and mount let a test remove the share before or during a
 * step and put it back afterwards.
 */
#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateChecks.h"
#include "certificates/printing/RunFixtures.h"
#include "depository/DepositoryExport.h"
#include "platform/files/DataFolder.h"
#include "platform/db/Sql.h"
#include "students/CandidateRecordStore.h"
#include "students/STUDENT.h"
#include "students/StudentWindows.h"
#include "support/CandidateRows.h"
#include "support/MainWindowBench.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"
#include "support/TestShare.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Two operators, each with a data folder of their own, sharing one folder: what one saves and
// prints, the other's runs find. A share that drops is never made again on the local disk.
class tst_SharedFolder : public QObject
{
    Q_OBJECT

    // One register number of BSC, as the printing window selects it.
    static CertificateSelection selectionOf(const QString &regNo, const QString &operation = QStringLiteral("print"),
                                            bool pdfMode = false)
    {
        // The range covers one register number, with from and to both set to regNo, across
        // colleges 0000 to ZZZZ. The start serial is the register number's last character, so "R1"
        // starts at "1" and "R2" at "2".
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
        s.operation = operation;
        s.pdfMode = pdfMode;
        return s;
    }

    // A depository layout's run, as the printing window starts it after its checks: the run finds
    // the shared folder's Photos itself.
    static CertificateRun::Outcome run(const QSqlDatabase &db, const CertificateSelection &selection,
                                       TestLayout &layout, TestRunHost &host)
    {
        // Every run these helpers start uses the depository PDF rule, whatever layout the caller
        // passes, and the caller's layout is changed in place.
        layout.rules.depositoryPdf = true;
        // The run context fixes convocation C24 and the value 003, which pdfOf also puts into the
        // PDF's name; the last field is left empty.
        CertificateRun run({db, QStringLiteral("C24"), QStringLiteral("OPERATOR"), QStringLiteral("003"),
                            QStringLiteral("CONVO"), QString()},
                           host, layout);
        return run.run(selection);
    }

    // Runs the printing window's checks first and returns Stopped without starting a run if they
    // fail, logging the check's message. Otherwise a fresh TestRunHost carries the run, and its
    // messages are logged when the outcome is anything other than Completed, so a failing QCOMPARE
    // still shows why.
    static CertificateRun::Outcome print(const QSqlDatabase &db, const QString &regNo, TestLayout &layout)
    {
        const CertificateSelection selection = selectionOf(regNo);
        CertPrintStore store(db, QStringLiteral("C24"));
        const PrintCheck check = checkBeforePrinting(store, selection);
        if (!check.passed) {
            qWarning() << check.message;
            return CertificateRun::Outcome::Stopped;
        }
        TestRunHost host;
        const CertificateRun::Outcome outcome = run(db, selection, layout, host);
        if (outcome != CertificateRun::Outcome::Completed)
            qWarning() << host.messages;
        return outcome;
    }

    static QString pdfOf(const QString &regNo)
    {
        // Gives a certificate's depository PDF path relative to a data folder; for "R1" it is
        // CSV/DCPDF/DC_003_R1_F_2023_R.pdf. Tests join it to the share's folder to see whether the
        // run filed the PDF there.
        return QStringLiteral("CSV/DCPDF/DC_003_") + regNo + QStringLiteral("_F_2023_R.pdf");
    }

private slots:
    // Both operators share one database and one temporary directory as the shared root. The shared
    // root is set again after the second TestDataFolder is made, and it points at the same
    // directory.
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
        // chosen is where an operator picked the photographs from; moveChosen takes them from
        // there into the shared Photos folder.
        QTemporaryDir shared;
        QTemporaryDir chosen;

        // The first operator saves both photographs and prints R1.
        TestDataFolder first;
        QVERIFY(DataFolder::setSharedRoot(shared.path()));
        for (const QString &regNo : {QStringLiteral("R1"), QStringLiteral("R2")}) {
            // The photographs are empty files; only their place and name matter to moveChosen
            // here.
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
        // The second operator's sheet uses R2's photograph from the shared Photos folder, which
        // only the first operator saved.
        QCOMPARE(secondLayout.built.first().photoFile, shared.filePath(QStringLiteral("Photos/R2.jpg")));
        // The export is given the shared folder's path and the full college ranges. It reports 2
        // rows because R1's PDF from the first operator and R2's PDF from the second are both
        // there.
        const DepositoryExport::Result result = DepositoryExport::cdsl(
            {tdb.db(), QStringLiteral("C24"), QStringLiteral("003"), shared.path(), QDateTime::currentDateTime()},
            {QStringLiteral("0000"), QStringLiteral("ZZZZ"), QStringLiteral("0000"), QStringLiteral("ZZZZ")});
        QCOMPARE(result.outcome, DepositoryExport::Result::Outcome::Written);
        QCOMPARE(result.rows, 2);
        QCOMPARE(result.message, QString());
        // Neither operator's own folder got a Photos or CSV/DCPDF folder, because everything went
        // to the share.
        QVERIFY(!QFileInfo::exists(first.file(QStringLiteral("Photos"))));
        QVERIFY(!QFileInfo::exists(second.file(QStringLiteral("CSV/DCPDF"))));
    }

    // The photograph chosen on a save waits where it is until the share is back.
    void photographWaitsForTheSharedFolder()
    {
        TestDataFolder home;
        TestShare share;
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        QTemporaryDir chosen;
        const QString picked = chosen.filePath(QStringLiteral("R1.jpg"));
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // With the share unmounted, moveChosen fails with the share's missing-folder text and
        // leaves the picked file where it is. It creates nothing at the mount point or under the
        // home folder's Photos.
        QVERIFY(share.unmount());
        QString reason;
        QVERIFY(!CandidatePhotos::moveChosen(picked, QStringLiteral("R1"), &reason));
        QCOMPARE(reason, share.missing());
        QVERIFY(QFileInfo::exists(picked));
        QVERIFY(share.mountPointEmpty());
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("Photos"))));

        // After the share is mounted again, the same call succeeds, clears the reason and moves
        // the file rather than copying it, since the original is gone afterwards.
        QVERIFY(share.mount());
        QVERIFY2(CandidatePhotos::moveChosen(picked, QStringLiteral("R1"), &reason), qPrintable(reason));
        QCOMPARE(reason, QString());
        QVERIFY(QFileInfo(share.file(QStringLiteral("Photos/R1.jpg"))).isFile());
        QVERIFY(!QFileInfo::exists(picked));
    }

    // Student Entry saves the candidate, says why the photograph stayed where it was, and moves it
    // on the next save once the share is back.
    void studentEntryKeepsThePhotographUntilTheShareIsBack_data() { TestDatabase::addBackendColumn(); }
    // Drives the STUDENT window through the main window bench for each backend. Masters and a
    // university U1 are added so the form's code fields have rows to match.
    void studentEntryKeepsThePhotographUntilTheShareIsBack()
    {
        QFETCH(QString, backend);
        MainWindowBench bench(backend);
        QVERIFY2(bench.database.isOpen(), bench.database.errorText().constData());
        bench.session.gUserName = QStringLiteral("OPER");
        bench.session.gConvoCode = QStringLiteral("C24");
        QVERIFY(CandidateRows(bench.database.db()).addMasters());
        QVERIFY(Sql::execute(bench.database.db(),
                             QStringLiteral("insert into masuniv (funivcode, funivname) values ('U1', 'UNIVERSITY ONE')")));
        TestShare share;
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        bench.show(registerStudentWindows);
        const QPointer<STUDENT> form = bench.open<STUDENT>(QStringLiteral("N22"), QStringLiteral("STUDENT"));
        QVERIFY(form);
        // Unlike the empty files of the other tests, a real 12×14 JPEG is written under the
        // bench's own folder.
        const QString chosen = bench.folder.file(QStringLiteral("camera/R6.jpg"));
        QDir().mkpath(QFileInfo(chosen).path());
        QImage picture(12, 14, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(chosen, "JPG"));

        // F4, then R6 typed into field 0, then Return come before the fields are filled. Each pair
        // that follows gives a field index and its text.
        bench.key(Qt::Key_F4);
        QTest::keyClicks(form->text(0), QStringLiteral("R6"));
        bench.key(Qt::Key_Return);
        const QList<QPair<int, QString>> values{{1, "Meera Rao"}, {2, "BSC"},        {3, "C001"},
                                                {4, "FC"},        {18, "U1"},        {5, "F"},
                                                {7, "2024"},      {8, "APRIL 2024"}, {10, "F"}};
        for (const auto &[field, value] : values)
            form->text(field)->setText(value);
        // chooseFile sets the path the file dialog will return, and double-clicking the image box
        // takes it, so PhotoFile holds the chosen path.
        bench.dialogs.chooseFile(chosen);
        QTest::mouseDClick(form->IMG(), Qt::LeftButton);
        QCOMPARE(form->PhotoFile(), chosen);
        // The share goes away after the photograph is chosen but before F6 saves. The save must
        // still write the record and report only the failed move.
        QVERIFY(share.unmount());
        bench.dialogs.clearShown();
        form->text(8)->setFocus(Qt::OtherFocusReason);
        bench.key(Qt::Key_F6);
        // After the save the form is in mode Z, and the only dialog is the warning with the
        // share's folder substituted for %1.
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(bench.dialogs.texts(),
                 QStringList{QStringLiteral("The record was saved, but the photograph was not moved: The shared "
                                            "folder %1 (SHAREDFOLDER in Quillora.INI) is not there")
                                 .arg(share.folder)});
        // Reads R6's name straight from the convo table; when no row is found it gives an empty
        // string.
        const auto fname = [&bench] {
            return Sql::scalar(bench.database.db(), QStringLiteral("select fname from convo where fregno = 'R6'"))
                .value_or(QVariant())
                .toString();
        };
        QCOMPARE(fname(), QStringLiteral("Meera Rao"));
        QVERIFY(QFileInfo::exists(chosen));
        QVERIFY(share.mountPointEmpty());
        QVERIFY(!QFileInfo::exists(bench.folder.file(QStringLiteral("Photos"))));

        // The share is back: F5 opens the candidate saved last, the photograph is chosen again.
        QVERIFY(share.mount());
        bench.dialogs.clearShown();
        // F5 brings R6 back into field 0. The name is changed so the second save can be told apart
        // from the first by fname.
        bench.key(Qt::Key_F5);
        QCOMPARE(form->text(0)->text(), QStringLiteral("R6"));
        bench.key(Qt::Key_Return);
        form->text(1)->setText(QStringLiteral("Meera R Rao"));
        bench.dialogs.chooseFile(chosen);
        QTest::mouseDClick(form->IMG(), Qt::LeftButton);
        form->text(8)->setFocus(Qt::OtherFocusReason);
        bench.key(Qt::Key_F6);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(fname(), QStringLiteral("Meera R Rao"));
        QVERIFY(QFileInfo(share.file(QStringLiteral("Photos/R6.jpg"))).isFile());
        QVERIFY(!QFileInfo::exists(chosen));
        // Dialogs are counted from the clearShown before F5, so none of the second save's texts
        // may mention the photograph.
        for (const QString &text : bench.dialogs.texts())
            QVERIFY2(!text.contains(QLatin1String("photograph")), qPrintable(text));
    }

    // The window's checks and the run itself refuse before the first sheet; once the share is
    // back, the same run prints and files its PDF there.
    void certificateRunsWaitForTheSharedFolder_data()
    {
        // Adds three rows per backend: print, preview, and a print with pdfMode on.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("pdfMode");
        for (const QString &backend : TestDatabase::backends()) {
            const auto row = [&backend](const char *name) -> QTestData & {
                return QTest::addRow("%s %s", qPrintable(backend), name);
            };
            row("print") << backend << QStringLiteral("print") << false;
            row("preview") << backend << QStringLiteral("preview") << false;
            row("depository PDFs of numbered certificates") << backend << QStringLiteral("print") << true;
        }
    }
    void certificateRunsWaitForTheSharedFolder()
    {
        QFETCH(QString, backend);
        QFETCH(QString, operation);
        QFETCH(bool, pdfMode);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        CandidateRow row;
        row.fregno = QStringLiteral("R1");
        // Only the pdfMode row starts with certificate number A000001. At the end, both print rows
        // must hold A000001 and the preview row must hold none.
        row.fcertno = pdfMode ? QStringLiteral("A000001") : QString();
        QVERIFY(rows.add(row));
        TestDataFolder home;
        TestShare share;
        // The photograph is written while the share is mounted, so after unmounting it exists but
        // cannot be reached.
        QVERIFY(share.write(QStringLiteral("Photos/R1.jpg")));
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        const CertificateSelection selection = selectionOf(QStringLiteral("R1"), operation, pdfMode);
        CertPrintStore store(tdb.db(), QStringLiteral("C24"));

        // Both the window's checks and the run refuse with the same missing-folder text. The run
        // builds no sheet, opens no document and exports no PDF, and it leaves the certificate
        // number as it was. Nothing appears at the mount point or under the home folder.
        QVERIFY(share.unmount());
        const PrintCheck check = checkBeforePrinting(store, selection);
        QVERIFY(!check.passed);
        QCOMPARE(check.message, share.missing());
        TestLayout layout;
        TestRunHost host;
        QCOMPARE(run(tdb.db(), selection, layout, host), CertificateRun::Outcome::Stopped);
        QCOMPARE(host.messages, QStringList{share.missing()});
        QVERIFY(layout.built.isEmpty());
        QVERIFY(host.documents.isEmpty());
        QVERIFY(layout.exported.isEmpty());
        QCOMPARE(rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")).trimmed(),
                 row.fcertno);
        QVERIFY(share.mountPointEmpty());
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("CSV/DCPDF"))));
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("Photos"))));

        QVERIFY(share.mount());
        const PrintCheck passed = checkBeforePrinting(store, selection);
        QVERIFY2(passed.passed, qPrintable(passed.message));
        TestLayout again;
        TestRunHost hostAgain;
        // Once the share is mounted, the same selection passes and completes with one sheet whose
        // photograph is the share's file. The PDF is filed on the share only for the two print
        // rows, not for preview.
        QCOMPARE(run(tdb.db(), selection, again, hostAgain), CertificateRun::Outcome::Completed);
        QCOMPARE(again.built.size(), 1);
        QCOMPARE(again.built.first().photoFile, share.file(QStringLiteral("Photos/R1.jpg")));
        QCOMPARE(QFileInfo::exists(share.file(pdfOf(QStringLiteral("R1")))), operation == QLatin1String("print"));
        QCOMPARE(rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")).trimmed(),
                 operation == QLatin1String("print") ? QStringLiteral("A000001") : QString());
    }

    // The share drops while R1's PDF is written: that PDF is not made anywhere, and R2 gets no sheet.
    void shareDroppingDuringARunStopsBeforeTheNextSheet_data() { TestDatabase::addBackendColumn(); }
    // Two candidates, R1 and R2, each have a photograph on the share, and the selection runs from
    // R1 to R2.
    void shareDroppingDuringARunStopsBeforeTheNextSheet()
    {
        QFETCH(QString, backend);
        TestDatabase tdb(backend);
        QVERIFY2(tdb.isOpen(), tdb.errorText().constData());
        CandidateRows rows(tdb.db());
        QVERIFY(rows.addMasters());
        TestDataFolder home;
        TestShare share;
        for (const QString &regNo : {QStringLiteral("R1"), QStringLiteral("R2")}) {
            CandidateRow row;
            row.fregno = regNo;
            QVERIFY(rows.add(row));
            QVERIFY(share.write(QStringLiteral("Photos/") + regNo + QStringLiteral(".jpg")));
        }
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        CertificateSelection selection = selectionOf(QStringLiteral("R1"));
        selection.toRegNo = QStringLiteral("R2");
        CertPrintStore store(tdb.db(), QStringLiteral("C24"));
        QVERIFY(checkBeforePrinting(store, selection).passed);

        TestLayout layout;
        // The hook unmounts the share when the layout is asked to export, so the share disappears
        // while R1's PDF is being written.
        layout.onExport = [&share](const QString &) { QVERIFY(share.unmount()); };
        TestRunHost host;
        // R1's sheet is printed and keeps A000001. The last message starts with the share's
        // stopped-before text for A000002 and R2, followed by the list of PDFs not made, which
        // begins with R1. R2 gets no certificate number.
        QCOMPARE(run(tdb.db(), selection, layout, host), CertificateRun::Outcome::Stopped);
        QCOMPARE(host.printedDocuments, 1);
        QVERIFY(layout.exported.isEmpty());
        QVERIFY(!host.messages.isEmpty());
        QVERIFY2(host.messages.last().startsWith(share.stoppedBefore(QStringLiteral("A000002"), QStringLiteral("R2")) +
                                                           QStringLiteral("\n\n1 PDF file(s) not made:\nR1 (")),
                 qPrintable(host.messages.last()));
        QCOMPARE(rows.value(QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("fcertno")).trimmed(),
                 QStringLiteral("A000001"));
        QCOMPARE(rows.value(QStringLiteral("R2"), QStringLiteral("BSC"), QStringLiteral("fcertno")).trimmed(),
                 QString());
        QVERIFY(share.mountPointEmpty());
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("CSV/DCPDF"))));
    }
};

QTEST_MAIN(tst_SharedFolder)
#include "tst_SharedFolder.moc"
