/*
 * Drives rank registration, opened as N2B, which for degree BA lists the RC ranks of convocation
 * 024 and rewrites them on F6 along with any new rows. The Fixture seeds candidates in convo and
 * ranks in rankreg. Among them are a gold medal (GC) and a rank of convocation 023, which the save
 * must leave alone. Results are read with rankreg(), which looks up one column by register number,
 * award type and convocation.
 */
#include "support/FocusTakingBoxes.h"
#include "support/GridEntryBench.h"
#include "verification/windows/RANKREG.h"
#include "verification/windows/VerificationWindows.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

// Rank registration in the program's main window, driven by its keys, on each database.
class tst_RANKREG : public QObject
{
    Q_OBJECT

private:
    struct Fixture : GridEntryBench
    {
        QPointer<RANKREG> form;

        explicit Fixture(const QString &backend) : GridEntryBench(backend)
        {
            // U1 is seeded twice, the second time in convocation 023, whose frank the save must
            // leave NULL. U9 is certified with a fixed date that the save must keep, and M1
            // belongs to degree MA.
            candidate(QStringLiteral("U1"), {{"frank", "II"}});
            candidate(QStringLiteral("U2"), {{"frank", "10"}});
            candidate(QStringLiteral("U9"), {{"fcertno", "A000009"}, {"fdate", QDate(2024, 1, 15)}});
            candidate(QStringLiteral("M1"), {{"fdegree", "MA"}});
            candidate(QStringLiteral("U1"), {{"fconvocode", "023"}});
            // Every seeded rank is of degree BA, with remarks OLD and serial 1; only U2 and U1 in
            // RC of 024 are loaded.
            register_("U1", "II", "RC", "024");
            register_("U2", "10", "RC", "024");
            register_("U1", "G", "GC", "024"); // a gold medal of the same candidate
            register_("U1", "I", "RC", "023"); // another convocation's rank
            show(registerVerificationWindows);
            form = open<RANKREG>(QStringLiteral("N2B"), QStringLiteral("RANKREG"));
        }
        // Binds register number, rank, award type and convocation in that order.
        void register_(const char *regNo, const char *rank, const char *type, const char *convocation)
        {
            exec("insert into rankreg (fdegree, fregno, frank, fcerttype, fconvocode, fremarks, fslno) "
                 "values ('BA', ?, ?, ?, ?, 'OLD', 1)",
                 {QLatin1String(regNo), QLatin1String(rank), QLatin1String(type), QLatin1String(convocation)});
        }
        SpreadGrid *grid() const { return form->spread(); }
        // The column name is joined into the text because a placeholder can bind only values; the
        // three keys are bound. A NULL reads as "<null>".
        QString rankreg(const char *column, const char *regNo, const char *type, const char *convocation) const
        {
            return value(QStringLiteral("select ") + QLatin1String(column) +
                             QStringLiteral(" from rankreg where fregno = ? and fcerttype = ? and fconvocode = ?"),
                         {QLatin1String(regNo), QLatin1String(type), QLatin1String(convocation)});
        }
        // Opens degree BA in Add mode. Lower-case ba is accepted, and Return loads the grid with a
        // new empty row after the loaded ones.
        void openDegree()
        {
            key(Qt::Key_F4);
            typeKeys(QStringLiteral("ba"));
            key(Qt::Key_Return);
        }
    };

private slots:
    void registersANewRankAfterTheLoadedOnes_data() { TestDatabase::addBackendColumn(); }
    // Trace: the list holds U2, U1 and a third row in status A, with the cursor on its number. U9
    // and Tab fill the name and move to Rank. iii is stored as III, with serial 3 for the third
    // row, user OP, the time and today's date.
    void registersANewRankAfterTheLoadedOnes()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        f.openDegree();
        QCOMPARE(Fixture::cells(f.grid(), 1), (QStringList{"U2", "U1", ""}));
        QCOMPARE(Fixture::cells(f.grid(), 3), (QStringList{"10", "II", ""}));
        QCOMPARE(f.form->RowStatus(3), QStringLiteral("A"));
        QCOMPARE(f.grid()->activeRow(), 3);
        QCOMPARE(f.grid()->activeCol(), 1);

        f.typeKeys(QStringLiteral("u9"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->cellText(2, 3), QStringLiteral("NAME U9"));
        QCOMPARE(f.grid()->activeCol(), 3);
        f.typeKeys(QStringLiteral("iii"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));

        QCOMPARE(f.rankreg("frank", "U9", "RC", "024"), QStringLiteral("III"));
        QCOMPARE(f.rankreg("fslno", "U9", "RC", "024").toDouble(), 3.0);
        QCOMPARE(f.rankreg("fusername", "U9", "RC", "024"), QStringLiteral("OP"));
        // The time is stored as two-digit hours and minutes followed by a lower-case am or pm.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d [ap]m$"))
                    .match(f.rankreg("ftime", "U9", "RC", "024"))
                    .hasMatch());
        // value_or(QVariant()) turns a missing row into an empty QVariant, so the compare fails
        // instead of the test stopping on an empty optional.
        QCOMPARE(
            Sql::toDate(Sql::scalar(f.database.db(), QStringLiteral("select fdate from rankreg where fregno = 'U9'"))
                            .value_or(QVariant())),
            QDate::currentDate());
        // The rank is copied to convo, but convo's date keeps its seeded value.
        QCOMPARE(f.value(QStringLiteral("select frank from convo where fregno = 'U9'")), QStringLiteral("III"));
        QCOMPARE(Sql::toDate(Sql::scalar(f.database.db(), QStringLiteral("select fdate from convo where fregno = 'U9'"))
                                 .value_or(QVariant())),
                 QDate(2024, 1, 15));
        // The loaded rows are rewritten; other award types and convocations are not.
        QCOMPARE(f.rankreg("fslno", "U1", "RC", "024").toDouble(), 1.0);
        QCOMPARE(f.rankreg("frank", "U1", "GC", "024"), QStringLiteral("G"));
        QCOMPARE(f.rankreg("frank", "U1", "RC", "023"), QStringLiteral("I"));
        QCOMPARE(f.value(QStringLiteral("select frank from convo where fregno = 'U1' and fconvocode = '023'")),
                 QStringLiteral("<null>"));
    }

    // Leaving the empty Rank cell by Tab and pressing F4 on the unfinished row give two messages
    // that differ only in the case of "No". Both keep the cursor on row 3.
    void rowChecksAskForARankAndTheDegreesNumbers()
    {
        Fixture f(QStringLiteral("sqlite"));
        f.openDegree();
        f.typeKeys(QStringLiteral("U9"));
        f.key(Qt::Key_Tab);
        f.key(Qt::Key_Tab); // the empty Rank cell left to the right
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Rank no. should be entered"));
        QCOMPARE(f.grid()->activeCol(), 3);
        f.key(Qt::Key_F4);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Rank No. should be entered"));
        QCOMPARE(f.grid()->activeRow(), 3);

        f.key(Qt::Key_Escape); // the new last row is emptied, the cursor back on its number
        QCOMPARE(f.grid()->cellText(1, 3), QString());
        QCOMPARE(f.grid()->activeCol(), 1);
        // M1 is refused for its degree and U2 as already listed, which makes four boxes in all.
        f.typeKeys(QStringLiteral("M1")); // of degree MA
        f.key(Qt::Key_Tab);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Reg. No."));
        f.typeKeys(QStringLiteral("U2"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Reg. No. already defined"));
        QCOMPARE(f.dialogs.texts().size(), 4);
    }

    // A box takes the focus from the grid, as the desktop's do: the cell is not checked under it.
    void noCellIsCheckedUnderTheWindowsOwnBox()
    {
        // Boxes here take the focus, and the F4 check must still show one box only. The cursor
        // stays on row 3, column 3, and the focus may sit in the grid or in an editor inside it.
        Fixture f(QStringLiteral("sqlite"));
        const FocusTakingBoxes boxes(f.dialogs);
        f.openDegree();
        f.typeKeys(QStringLiteral("U9"));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->activeCol(), 3);
        f.key(Qt::Key_F4); // the new row's Rank is empty
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Rank No. should be entered")});
        QCOMPARE(f.grid()->activeRow(), 3);
        QCOMPARE(f.grid()->activeCol(), 3);
        QVERIFY(QApplication::focusWidget() == f.grid() || f.grid()->isAncestorOf(QApplication::focusWidget()));
    }
};

QTEST_MAIN(tst_RANKREG)
#include "tst_RANKREG.moc"
