/*
 * Drives the single cancellation, range release and latest-run release windows through the main
 * window with key presses, on five seeded candidates. Each test checks what the grid shows, which
 * dialogs appear, which rows reach the certcan log, and what is left on the candidate's convo row.
 * The candidates differ in certificate number, certificate date, printer and active flag, and the
 * listing-order and release tests depend on those differences.
 */
#include "cancellation/windows/CERTCAN.h"
#include "cancellation/windows/CERTCANRANGE.h"
#include "cancellation/windows/CancellationWindows.h"
#include "cancellation/windows/RECCERT.h"
#include "support/FocusTakingBoxes.h"
#include "support/GridEntryBench.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

// The three cancellation windows in the program's main window, driven by their keys.
class tst_CancellationWindows : public QObject
{
    Q_OBJECT

private:
    // R1 has a full print record and the active flag. R3 shares R1's certificate date, while R2
    // and R4 are one and two days later. R4 has no printer, and R5 has no certificate at all.
    struct Fixture : GridEntryBench
    {
        explicit Fixture(const QString &backend) : GridEntryBench(backend)
        {
            session.gUserName = QStringLiteral("CLERK");
            const QDate printed(2024, 3, 1);
            candidate(QStringLiteral("R1"), {{"fcertno", "A000012"},
                                             {"fdate", printed},
                                             {"factive", "T"},
                                             {"fprintedby", "OP1"},
                                             {"fprintdate", printed},
                                             {"fprinttime", "10:00 am"}});
            candidate(QStringLiteral("R2"),
                      {{"fcertno", "A000007"}, {"fdate", printed.addDays(1)}, {"fprintedby", "OP1"}});
            candidate(QStringLiteral("R3"), {{"fcertno", "A000008"}, {"fdate", printed}, {"fprintedby", "OP2"}});
            candidate(QStringLiteral("R4"), {{"fcertno", "A000009"}, {"fdate", printed.addDays(2)}});
            candidate(QStringLiteral("R5"));
            show(registerCancellationWindows);
        }
        // Reads one certcan column for a register number. The column name is pasted into the SQL
        // text, so only literal names from the tests are passed.
        QString log(const char *column, const QString &regNo) const
        {
            return value(QStringLiteral("select ") + QLatin1String(column) +
                             QStringLiteral(" from certcan where fregno = ?"),
                         {regNo});
        }
        int logRows() const { return value(QStringLiteral("select count(*) from certcan")).toInt(); }
    };

private slots:
    void singleCancellationLogsAndReleases_data() { TestDatabase::addBackendColumn(); }
    void singleCancellationLogsAndReleases()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QPointer<CERTCAN> form = f.open<CERTCAN>(QStringLiteral("N25"), QStringLiteral("CERTCAN"));
        QVERIFY(form);
        // F4 with degree and college fills in the header and leaves the focus in the grid.
        f.enter(Qt::Key_F4, {QStringLiteral("BA"), QStringLiteral("C01")});
        QCOMPARE(QApplication::focusWidget(), form->spread());
        f.typeKeys(QStringLiteral("R5")); // no certificate printed
        f.key(Qt::Key_Tab);
        // R5 holds no certificate number, so its lookup is refused with this message.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No certificate printed for this Reg. No."));
        f.typeKeys(QStringLiteral("R1"));
        f.key(Qt::Key_Tab);
        // The certificate number found for R1 is shown and locked in column 3, and the cursor
        // moves on to the reason in column 4.
        QCOMPARE(form->spread()->cellText(3, 1), QStringLiteral("A000012"));
        QCOMPARE(form->spread()->activeCol(), 4);
        QVERIFY(form->spread()->isCellLocked(3, 1));
        f.typeKeys(QStringLiteral("Dam'd"));
        f.key(Qt::Key_F6);
        // A successful save shows one dialog and ends the entry in mode Z.
        QCOMPARE(f.dialogs.texts().size(), 1);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.logRows(), 1);
        QCOMPARE(f.log("fcertno", "R1"), QStringLiteral("A000012"));
        QCOMPARE(f.log("fremarks", "R1"), QStringLiteral("Dam'd"));
        QCOMPARE(f.log("fusername", "R1"), QStringLiteral("CLERK"));
        QCOMPARE(f.log("fprintedby", "R1"), QStringLiteral("OP1"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d [ap]m$")).match(f.log("ftime", "R1")).hasMatch());
        // The release clears only the certificate number and date on convo; the active flag,
        // printer and print time stay.
        QCOMPARE(f.convo("fcertno", "R1"), QStringLiteral("<null>"));
        QCOMPARE(f.convo("fdate", "R1"), QStringLiteral("<null>"));
        QCOMPARE(f.convo("factive", "R1"), QStringLiteral("T"));
        QCOMPARE(f.convo("fprintedby", "R1"), QStringLiteral("OP1"));
        QCOMPARE(f.convo("fprinttime", "R1"), QStringLiteral("10:00 am"));

        // The earlier cancellation is listed again with an add row after it.
        f.enter(Qt::Key_F4, {QStringLiteral("BA"), QStringLiteral("C01")});
        // Listing again shows the logged R1 as an existing row (status E), followed by an empty
        // add row (status A).
        QCOMPARE(GridEntryBench::cells(form->spread(), 1), (QStringList{"R1", ""}));
        QCOMPARE(form->RowStatus(1), QStringLiteral("E"));
        QCOMPARE(form->RowStatus(2), QStringLiteral("A"));
    }

    void aFailedReleaseKeepsTheGridAndWritesNothing()
    {
        Fixture f(QStringLiteral("sqlite"));
        // The trigger aborts every update of convo, so the release itself fails with the trigger's
        // text.
        QVERIFY(f.exec("create trigger no_release before update on convo begin select raise(abort, 'refused'); end"));
        QPointer<CERTCAN> form = f.open<CERTCAN>(QStringLiteral("N25"), QStringLiteral("CERTCAN"));
        f.enter(Qt::Key_F4, {QStringLiteral("BA"), QStringLiteral("C01")});
        f.typeKeys(QStringLiteral("R1"));
        f.key(Qt::Key_Tab);
        f.typeKeys(QStringLiteral("Torn"));
        f.key(Qt::Key_F6);
        QVERIFY(f.dialogs.lastText().contains(QStringLiteral("refused")));
        // After the failure the form stays in add mode with its typed row, and no log row is left
        // behind, so the log and the release succeed or fail together.
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        QCOMPARE(form->spread()->cellText(1, 1), QStringLiteral("R1"));
        QCOMPARE(f.logRows(), 0);
        QCOMPARE(f.convo("fcertno", "R1"), QStringLiteral("A000012"));
    }

    // "Confirm cancel" takes the focus from the empty Reason: no check runs under it, and Yes
    // ends the entry.
    void cancelAsksOnceAndEndsTheEntry()
    {
        Fixture f(QStringLiteral("sqlite"));
        QPointer<CERTCAN> form = f.open<CERTCAN>(QStringLiteral("N25"), QStringLiteral("CERTCAN"));
        QVERIFY(form);
        const FocusTakingBoxes boxes(f.dialogs);
        f.enter(Qt::Key_F4, {QStringLiteral("BA"), QStringLiteral("C01")});
        f.typeKeys(QStringLiteral("R1"));
        f.key(Qt::Key_Tab);
        // The cursor is on the empty Reason cell when F11 is pressed.
        QCOMPARE(form->spread()->activeCol(), 4);
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Confirm cancel")});
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(form->spread()->cellText(1, 1), QString());
        QCOMPARE(f.logRows(), 0);
    }

    void rangeReleasesTheTickedRows()
    {
        Fixture f(QStringLiteral("sqlite"));
        QPointer<CERTCANRANGE> form = f.open<CERTCANRANGE>(QStringLiteral("N29"), QStringLiteral("CERTCANRANGE"));
        // F5 lists the four candidates that hold a certificate number; R5 has none. The mark
        // column, 5, is active.
        f.enter(Qt::Key_F5, {QStringLiteral("BA"), QStringLiteral("C01")});
        // By certificate date, then register number.
        QCOMPARE(GridEntryBench::cells(form->spread(), 1), (QStringList{"R1", "R3", "R2", "R4"}));
        // R1 and R3 share the earliest date and sort by register number; R2 and R4 follow one and
        // two days later. Column 4 shows the date as dd/mm/yyyy.
        QCOMPARE(GridEntryBench::cells(form->spread(), 4).first(), QStringLiteral("01/03/2024"));
        QCOMPARE(form->spread()->activeCol(), 5);
        f.key(Qt::Key_Space); // R1
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Space); // R3
        QCOMPARE(GridEntryBench::cells(form->spread(), 5), (QStringList{"1", "1", "0", "0"}));
        // R3's listed number no longer matches convo, so R3 is reported with the number it was
        // listed with and left alone, while R1 is released and logged.
        QVERIFY(f.exec("update convo set fcertno = 'A000055' where fregno = 'R3'")); // renumbered meanwhile
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Not released, the number has changed:\nR3 - A000008"));
        QCOMPARE(f.convo("fcertno", "R1"), QStringLiteral("<null>"));
        QCOMPARE(f.convo("fcertno", "R3"), QStringLiteral("A000055"));
        // R2 was not marked, so it keeps its number.
        QCOMPARE(f.convo("fcertno", "R2"), QStringLiteral("A000007"));
        QCOMPARE(f.logRows(), 1);
        QCOMPARE(f.log("fremarks", "R1"), QStringLiteral("Released by degree and college"));
    }

    // A listed number changed into another row's (as a screen reader's edit can) is refused when
    // the row is left, not reported after the save as a changed number.
    void rangeRefusesARepeatedRegNo()
    {
        Fixture f(QStringLiteral("sqlite"));
        QPointer<CERTCANRANGE> form = f.open<CERTCANRANGE>(QStringLiteral("N29"), QStringLiteral("CERTCANRANGE"));
        QVERIFY(form);
        f.enter(Qt::Key_F5, {QStringLiteral("BA"), QStringLiteral("C01")});
        QCOMPARE(form->spread()->activeCol(), 5);
        // setCellText changes the number without key presses, so no lookup runs until the row is
        // left.
        form->spread()->setCellText(1, 1, QStringLiteral("R3"));
        f.key(Qt::Key_Right); // to the mark column: the row check
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Reg. No. R3 is already in the list")});
        QCOMPARE(form->spread()->activeRow(), 1);
        // The refused row keeps the cursor in its register-number cell.
        QCOMPARE(form->spread()->activeCol(), 1);
    }

    void latestRunReleasesTheMarkedEntry()
    {
        Fixture f(QStringLiteral("sqlite"));
        // Three entries of the latest print run, R2 to R4, carrying the numbers convo holds for
        // them.
        for (const char *row :
             {"('BA', 'C01', 'R2', 'A000007')", "('BA', 'C01', 'R3', 'A000008')", "('BA', 'C01', 'R4', 'A000009')"})
            QVERIFY(f.exec(
                (QByteArray("insert into reccert (fdegree, fcollcode, fregno, fcertno) values ") + row).constData()));
        QPointer<RECCERT> form = f.open<RECCERT>(QStringLiteral("N26"), QStringLiteral("RECCERT"));
        QVERIFY(form);
        // RECCERT lists the run as soon as it opens, with no header to fill in, and puts the focus
        // in the grid.
        QCOMPARE(GridEntryBench::cells(form->spread(), 3), (QStringList{"A000007", "A000008", "A000009"}));
        QCOMPARE(QApplication::focusWidget(), form->spread());
        f.key(Qt::Key_Down); // moves in the grid, the list stays
        QCOMPARE(form->spread()->activeRow(), 2);
        f.key(Qt::Key_F7);
        // F7 marks the active row by setting its column 4 to 1.
        QCOMPARE(form->spread()->cellValue(4, 2), 1);
        f.key(Qt::Key_F6);
        // A release from the latest run raises no dialog.
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.convo("fcertno", "R3"), QStringLiteral("<null>"));
        QCOMPARE(f.convo("fcertno", "R2"), QStringLiteral("A000007"));
        QCOMPARE(f.log("fremarks", "R3"), QStringLiteral("Released from the latest print run"));
        // The printer comes from R3's convo row, not from the operator.
        QCOMPARE(f.log("fprintedby", "R3"), QStringLiteral("OP2"));
        // The released entry leaves reccert, and the other two stay.
        QCOMPARE(f.value(QStringLiteral("select count(*) from reccert")), QStringLiteral("2"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from reccert where fregno = 'R3'")), QStringLiteral("0"));
    }

    void anEmptyLatestRunHasNothingToSave()
    {
        Fixture f(QStringLiteral("sqlite"));
        QPointer<RECCERT> form = f.open<RECCERT>(QStringLiteral("N26"), QStringLiteral("RECCERT"));
        // With no latest run, the grid frame stays disabled and a save only reports that nothing
        // was found.
        QVERIFY(!form->Frame(1)->isEnabled());
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No student Details found"));
    }
};

QTEST_MAIN(tst_CancellationWindows)
#include "tst_CancellationWindows.moc"
