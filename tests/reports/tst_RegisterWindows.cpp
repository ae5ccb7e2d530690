/*
 * Drives four report windows through RegisterBench, which seeds a test database, shows the main
 * window with registerReportWindows and opens a window by its menu code and class name. It then
 * types into boxes, presses keys and records what each preview showed and each message box said.
 * Every slot seeds its rows before showing the main window and opening the window under test. A
 * reply is set with dialogs.answer before the step that raises a message box, so the box is
 * answered when it appears and its text and title can be checked afterwards.
 */
#include "RegisterBench.h"
#include "ReportRows.h"
#include "core/forms/DateBox.h"
#include "platform/files/DataFolder.h"
#include "reports/windows/CERTCANLIST.h"
#include "reports/windows/MISMATCHLIST.h"
#include "reports/windows/ONLINELIST.h"
#include "reports/windows/ReportWindows.h"
#include "reports/windows/STUDACTLIST.h"
#include "support/TestShare.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>

// The activated list, the online list, the cancelled-certificate list and the mismatch
// report in the program's main window, driven by their keys.
class tst_RegisterWindows : public QObject
{
    Q_OBJECT

private slots:
    // text(0) and text(3) form one range pair and text(1) and text(2) the other, as the focus and
    // fill checks below show.
    void activatedListByKeys()
    {
        RegisterBench b;
        QVERIFY(addReportMasters(b.database.db()));
        QVERIFY(addCandidate(b.database.db(), QStringLiteral("R1"), QStringLiteral("BA"), QStringLiteral("0012"),
                             QStringLiteral("C26")));
        b.show(registerReportWindows);
        QPointer<STUDACTLIST> w = b.open<STUDACTLIST>(QStringLiteral("N32"), QStringLiteral("STUDACTLIST"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Activated Student List . . ."));

        // Zeros only widen the range; any other code, also one of letters, is copied.
        b.typeAndTab(w->text(0), QStringLiteral("00"));
        // A code of zeros becomes the lowest bound "0000", the partner box gets "ZZZZ", and Tab
        // jumps straight to that partner.
        QCOMPARE(w->text(0)->text(), QStringLiteral("0000"));
        QCOMPARE(w->text(3)->text(), QStringLiteral("ZZZZ"));
        QCOMPARE(QApplication::focusWidget(), w->text(3));
        // Lower-case letters are copied to the partner in upper case, "ba" giving "BA".
        b.typeAndTab(w->text(0), QStringLiteral("ba"));
        QCOMPARE(w->text(3)->text(), QStringLiteral("BA"));
        w->text(1)->setFocus();
        b.type(QStringLiteral("0"));
        // Return fills the partner the same way Tab does and moves the focus to it.
        b.key(Qt::Key_Return);
        QCOMPARE(w->text(2)->text(), QStringLiteral("ZZZZ"));
        QCOMPARE(QApplication::focusWidget(), w->text(2));

        // With chk(0) ticked the report is the pending-photos variant, as its heading shows.
        w->chk(0)->setChecked(true);
        b.preview();
        // previewed gains one entry of text for each preview that opens.
        QCOMPARE(b.previewed.size(), 1);
        QVERIFY(b.previewed.first().contains(QStringLiteral("STUDENT DETAILS (ALL) - PENDING PHOTOS")));
        QVERIFY(b.previewed.first().contains(QStringLiteral("R1")));

        // A range without candidates.
        b.dialogs.answer(MsgAnswer::Ok);
        // Only R1 with degree BA exists, so the range MA..MA selects nobody.
        w->text(0)->setText(QStringLiteral("MA"));
        w->text(3)->setText(QStringLiteral("MA"));
        b.preview();
        QCOMPARE(b.dialogs.shown().last().text, QStringLiteral("No Records Found"));
        QCOMPARE(b.dialogs.shown().last().title, QStringLiteral("Photo pending list"));
        // The empty range opens no preview, so the count stays at one.
        QCOMPARE(b.previewed.size(), 1);
    }

    // The photo scan stores every candidate's flag: while the shared folder is gone the list
    // refuses before it scans, so no candidate is marked as missing a photograph.
    void activatedListWaitsForTheSharedFolder_data() { TestDatabase::addBackendColumn(); }
    // Runs once for each backend row that addBackendColumn adds.
    void activatedListWaitsForTheSharedFolder()
    {
        QFETCH(QString, backend);
        RegisterBench b(backend);
        // QVERIFY2 prints the database's own error if that backend cannot be opened.
        QVERIFY2(b.database.isOpen(), b.database.errorText().constData());
        const QSqlDatabase db = b.database.db();
        QVERIFY(addReportMasters(db));
        // Both candidates start with isexist 1, so any 0 seen later can only come from the photo
        // scan.
        for (const char *regNo : {"R1", "R2"})
            QVERIFY(addCandidate(db, QLatin1String(regNo), QStringLiteral("BA"), QStringLiteral("0012"),
                                 QStringLiteral("C26"), {{QStringLiteral("isexist"), QStringLiteral("1")}}));
        TestShare share;
        // Only R1 gets a photograph in the share's Photos folder.
        QVERIFY(share.write(QStringLiteral("Photos/R1.jpg")));
        QVERIFY(DataFolder::setSharedRoot(share.folder));
        b.show(registerReportWindows);
        QPointer<STUDACTLIST> w = b.open<STUDACTLIST>(QStringLiteral("N32"), QStringLiteral("STUDACTLIST"));
        QVERIFY(w);
        w->text(0)->setText(QStringLiteral("BA"));
        w->text(3)->setText(QStringLiteral("BA"));
        w->text(1)->setText(QStringLiteral("0000"));
        w->text(2)->setText(QStringLiteral("ZZZZ"));
        w->chk(0)->setChecked(true);
        // Lists each candidate's flag as "regno=isexist" in regno order, e.g. "R1=1", so the two
        // runs can be compared.
        const auto flags = [&db] {
            QSqlQuery query(db);
            QStringList list;
            if (Sql::exec(query, QStringLiteral("select fregno, isexist from convo order by fregno")))
                while (query.next())
                    list << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
            return list;
        };

        // With the share unmounted the only message is the share's missing text, no preview opens,
        // both flags stay 1 and nothing is written under the mount point.
        QVERIFY(share.unmount());
        b.dialogs.answer(MsgAnswer::Ok);
        b.preview();
        QCOMPARE(b.dialogs.texts(), QStringList{share.missing()});
        QVERIFY(b.previewed.isEmpty());
        QCOMPARE(flags(), (QStringList{"R1=1", "R2=1"}));
        QVERIFY(share.mountPointEmpty());

        // Back again: only the candidate without a photograph is pending.
        QVERIFY(share.mount());
        // After remounting, the scan finds no photo for R2, sets its flag to 0 and lists it, while
        // R1 keeps 1 and is left out.
        b.preview();
        QCOMPARE(b.previewed.size(), 1);
        QVERIFY(!b.previewed.first().contains(QStringLiteral("R1")));
        QVERIFY(b.previewed.first().contains(QStringLiteral("R2")));
        QCOMPARE(flags(), (QStringList{"R1=1", "R2=0"}));
    }

    // Two paid candidates in convocations C1 and C2 must both appear, each under its own heading,
    // in a single preview.
    void onlineListByKeys()
    {
        RegisterBench b;
        QVERIFY(addReportMasters(b.database.db()));
        // Registration numbers are "R" plus the convocation code: RC1 and RC2.
        for (const char *convo : {"C1", "C2"})
            QVERIFY(addCandidate(b.database.db(), QStringLiteral("R") + QLatin1String(convo), QStringLiteral("BA"),
                                 QStringLiteral("0012"), QLatin1String(convo), {{QStringLiteral("ffeepaid"), QStringLiteral("T")}}));
        b.show(registerReportWindows);
        QPointer<ONLINELIST> w = b.open<ONLINELIST>(QStringLiteral("N39"), QStringLiteral("ONLINELIST"));
        QVERIFY(w);
        // A letter code stays a bound.
        b.typeAndTab(w->text(0), QStringLiteral("BA"));
        QCOMPARE(w->text(3)->text(), QStringLiteral("BA"));
        // A zero in the first college box fills the second with "ZZZZ".
        b.typeAndTab(w->text(1), QStringLiteral("0"));
        QCOMPARE(w->text(2)->text(), QStringLiteral("ZZZZ"));
        b.preview();
        QCOMPARE(b.previewed.size(), 1);
        QVERIFY(b.previewed.first().contains(QStringLiteral("Convocation: C1")));
        QVERIFY(b.previewed.first().contains(QStringLiteral("Convocation: C2")));
    }

    // The window opens with both date boxes set to today's date and the focus in the From Date
    // box.
    void cancelledListDatesByKeys()
    {
        RegisterBench b;
        QVERIFY(addReportMasters(b.database.db()));
        const QSqlDatabase db = b.database.db();
        QVERIFY(addCandidate(db, QStringLiteral("R1"), QStringLiteral("BA"), QStringLiteral("0012"), QStringLiteral("C26")));
        // The cancelled certificate is dated 10/03/2026; Sql::toDbValue stores the date in the
        // form the current backend expects.
        QVERIFY(insertRow(db, QStringLiteral("certcan"),
                          {{QStringLiteral("fdegree"), QStringLiteral("BA")}, {QStringLiteral("fcollcode"), QStringLiteral("0012")},
                           {QStringLiteral("fregno"), QStringLiteral("R1")}, {QStringLiteral("fcertno"), QStringLiteral("A1")},
                           {QStringLiteral("fdate"), Sql::toDbValue(db, QDate(2026, 3, 10))}}));
        b.show(registerReportWindows);
        QPointer<CERTCANLIST> w = b.open<CERTCANLIST>(QStringLiteral("N35"), QStringLiteral("CERTCANLIST"));
        QVERIFY(w);
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(w->mskdt(0)->maskedText(), today);
        QCOMPARE(w->mskdt(1)->maskedText(), today);
        QCOMPARE(QApplication::focusWidget(), w->mskdt(0));
        QCOMPARE(w->statusPanel(1), QStringLiteral("From Date in dd/mm/yyyy format, Maximum length 10"));

        // A To Date before the From Date keeps the focus; equal dates pass.
        b.typeAndTab(w->mskdt(0), QStringLiteral("10032026"));
        b.dialogs.answer(MsgAnswer::Ok);
        // A To Date of 09/03/2026 is earlier than 10/03/2026, so the box refuses it with a message
        // titled "DQX".
        b.typeAndTab(w->mskdt(1), QStringLiteral("09032026"));
        QCOMPARE(b.dialogs.lastText(), QStringLiteral("From Date should be < To Date"));
        QCOMPARE(b.dialogs.shown().last().title, QStringLiteral("DQX"));
        QCOMPARE(QApplication::focusWidget(), w->mskdt(1));
        // An impossible date is refused also on the way back.
        b.dialogs.answer(MsgAnswer::Ok);
        // Ctrl+A selects the whole mask so the typed digits replace it; 31/02/2026 does not exist,
        // and leaving the box with Up still checks it.
        QTest::keyClick(w->mskdt(1), Qt::Key_A, Qt::ControlModifier);
        b.type(QStringLiteral("31022026"));
        b.key(Qt::Key_Up);
        QCOMPARE(b.dialogs.lastText(), QStringLiteral("Invalid date format"));
        QCOMPARE(QApplication::focusWidget(), w->mskdt(1));
        // Equal dates pass, and the focus moves on to the first text box.
        b.typeAndTab(w->mskdt(1), QStringLiteral("10032026"));
        QCOMPARE(QApplication::focusWidget(), w->text(0));

        // This window's first pair holds five characters, so "0" widens to "00000"/"ZZZZZ", while
        // the second pair holds four.
        b.typeAndTab(w->text(0), QStringLiteral("0"));
        QCOMPARE(w->text(0)->text(), QStringLiteral("00000"));
        QCOMPARE(w->text(1)->text(), QStringLiteral("ZZZZZ"));
        b.typeAndTab(w->text(1), QStringLiteral("ZZZZZ"));
        b.typeAndTab(w->text(2), QStringLiteral("0"));
        QCOMPARE(w->text(3)->text(), QStringLiteral("ZZZZ"));
        // Enter in the last box stays there.
        b.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->text(3));
        b.preview();
        QCOMPARE(b.previewed.size(), 1);
        // The row dated 10/03/2026 lies inside the 10/03/2026 to 10/03/2026 range.
        QVERIFY(b.previewed.first().contains(QStringLiteral("Date: 10/03/2026")));
    }

    // No masters are added, so degree XYZ has no master row and is reported in the mismatch list.
    // The N36 entry runs its report straight away and then unloads its window.
    void mismatchRunsFromItsEntry()
    {
        RegisterBench b;
        QVERIFY(addCandidate(b.database.db(), QStringLiteral("R1"), QStringLiteral("XYZ"), QStringLiteral("0012"),
                             QStringLiteral("C26")));
        b.show(registerReportWindows);
        // REP001.Prn already exists, so the first run writes REP002.Prn.
        b.folder.write(QStringLiteral("REP001.Prn"));
        // Both runs end with REP002.Prn as the report path, so the second run writes the same file
        // name again.
        for (int run = 0; run < 2; ++run) {
            // Posted before the entry is opened, so it runs once the modal preview's event loop
            // starts; it saves the preview text and closes the preview with Escape, and does
            // nothing if no modal widget is a preview.
            QTimer::singleShot(0, b.main.get(), [&b] {
                auto *window = qobject_cast<PREVIEWFRM *>(QApplication::activeModalWidget());
                if (!window)
                    return;
                b.previewed << window->textBox()->toPlainText();
                QTest::keyClick(window->textBox(), Qt::Key_Escape);
            });
            b.main->registry().open(QStringLiteral("N36"));
            b.reactivate();
            // QTRY_VERIFY keeps processing events until the registry no longer holds a loaded
            // MISMATCHLIST.
            QTRY_VERIFY(!b.main->registry().loadedWindow(QStringLiteral("MISMATCHLIST")));
            QCOMPARE(MISMATCHLIST::reportPath(), b.folder.file(QStringLiteral("REP002.Prn")));
        }
        QCOMPARE(b.previewed.size(), 2);
        // The second run's heading follows 29 blanks, and the XYZ degree is row one.
        QVERIFY(b.previewed.at(1).contains(QString(29, u' ') + QStringLiteral("MISMATCH LIST (DEGREE)")));
        QVERIFY(b.previewed.at(1).contains(QStringLiteral("  1  XYZ     ")));
        // REP002.Prn still exists after the window has closed.
        QVERIFY(QFile::exists(b.folder.file(QStringLiteral("REP002.Prn"))));
    }
};

QTEST_MAIN(tst_RegisterWindows)
#include "tst_RegisterWindows.moc"
