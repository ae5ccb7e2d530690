/*
 * Drives the activation window, opened as N23 in the main window, by its keys and checks what it
 * writes to convo.factive. Each test builds a fresh Fixture that seeds a BCOM degree, two colleges
 * and seven candidates, R1 to R7, each differing from a fee-paid BCOM candidate in one field. F4
 * and F5 take a degree and a college range and load a grid of register numbers with an "Activate?"
 * box. F6 saves the boxes, and F7 withdraws a range after a confirmation. Results are read back
 * through convo(), which gives "<null>" for a NULL column. Boxes are read through f.dialogs, whose
 * answer is set before the key that asks.
 */
#include "support/GridEntryBench.h"
#include "support/HeldDatabase.h"
#include "verification/data/ActivationStore.h"
#include "verification/windows/ACTIVATE.h"
#include "verification/windows/VerificationWindows.h"

#include <QCheckBox>
#include <QTest>

// The activation window in the program's main window, driven by its keys, on each database.
class tst_ACTIVATE : public QObject
{
    Q_OBJECT

private:
    // Each test owns one Fixture, so every test starts from the same seeded rows and a newly
    // opened window.
    struct Fixture : GridEntryBench
    {
        // A QPointer turns null if the window is destroyed, so QVERIFY(f.form) also catches a
        // window that did not stay open.
        QPointer<ACTIVATE> form;

        explicit Fixture(const QString &backend) : GridEntryBench(backend)
        {
            exec("insert into degree (fdegree, fdescpn) values ('BCOM', 'BACHELOR OF COMMERCE')");
            // College 07 is in the masters and holds R7; 50 serves only as a range bound in later
            // tests.
            exec("insert into college (fcollcode, fcollname) values ('07', 'SEVENTH COLLEGE'), ('50', 'FIFTIETH "
                 "COLLEGE')");
            // Forces degree BCOM and keeps a row's own college, defaulting to C01, so R6 and R7
            // keep C99 and 07.
            auto bcom = [this](const char *regNo, QVariantMap columns) {
                columns.insert(QStringLiteral("fdegree"), QStringLiteral("BCOM"));
                columns.insert(QStringLiteral("fcollcode"), columns.value(QStringLiteral("fcollcode"), "C01"));
                candidate(QLatin1String(regNo), columns);
            };
            // R1 is already active, R3 is not fee-paid, R4 is certified, and R5 has convocation
            // 023, which the tests expect to be left out.
            bcom("R1", {{"ffeepaid", "T"}, {"factive", "T"}});
            bcom("R2", {{"ffeepaid", "T"}});
            bcom("R3", {});
            bcom("R4", {{"ffeepaid", "T"}, {"fcertno", "A000004"}});
            bcom("R5", {{"ffeepaid", "T"}, {"fconvocode", "023"}});
            bcom("R6", {{"ffeepaid", "T"}, {"fcollcode", "C99"}}); // college not in the masters
            bcom("R7", {{"ffeepaid", "T"}, {"fcollcode", "07"}});
            show(registerVerificationWindows);
            form = open<ACTIVATE>(QStringLiteral("N23"), QStringLiteral("ACTIVATE"));
        }
        SpreadGrid *grid() const { return form->spread(); }
    };

private slots:
    void releasesAndWithdrawsTheListedCandidates_data() { TestDatabase::addBackendColumn(); }
    // Trace: F4, degree BCOM, from-college 00 and Return, which fills the to-college with ZZ, load
    // only R1, R2 and R7. R3 is not fee-paid, R4 is certified, R5 is of convocation 023, and R6's
    // college C99 is not in the masters. Column 3 holds the box, ticked only for R1, which was
    // already active.
    void releasesAndWithdrawsTheListedCandidates()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        // The degree is typed in lower case and shows as BCOM; Return then fills its description
        // into text(50).
        f.key(Qt::Key_F4);
        f.typeKeys(QStringLiteral("bcom"));
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("BCOM"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.form->text(50)->text(), QStringLiteral("BACHELOR OF COMMERCE"));
        f.typeKeys(QStringLiteral("00"));
        f.key(Qt::Key_Return);
        // Return on "00" leaves ZZ in the to-college field, so the range runs from 00 to ZZ.
        QCOMPARE(f.form->text(2)->text(), QStringLiteral("ZZ"));
        f.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.grid());
        QCOMPARE(Fixture::cells(f.grid(), 1), (QStringList{"R1", "R2", "R7"}));
        QCOMPARE(Fixture::cells(f.grid(), 3), (QStringList{"1", "0", "0"}));
        // Saving raises no box and returns the form to mode Z.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        // There is one entry per seeded candidate, R1 to R7. Listed rows get T for a ticked box
        // and F for a cleared one, and rows not listed stay NULL.
        const QStringList expected{"T", "F", "<null>", "<null>", "<null>", "<null>", "F"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(f.convo("factive", QStringLiteral("R%1").arg(i + 1)), expected.at(i));

        // Edit: R1's box cleared with Space.
        f.enter(Qt::Key_F5, {QStringLiteral("BCOM"), QStringLiteral("0"), QString()});
        // Two Tabs take the cursor from the register number in column 1 to the box in column 3.
        f.key(Qt::Key_Tab);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->activeCol(), 3);
        f.key(Qt::Key_Space);
        f.key(Qt::Key_F6);
        QCOMPARE(f.convo("factive", "R1"), QStringLiteral("F"));
    }

    // Runs the withdrawal once answered Yes and once answered No.
    void deleteWithdrawsTheRange_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // With Yes, F7 on BCOM from 00 writes F for R1, R2, R6 and R7: every fee-paid, uncertified
    // candidate of the convocation. R6 is included although its college is not in the masters and
    // the F4 list left it out. With No, the seeded values stay. Either way the form returns to
    // mode Z.
    void deleteWithdrawsTheRange()
    {
        QFETCH(bool, yes);
        Fixture f(QStringLiteral("sqlite"));
        // The answer is set before F7 because the confirmation is asked during enter().
        f.dialogs.answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        f.enter(Qt::Key_F7, {QStringLiteral("BCOM"), QStringLiteral("00"), QString()});
        QCOMPARE(f.dialogs.shown().value(0).text, QStringLiteral("Confirm Deletion"));
        QCOMPARE(f.dialogs.shown().value(0).icon, MsgIcon::Information);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        const QStringList expected = yes ? QStringList{"F", "F", "<null>", "<null>", "<null>", "F", "F"}
                                         : QStringList{"T", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(f.convo("factive", QStringLiteral("R%1").arg(i + 1)), expected.at(i));
    }

    // Another program holds the candidates: the refusal gives the database's code with its text,
    // withdraws nobody, and F7 withdraws the range once they are free.
    void heldDeleteShowsTheCode_data() { TestDatabase::addBackendColumn(); }
    // Runs on each backend, because the refusal text differs by database.
    void heldDeleteShowsTheCode()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        // The expected refusals are a lock timeout on PostgreSQL and a locked database on SQLite.
        // The test's own connection is first prepared by waitBriefly, which must succeed.
        QVERIFY(HeldDatabase::waitBriefly(f.database.db()));
        // Each F7 asks for confirmation again, so the answer is set inside the lambda. The form is
        // in mode Z after a refusal as well as after a withdrawal.
        const auto withdraw = [&f] {
            f.dialogs.answer(MsgAnswer::Yes);
            f.enter(Qt::Key_F7, {QStringLiteral("BCOM"), QStringLiteral("00"), QString()});
            QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        };
        {
            // The hold on convo lasts until other leaves this block, so only the first withdrawal
            // meets it.
            HeldDatabase other(f.database.target(), QStringLiteral("convo"));
            QVERIFY(other.isHeld());
            withdraw();
        }
        const QString refusal = f.dialogs.lastText();
        // There are two boxes: the Confirm Deletion question and the refusal.
        QCOMPARE(f.dialogs.texts().size(), 2); // the question and the refusal
        // Both refusals begin with a space, the code, two spaces and the driver's text; startsWith
        // allows more text after that.
        const QString expected = f.database.isPostgres()
                                     ? QStringLiteral(" 55P03  ERROR:  canceling statement due to lock timeout")
                                     : QStringLiteral(" 5  database is locked");
        QVERIFY2(refusal.startsWith(expected), qPrintable(refusal));
        // No row changed: R1 keeps its seeded T and R2 stays NULL.
        QCOMPARE(f.convo("factive", "R1"), QStringLiteral("T"));
        QCOMPARE(f.convo("factive", "R2"), QStringLiteral("<null>"));

        // Clearing the record lets the later comparison see only the second withdrawal's boxes.
        f.dialogs.clearShown();
        withdraw();
        QCOMPARE(f.dialogs.texts(), QStringList{"Confirm Deletion"});
        QCOMPARE(f.convo("factive", "R1"), QStringLiteral("F"));
        QCOMPARE(f.convo("factive", "R2"), QStringLiteral("F"));
    }

    // F4 with the college range 50 to 50 loads an empty grid, yet a typed number is not held to
    // that range. R3 is refused as not fee-paid and R5 for its convocation 023, while R7 of
    // college 07 is taken and saved as T.
    void typedNumbersKeepToTheDegreesFeePaidCandidates()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.enter(Qt::Key_F4, {QStringLiteral("BCOM"), QStringLiteral("50"), QStringLiteral("50")});
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(QApplication::focusWidget(), f.grid());
        // A refused number is cleared from row 1, so the next one is typed into the same cell.
        for (const char *refused : {"R3", "R5"}) {
            f.typeKeys(QLatin1String(refused));
            f.key(Qt::Key_Tab);
            QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Reg. No."));
            QCOMPARE(f.grid()->cellText(1, 1), QString());
        }
        f.typeKeys(QStringLiteral("R7"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->cellText(2, 1), QStringLiteral("NAME R7"));
        f.key(Qt::Key_F6);
        // Still only the two refusals: the save adds no box.
        QCOMPARE(f.dialogs.texts().size(), 2);
        QCOMPARE(f.convo("factive", "R7"), QStringLiteral("T"));
    }

    // Only a cleared box withdraws: a typed number saved without touching "Activate?" is released,
    // and its box shows it once the number is looked up.
    void aTypedNumberIsReleasedUnlessCleared_data()
    {
        // shown is the box in column 3 of row 1 just before F6, and written is the candidate's
        // factive after it.
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QList<int>>("keys"); // after the number, before F6
        QTest::addColumn<QString>("shown");   // the box at F6
        QTest::addColumn<QString>("written");
        QTest::newRow("looked up") << "R7" << QList<int>{Qt::Key_Tab} << "1" << "T";
        // R1 was already active, so its lookup shows the box ticked and saving keeps T.
        QTest::newRow("already released") << "R1" << QList<int>{Qt::Key_Tab} << "1" << "T";
        // R7 is saved without leaving the cell, so it is never looked up and its box shows 0. It
        // is still written T.
        QTest::newRow("saved in the cell") << "R7" << QList<int>{} << "0" << "T";
        // The keys end on the box and clear R1's tick, the one case that writes F.
        QTest::newRow("cleared") << "R1" << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << "0" << "F";
    }
    // Each typed number lands in row 1 of the empty F4 list for college 50, and F6 must raise no
    // box.
    void aTypedNumberIsReleasedUnlessCleared()
    {
        QFETCH(QString, regNo);
        QFETCH(QList<int>, keys);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        Fixture f(QStringLiteral("sqlite"));
        f.enter(Qt::Key_F4, {QStringLiteral("BCOM"), QStringLiteral("50"), QStringLiteral("50")});
        QCOMPARE(QApplication::focusWidget(), f.grid());
        f.typeKeys(regNo);
        for (int k : keys)
            f.key(Qt::Key(k));
        QCOMPARE(f.grid()->cellText(3, 1), shown);
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.convo("factive", regNo), written);
    }

    // Twenty-five extra candidates join R7 in college 07, are loaded with F5, and are then
    // certified behind the window before F6. The refusal names only the first twenty and counts
    // the rest: 25 - 20 = 5 more.
    void notChangedNamesTwentyNumbers()
    {
        Fixture f(QStringLiteral("sqlite"));
        // The loop from 10 to 34 gives 25 numbers, S10 to S34. Two-digit suffixes make text order
        // match numeric order, so the first twenty are S10 to S29.
        for (int i = 10; i < 35; ++i)
            f.exec("insert into convo (fregno, fname, fdegree, fcollcode, fconvocode, ffeepaid) "
                   "values (?, 'N', 'BCOM', '07', '024', 'T')",
                   {QStringLiteral("S%1").arg(i)});
        f.enter(Qt::Key_F5, {QStringLiteral("BCOM"), QStringLiteral("07"), QStringLiteral("07")});
        // There are 26 rows: the 25 new numbers plus R7.
        QCOMPARE(f.grid()->dataRowCount(), 26);
        // This runs after the load, so the grid still holds the numbers while the table no longer
        // accepts them. || concatenates into certificate numbers such as A1S10.
        QVERIFY(f.exec("update convo set fcertno = 'A1' || fregno where fregno like 'S%'"));
        f.key(Qt::Key_F6);
        QStringList first;
        for (int i = 10; i < 30; ++i)
            first << QStringLiteral("S%1").arg(i);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("These register numbers were not changed (not fee-paid, "
                                                      "already certified or of another degree): ") +
                                           first.join(QStringLiteral(", ")) + QStringLiteral(" and 5 more"));
    }

    // An unknown degree and an emptied field each raise their own box and keep the focus in the
    // degree field.
    void headerChecks()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.key(Qt::Key_F4);
        f.typeKeys(QStringLiteral("XX"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Degree Code"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
        f.form->text(0)->clear();
        f.key(Qt::Key_Return);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Information should be entered"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
    }

    // R2 is certified after the list was loaded; F6 names it in an Information box and leaves its
    // factive NULL.
    void aSaveThatMeetsAChangedRowNamesIt()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.enter(Qt::Key_F5, {QStringLiteral("BCOM"), QStringLiteral("00"), QString()});
        QVERIFY(f.exec("update convo set fcertno = 'A000002' where fregno = 'R2'"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("These register numbers were not changed (not fee-paid, already "
                                                      "certified or of another degree): R2"));
        QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Information);
        QCOMPARE(f.convo("factive", "R2"), QStringLiteral("<null>"));
    }
};

QTEST_MAIN(tst_ACTIVATE)
#include "tst_ACTIVATE.moc"
