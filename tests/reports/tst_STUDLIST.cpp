/*
 * Checks the student-list window opened as N31 through a Fixture that seeds degree BSC, college
 * 0012 and candidate R001 before showing the main window and opening the form. The slots cover how
 * report files are numbered across window activations, how the range boxes answer keys, how the
 * ledger waits for the shared photo folder, and which report or workbook a preview produces for
 * each option. Report files are named REPnnn.Prn in the bench folder, and workbooks go to its
 * Workbooks subfolder.
 */
#include "RegisterBench.h"
#include "ReportRows.h"
#include "platform/files/DataFolder.h"
#include "reports/windows/ReportWindows.h"
#include "reports/windows/STUDLIST.h"
#include "support/TestShare.h"
#include "support/XlsxReader.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

// The student-list window in the program's main window, driven by its keys.
class tst_STUDLIST : public QObject
{
    Q_OBJECT

    struct Fixture : RegisterBench
    {
        // A QPointer, so it turns null once the window is deleted, which the exit check relies on.
        QPointer<STUDLIST> form;

        Fixture()
        {
            const QSqlDatabase db = database.db();
            bool ok = insertRow(db, QStringLiteral("degree"),
                                {{QStringLiteral("fdegree"), QStringLiteral("BSC")},
                                 {QStringLiteral("fdescpn"), QStringLiteral("Bachelor of Science")},
                                 {QStringLiteral("fspecial"), QStringLiteral("Physics")}})
                      && insertRow(db, QStringLiteral("college"),
                                   {{QStringLiteral("fcollcode"), QStringLiteral("0012")},
                                    {QStringLiteral("fcollname"), QStringLiteral("Govt College")}})
                      && addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"),
                                      QStringLiteral("C26"));
            // A failed insert only logs a warning here; the slot's own checks then fail on the
            // missing rows.
            if (!ok)
                qWarning("rows not added");
            show(registerReportWindows);
            // Opened last, after the rows exist, so the window reads seeded data.
            form = open<STUDLIST>(QStringLiteral("N31"), QStringLiteral("STUDLIST"));
        }

        // Takes a box index instead of the widget, e.g. typeAndTab(0, "bsc") types into the Degree
        // box.
        void typeAndTab(int index, const QString &typed) { RegisterBench::typeAndTab(form->text(index), typed); }
    };

private slots:
    // Set once, before any slot builds a fixture.
    void initTestCase() { qputenv("DQX_NO_OPEN", "1"); }

    // With REP001 and REP002 taken, the first free name is REP003.Prn.
    void reportFileFollowsActivations()
    {
        Fixture f;
        QVERIFY(f.form);
        f.folder.write(QStringLiteral("REP001.Prn"));
        f.folder.write(QStringLiteral("REP002.Prn"));
        f.form->text(0)->setText(QStringLiteral("BSC"));
        f.form->text(1)->setText(QStringLiteral("0012"));
        f.form->text(2)->setText(QStringLiteral("0012"));

        f.preview();
        QCOMPARE(f.previewed.size(), 1);
        QVERIFY(QFile::exists(f.folder.file(QStringLiteral("REP003.Prn"))));
        QCOMPARE(f.form->reportPath(), f.folder.file(QStringLiteral("REP003.Prn")));

        // A message box and the preview's closing are no new activation: the same file again.
        f.dialogs.answer(MsgAnswer::Ok);
        // The error box is answered with Ok; since this is no new activation, the next preview
        // reuses REP003 and creates no REP004.
        f.typeAndTab(0, QStringLiteral("XYZ"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Course Code"));
        f.form->text(0)->setText(QStringLiteral("BSC"));
        f.preview();
        QCOMPARE(f.previewed.size(), 2);
        QCOMPARE(f.form->reportPath(), f.folder.file(QStringLiteral("REP003.Prn")));
        QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("REP004.Prn"))));

        // Another window active in between: the next run takes REP004 and leaves REP003.
        auto *other = new QWidget;
        QMdiSubWindow *sub = f.main->mdiArea()->addSubWindow(other);
        sub->show();
        f.main->mdiArea()->setActiveSubWindow(sub);
        // Activation happens through events, so QTRY_COMPARE waits for it to take effect.
        QTRY_COMPARE(f.main->mdiArea()->activeSubWindow(), sub);
        f.main->mdiArea()->setActiveSubWindow(f.form->subWindow());
        QTRY_COMPARE(f.main->mdiArea()->activeSubWindow(), f.form->subWindow());
        QVERIFY(f.form->reportPath().isEmpty());
        f.preview();
        QCOMPARE(f.form->reportPath(), f.folder.file(QStringLiteral("REP004.Prn")));
        QVERIFY(QFile::exists(f.folder.file(QStringLiteral("REP003.Prn"))));

        // Exit (Ctrl+T) closes the window and deletes its file.
        f.form->text(0)->setFocus();
        // QTRY_VERIFY waits until the window is deleted; only the current file, REP004, is
        // removed, and REP003 stays.
        f.key(Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(!f.form);
        QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("REP004.Prn"))));
        QVERIFY(QFile::exists(f.folder.file(QStringLiteral("REP003.Prn"))));
    }

    void boxesByKeys()
    {
        Fixture f;
        QVERIFY(f.form);
        // Typed letters are upper-cased; a known degree shows its description.
        f.typeAndTab(0, QStringLiteral("bsc"));
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("BSC"));
        QCOMPARE(f.form->text(4)->text(), QStringLiteral("Bachelor of Science"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(1));
        QCOMPARE(f.form->statusPanel(1), QStringLiteral("From College, Maximum length 4"));

        // "0" widens to "0000"/"ZZZZ", and "a12" is copied to To College in upper case.
        f.typeAndTab(1, QStringLiteral("0"));
        QCOMPARE(f.form->text(1)->text(), QStringLiteral("0000"));
        QCOMPARE(f.form->text(2)->text(), QStringLiteral("ZZZZ"));
        f.typeAndTab(1, QStringLiteral("a12"));
        QCOMPARE(f.form->text(2)->text(), QStringLiteral("A12"));

        // Enter in To College moves on to the first option; Up in Degree stays.
        f.form->text(2)->setFocus();
        f.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->chk(0));
        f.form->text(0)->setFocus();
        f.key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));

        // An unknown degree keeps the focus.
        f.dialogs.answer(MsgAnswer::Ok);
        // After an unknown code, text(4) still shows the earlier degree's description.
        f.typeAndTab(0, QStringLiteral("XYZ"));
        QCOMPARE(f.dialogs.shown().last().text, QStringLiteral("Invalid Course Code"));
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("DQX"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
        QCOMPARE(f.form->text(4)->text(), QStringLiteral("Bachelor of Science"));
    }

    // The ledger places each candidate's photograph: while the shared folder is gone it refuses
    // before it asks or writes anything; once it is back the photograph is in the ledger.
    void ledgerWaitsForTheSharedFolder()
    {
        // Needs a masconvo row for C26 besides the fixture's masters.
        Fixture f;
        QVERIFY(f.form);
        QVERIFY(insertRow(f.database.db(), QStringLiteral("masconvo"),
                          {{QStringLiteral("fconvocode"), QStringLiteral("C26")},
                           {QStringLiteral("fconvoname"), QStringLiteral("March 2026")}}));
        TestShare share;
        // An 8 by 12 gray JPEG for R001 is the one picture the ledger should embed.
        QImage photo(8, 12, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        QVERIFY(QDir().mkpath(share.file(QStringLiteral("Photos"))));
        QVERIFY(photo.save(share.file(QStringLiteral("Photos/R001.jpg")), "JPG"));
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        f.form->text(0)->setText(QStringLiteral("BSC"));
        f.form->text(1)->setText(QStringLiteral("0000"));
        f.form->text(2)->setText(QStringLiteral("ZZZZ"));
        // chk(5) is the ledger option, as the workbook and the rank-list question below show.
        f.form->chk(5)->setChecked(true);
        const auto workbooks = [&f] { return QDir(f.folder.file(QStringLiteral("Workbooks"))).entryList(QDir::Files); };

        // While the share is gone, the share's missing message is the only message, no workbook is
        // written and no preview opens; the rank-list question is never asked.
        QVERIFY(share.unmount());
        f.dialogs.answer(MsgAnswer::Ok);
        f.preview();
        QCOMPARE(f.dialogs.texts(), QStringList{share.missing()});
        QVERIFY(workbooks().isEmpty());
        QVERIFY(f.previewed.isEmpty());

        QVERIFY(share.mount());
        // Earlier messages are cleared so texts() holds only this run's question.
        f.dialogs.clearShown();
        f.dialogs.answer(MsgAnswer::No); // the whole convocation, not the rank list
        f.preview();
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Do you want to generate Ledger only for Rank Students?")});
        QCOMPARE(workbooks().size(), 1);
        XlsxReader ledger;
        // XlsxReader's error text is printed if the workbook cannot be read.
        QVERIFY2(ledger.open(f.folder.file(QStringLiteral("Workbooks/")) + workbooks().first()),
                 qPrintable(ledger.error()));
        QVERIFY(ledger.sheetAt(0));
        // The first sheet carries exactly one picture, R001's photograph.
        QCOMPARE(ledger.sheetAt(0)->pictures.size(), 1);
    }

    void previewChecksAndChoosesTheReport()
    {
        Fixture f;
        QVERIFY(f.form);
        // An empty mandatory box stops the preview before anything runs.
        f.dialogs.answer(MsgAnswer::Ok);
        // No boxes are filled yet, so the preview stops with a message before any REP file is
        // created.
        f.preview();
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Information should be entered"));
        QVERIFY(f.previewed.isEmpty());
        QVERIFY(QDir(f.folder.path()).entryList({QStringLiteral("REP*")}).isEmpty());

        f.form->text(0)->setText(QStringLiteral("BSC"));
        f.form->text(1)->setText(QStringLiteral("0000"));
        f.form->text(2)->setText(QStringLiteral("ZZZZ"));
        // With both chk(2) and chk(5) ticked, a text report is previewed, and the check below
        // finds its Elig. column.
        f.form->chk(2)->setChecked(true);
        f.form->chk(5)->setChecked(true);
        f.preview();
        QCOMPARE(f.previewed.size(), 1);
        QVERIFY(reportLines(f.form->reportPath()).join(QLatin1Char('\n')).contains(QStringLiteral("Elig.")));

        // A workbook instead: its file in Workbooks, no preview of the earlier report; Kannada
        // names win over the ledger.
        f.form->chk(2)->setChecked(false);
        f.form->chk(1)->setChecked(true);
        f.preview();
        QCOMPARE(f.previewed.size(), 1);
        const QStringList books = QDir(f.folder.file(QStringLiteral("Workbooks"))).entryList(QDir::Files);
        // Only one workbook exists, so the earlier chk(2) and chk(5) run wrote none.
        QCOMPARE(books.size(), 1);
        QVERIFY(books.first().startsWith(QStringLiteral("Kannada names BSC ")));

        // A workbook with nothing selected: its own message, focus to From College, no file.
        f.form->text(1)->setText(QStringLiteral("9000"));
        f.form->text(2)->setText(QStringLiteral("9000"));
        f.dialogs.answer(MsgAnswer::Ok);
        f.preview();
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No Records found for the given range"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(1));
        QCOMPARE(QDir(f.folder.file(QStringLiteral("Workbooks"))).entryList(QDir::Files).size(), 1);
        f.form->chk(1)->setChecked(false);

        // Nothing selected: the message, focus to Degree, no preview.
        f.form->chk(5)->setChecked(false);
        f.dialogs.answer(MsgAnswer::Ok);
        f.preview();
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No records found for the range"));
        QCOMPARE(f.previewed.size(), 1);
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
    }
};

QTEST_MAIN(tst_STUDLIST)
#include "tst_STUDLIST.moc"
