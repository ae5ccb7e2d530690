/*
 * Drives fee verification, opened as N2E. For a degree and college it lists the candidates of
 * convocation 024 that are neither certified nor activated, with a box showing ffeepaid. F6 writes
 * T or F for each listed row, and F7 withdraws the whole group. The look-up lists come from
 * FeeVerificationStore. The Fixture seeds U1 to U3 in the BA, C01 group and the other candidates
 * each moved out of it by one field.
 */
#include "core/forms/HelpQuery.h"
#include "support/GridEntryBench.h"
#include "verification/data/FeeVerificationStore.h"
#include "verification/windows/VERIFY.h"
#include "verification/windows/VerificationWindows.h"

#include <QCheckBox>
#include <QTest>

// Fee verification in the program's main window, driven by its keys, on each database.
class tst_VERIFY : public QObject
{
    Q_OBJECT

private:
    struct Fixture : GridEntryBench
    {
        QPointer<VERIFY> form;

        explicit Fixture(const QString &backend) : GridEntryBench(backend)
        {
            // U1 and U3 carry only the defaults, which the tests expect to place in degree BA,
            // college C01, convocation 024. U4 is active, U5 certified, X1 of college C02 and Z1
            // of convocation 023.
            candidate(QStringLiteral("U1"));
            candidate(QStringLiteral("U2"), {{"ffeepaid", "T"}});
            candidate(QStringLiteral("U3"));
            candidate(QStringLiteral("U4"), {{"factive", "T"}, {"ffeepaid", "T"}});
            candidate(QStringLiteral("U5"), {{"fcertno", "A000001"}});
            candidate(QStringLiteral("X1"), {{"fcollcode", "C02"}});
            candidate(QStringLiteral("Z1"), {{"fconvocode", "023"}});
            show(registerVerificationWindows);
            form = open<VERIFY>(QStringLiteral("N2E"), QStringLiteral("VERIFY"));
        }
        SpreadGrid *grid() const { return form->spread(); }
    };

private slots:
    void savesTheFeeFlagOfEveryListedCandidate_data() { TestDatabase::addBackendColumn(); }
    // Trace: the boxes start at 0, 1, 0 from ffeepaid. Space on each row flips them to 1, 0, 1, so
    // F6 writes T, F, T. U4 was not listed and keeps T, and U5 stays NULL.
    void savesTheFeeFlagOfEveryListedCandidate()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        // Codes typed in lower case are accepted, and the names fill text(1) and text(2).
        f.enter(Qt::Key_F5, {QStringLiteral("ba"), QStringLiteral("c01")});
        QCOMPARE(f.form->text(1)->text(), QStringLiteral("BACHELOR OF ARTS"));
        QCOMPARE(f.form->text(2)->text(), QStringLiteral("FIRST COLLEGE"));
        QCOMPARE(Fixture::cells(f.grid(), 1), (QStringList{"U1", "U2", "U3"}));
        QCOMPARE(Fixture::cells(f.grid(), 3), (QStringList{"0", "1", "0"}));
        QCOMPARE(QApplication::focusWidget(), f.grid());

        // Along the row to the box, then Space and Down row by row: ticked, clear, ticked.
        f.key(Qt::Key_Tab);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->activeCol(), 3);
        // Down follows every row but the last, so Space is pressed once on each of the three rows.
        for (int row = 1; row <= 3; ++row) {
            f.key(Qt::Key_Space);
            if (row < 3)
                f.key(Qt::Key_Down);
        }
        QCOMPARE(Fixture::cells(f.grid(), 3), (QStringList{"1", "0", "1"}));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        // After a save, the status panel lists the keys again.
        QCOMPARE(f.form->statusPanel(2), QStringLiteral(" F4-Add, F5-Edit, F6-Save, F7-Delete, F11-Cancel"));
        QCOMPARE(f.convo("ffeepaid", "U1"), QStringLiteral("T"));
        QCOMPARE(f.convo("ffeepaid", "U2"), QStringLiteral("F"));
        QCOMPARE(f.convo("ffeepaid", "U3"), QStringLiteral("T"));
        QCOMPARE(f.convo("ffeepaid", "U4"), QStringLiteral("T"));
        QCOMPARE(f.convo("ffeepaid", "U5"), QStringLiteral("<null>"));
    }

    // chk(0) ticks or clears every listed box. U2, activated after loading, is named on F6 and
    // keeps its T, while U1 gets F from its cleared box.
    void selectAllAndACandidateActivatedMeanwhile()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.enter(Qt::Key_F5, {QStringLiteral("BA"), QStringLiteral("C01")});
        f.form->chk(0)->setChecked(true);
        QCOMPARE(Fixture::cells(f.grid(), 3), (QStringList{"1", "1", "1"}));
        f.form->chk(0)->setChecked(false);
        QCOMPARE(Fixture::cells(f.grid(), 3), (QStringList{"0", "0", "0"}));
        // Another operator activates U2 after the list was loaded: its flag stays and it is named.
        QVERIFY(f.exec("update convo set factive = 'T' where fregno = 'U2'"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("These register numbers were not changed (not of this degree "
                                                      "and college, already certified or activated): U2"));
        QCOMPARE(f.convo("ffeepaid", "U1"), QStringLiteral("F"));
        QCOMPARE(f.convo("ffeepaid", "U2"), QStringLiteral("T"));
    }

    // A refused number leaves the cell's U1 and the cursor in column 1. This holds both for a
    // number outside the group and for one already listed.
    void refusesNumbersOutsideTheGroup()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.enter(Qt::Key_F5, {QStringLiteral("BA"), QStringLiteral("C01")});
        f.typeKeys(QStringLiteral("X1")); // of college C02
        f.key(Qt::Key_Tab);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Reg. No."));
        QCOMPARE(f.grid()->cellText(1, 1), QStringLiteral("U1"));
        QCOMPARE(f.grid()->activeCol(), 1);
        f.typeKeys(QStringLiteral("U2"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Reg. No. already defined"));
        QCOMPARE(f.grid()->cellText(1, 1), QStringLiteral("U1"));

        // F11 asks to confirm the cancel, so Yes is set first.
        f.dialogs.answer(MsgAnswer::Yes); // "Confirm cancel"
        f.key(Qt::Key_F11);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        // A college without open candidates: into the grid, and nothing to save.
        f.enter(Qt::Key_F5, {QStringLiteral("BA"), QStringLiteral("C03")});
        // An empty group still moves the focus into the grid; F6 then refuses with a box and keeps
        // the form in mode E.
        QCOMPARE(QApplication::focusWidget(), f.grid());
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No student Details found"));
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
    }

    void headerChecks_data()
    {
        QTest::addColumn<QString>("degree");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "XX"
                                 << "Invalid Degree Code";
        QTest::newRow("empty") << ""
                               << "Information should be entered";
    }
    // Each case raises exactly one box and returns the focus to the degree field.
    void headerChecks()
    {
        QFETCH(QString, degree);
        QFETCH(QString, message);
        Fixture f(QStringLiteral("sqlite"));
        f.key(Qt::Key_F4);
        f.typeKeys(degree);
        f.key(Qt::Key_Return);
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
    }

    void deleteDeactivatesTheGroup_data() { TestDatabase::addBackendColumn(); }
    // Yes on F7 writes F to factive for U1 to U4, U4 included although already active. Certified
    // U5 and X1 of another college are not touched, and ffeepaid is left as it was.
    void deleteDeactivatesTheGroup()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.dialogs.answer(MsgAnswer::Yes);
        f.enter(Qt::Key_F7, {QStringLiteral("BA"), QStringLiteral("C01")});
        // value(0) gives a default request if no box was shown, so the compares fail rather than
        // read past the list.
        const MsgBoxRequest asked = f.dialogs.shown().value(0);
        QCOMPARE(asked.text, QStringLiteral("Confirm Deletion"));
        QCOMPARE(asked.title, QStringLiteral("Delete"));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        for (const char *regNo : {"U1", "U2", "U3", "U4"})
            QCOMPARE(f.convo("factive", QLatin1String(regNo)), QStringLiteral("F"));
        QCOMPARE(f.convo("factive", "U5"), QStringLiteral("<null>"));
        QCOMPARE(f.convo("factive", "X1"), QStringLiteral("<null>"));
        QCOMPARE(f.convo("ffeepaid", "U4"), QStringLiteral("T"));
        QCOMPARE(f.convo("ffeepaid", "U1"), QStringLiteral("<null>"));
    }

    // Builds and runs each help query from FeeVerificationStore for convocation 024. Degrees list
    // only BA, and colleges for lower-case ba give C01 and C02. Register numbers in BA, C01 leave
    // out active U4 and certified U5.
    void lookUpListsKeepToTheOpenGroup()
    {
        Fixture f(QStringLiteral("sqlite"));
        const FeeVerificationStore store(f.database.db(), QStringLiteral("024"));
        // On a failed build or load, the error goes to the log and whatever was found is returned,
        // so the compare that follows fails with the cause shown.
        auto entries = [&](const HelpCondition &help) {
            HelpQuery query;
            QString error;
            QList<HelpEntry> found;
            if (!buildHelpQuery(help.table, help.fields, help.condition, help.values, query, error) ||
                !HelpListStore(f.database.db()).load(query, found, error))
                qWarning("%s", qPrintable(error));
            QStringList codes;
            for (const HelpEntry &e : found)
                codes << e.code;
            return codes;
        };
        QCOMPARE(entries(store.degreeHelp()), QStringList{"BA"});
        QCOMPARE(entries(store.collegeHelp(QStringLiteral("ba"))), (QStringList{"C01", "C02"}));
        QCOMPARE(entries(store.regNoHelp(QStringLiteral("BA"), QStringLiteral("C01"))),
                 (QStringList{"U1", "U2", "U3"}));
    }
};

QTEST_MAIN(tst_VERIFY)
#include "tst_VERIFY.moc"
