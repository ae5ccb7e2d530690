/*
 * Drives the printed-certificate register window with real key presses in the main window. It
 * checks how focus moves between fields, how the four option boxes exclude each other, how dates
 * reset when the window is reactivated, and which questions a run asks. Each slot builds its own
 * Fixture: it seeds one degree, one college and one candidate whose print date is today, then
 * opens the form through the RegisterBench helpers. PointerAtBoxes sits between the form and the
 * scripted answers for one test, so the cursor shape at each message box can be checked after the
 * run.
 */
#include "RegisterBench.h"
#include "ReportRows.h"
#include "core/forms/DateBox.h"
#include "reports/windows/CERTDATELIST.h"
#include "reports/windows/ReportWindows.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Answers as the scripted boxes do, noting the pointer each box is shown with.
class PointerAtBoxes final : public MessageService
{
public:
    // Construction passes this object to install and destruction passes the wrapped answers back,
    // so recording lasts exactly as long as this object. Copying is deleted because a copy's
    // destructor would call install a second time.
    explicit PointerAtBoxes(ScriptedDialogs &answers) : m_answers(answers) { install(this); }
    ~PointerAtBoxes() override { install(&m_answers); }
    PointerAtBoxes(const PointerAtBoxes &) = delete;
    PointerAtBoxes &operator=(const PointerAtBoxes &) = delete;

    // Read by questionsShowTheNormalPointer; it gets one entry per box shown while this object is
    // installed, in the order shown.
    QList<Qt::CursorShape> shapes;

    MsgAnswer show(const MsgBoxRequest &request) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        // ArrowCursor is recorded when no override cursor is set, so an empty override stack and
        // an explicit arrow read the same.
        shapes << (cursor ? cursor->shape() : Qt::ArrowCursor);
        return m_answers.show(request);
    }

private:
    ScriptedDialogs &m_answers;
};

} // namespace

// The printed-certificate register in the program's main window, driven by its keys.
class tst_CERTDATELIST : public QObject
{
    Q_OBJECT

    struct Fixture : RegisterBench
    {
        // A QPointer, so QVERIFY(f.form) fails both when the open returned nothing and when the
        // form was destroyed afterwards, since the pointer then reads null.
        QPointer<CERTDATELIST> form;

        Fixture()
        {
            const QSqlDatabase db = database.db();
            // The certificate date is fixed while the print date is today, so any range ending
            // today selects this candidate and the datewise list groups it under its certificate
            // date.
            const bool ok = insertRow(db, QStringLiteral("degree"), {{QStringLiteral("fdegree"), QStringLiteral("BSC")},
                                                                    {QStringLiteral("fdescpn"), QStringLiteral("Science")}})
                            && insertRow(db, QStringLiteral("college"), {{QStringLiteral("fcollcode"), QStringLiteral("0012")},
                                                                        {QStringLiteral("fcollname"), QStringLiteral("Govt")}})
                            && addCandidate(db, QStringLiteral("R001"), QStringLiteral("BSC"), QStringLiteral("0012"),
                                            QStringLiteral("C26"),
                                            {{QStringLiteral("fcertno"), QStringLiteral("A000012")},
                                             {QStringLiteral("fdate"), Sql::toDbValue(db, QDate(2026, 3, 1))},
                                             {QStringLiteral("fprintdate"), Sql::toDbValue(db, QDate::currentDate())}});
            // A failed insert only warns; the tests then fail later on the missing output rather
            // than here.
            if (!ok)
                qWarning("rows not added");
            show(registerReportWindows);
            form = open<CERTDATELIST>(QStringLiteral("N33"), QStringLiteral("CERTDATELIST"));
        }
        // Every degree and college.
        void openRanges() const
        {
            // Fields 0 and 1 hold the degree bounds and fields 2 and 3 the college bounds; the
            // widest values let the fixture's candidate through any run.
            form->text(0)->setText(QStringLiteral("00000"));
            form->text(1)->setText(QStringLiteral("ZZZZZ"));
            form->text(2)->setText(QStringLiteral("0000"));
            form->text(3)->setText(QStringLiteral("ZZZZ"));
        }
    };

private slots:
    void rangesOptionsAndActivation()
    {
        Fixture f;
        QVERIFY(f.form);
        // Both date boxes start at today; the last block of this slot checks that the same value
        // returns after reactivation.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(f.form->mskdt(0)->maskedText(), today);

        // Only digits are typed; the box adds the separators itself, as the maskedText check after
        // the preview shows.
        f.typeAndTab(f.form->mskdt(0), QStringLiteral("01012026"));
        QCOMPARE(QApplication::focusWidget(), f.form->mskdt(1));
        // Return moves like Tab here, from the to-date box straight to the first degree bound.
        f.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
        // A single "0" committed with Return becomes the five-character lowest bound, and the
        // upper bound fills itself with the highest value, so one key covers all degrees.
        f.type(QStringLiteral("0"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("00000"));
        QCOMPARE(f.form->text(1)->text(), QStringLiteral("ZZZZZ"));
        // Leaving the from-college box copies its value into the to-college box, narrowing the run
        // to one college.
        f.typeAndTab(f.form->text(2), QStringLiteral("0012"));
        QCOMPARE(f.form->text(3)->text(), QStringLiteral("0012"));
        // Enter in To College stays: the options are not in the moves.
        f.key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->text(3));

        // The options exclude each other; unticking leaves none.
        f.form->chk(2)->setFocus();
        // Space on a focused box goes through the keyboard path. Ticking box 1 while box 2 is
        // ticked clears box 2, and a second Space on box 1 leaves every box clear.
        f.key(Qt::Key_Space);
        QVERIFY(f.form->chk(2)->isChecked());
        f.form->chk(1)->setFocus();
        f.key(Qt::Key_Space);
        QVERIFY(f.form->chk(1)->isChecked());
        QVERIFY(!f.form->chk(2)->isChecked());
        f.key(Qt::Key_Space);
        QVERIFY(!f.form->chk(1)->isChecked());

        // No option: the datewise list, previewed and closed with Esc.
        f.preview();
        // Exactly one preview is produced, holding the candidate's certificate-date group, and the
        // typed from-date survives the run.
        QCOMPARE(f.previewed.size(), 1);
        QVERIFY(f.previewed.first().contains(QStringLiteral("Date: 01/03/2026")));
        QCOMPARE(f.form->mskdt(0)->maskedText(), QStringLiteral("01/01/2026"));

        // Another window active in between: both dates back to today.
        auto *other = new QWidget;
        QMdiSubWindow *sub = f.main->mdiArea()->addSubWindow(other);
        sub->show();
        f.main->mdiArea()->setActiveSubWindow(sub);
        QTRY_COMPARE(f.main->mdiArea()->activeSubWindow(), sub);
        // Returning to the form resets both dates to today but keeps the text ranges, so only the
        // dates are refreshed on activation.
        f.main->mdiArea()->setActiveSubWindow(f.form->subWindow());
        QTRY_COMPARE(f.form->mskdt(0)->maskedText(), today);
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("00000"));
    }

    // A screen reader toggles a box without a click: the options still exclude each other.
    void optionsExcludeEachOtherWhenToggled_data()
    {
        // Each row ticks one box through the accessibility toggle and then another through
        // setChecked; the row names give the option each index stands for.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("summary after CSV") << 1 << 2;
        QTest::newRow("CSV after summary") << 2 << 1;
        QTest::newRow("online after ledger") << 3 << 0;
    }
    void optionsExcludeEachOtherWhenToggled()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        Fixture f;
        QVERIFY(f.form);
        // doAction runs the accessibility toggle action, the route a screen reader takes, rather
        // than a mouse or key event.
        const auto toggle = [](QCheckBox *box) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible && accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
        toggle(f.form->chk(first));
        // Setting the second box in code must still clear the first, so afterwards exactly one of
        // the four boxes, the second, is ticked.
        f.form->chk(second)->setChecked(true);
        QList<bool> ticked;
        for (int index = 0; index < 4; ++index)
            ticked << f.form->chk(index)->isChecked();
        QList<bool> expected(4, false);
        expected[second] = true;
        QCOMPARE(ticked, expected);
        // Toggling the first again clears the second, so exclusion holds in both directions and
        // for both routes.
        toggle(f.form->chk(first));
        QVERIFY(f.form->chk(first)->isChecked());
        QVERIFY(!f.form->chk(second)->isChecked());
    }

    // The run's questions are answered with the normal pointer, not the hourglass.
    void questionsShowTheNormalPointer()
    {
        Fixture f;
        QVERIFY(f.form);
        f.openRanges();
        f.form->chk(3)->setChecked(true);
        // Created before the run so that every box the preview raises is recorded; leaving scope
        // restores the scripted answers.
        PointerAtBoxes boxes(f.dialogs);
        // One queued Yes confirms the question that box 3 raises.
        f.dialogs.answer(MsgAnswer::Yes);
        f.preview();
        QCOMPARE(f.dialogs.texts().first(), QStringLiteral("Do you want to generate Certificate printed list Only???"));
        // The expected list is as long as the number of texts shown, so a busy cursor at any box
        // fails the check; no override cursor may remain after the run.
        QCOMPARE(boxes.shapes, QList<Qt::CursorShape>(f.dialogs.texts().size(), Qt::ArrowCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void onlineAndCsvAnswers()
    {
        Fixture f;
        QVERIFY(f.form);
        f.openRanges();

        // The online update refused, then cancelled at its own question: nothing runs.
        f.form->chk(0)->setChecked(true);
        // No at the first question stops the run. Yes leads to a second question, and Cancel there
        // also stops it. Texts pile up across both previews, hence three entries.
        f.dialogs.answer(MsgAnswer::No);
        f.preview();
        f.dialogs.answer(MsgAnswer::Yes);
        f.dialogs.answer(MsgAnswer::Cancel);
        f.preview();
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{QStringLiteral("Printed Certificate details will be updated to online\r\n\r\nDo you want to continue?"),
                              QStringLiteral("Printed Certificate details will be updated to online\r\n\r\nDo you want to continue?"),
                              QStringLiteral("Do you want to update only for Online payment data!!")}));
        QVERIFY(f.previewed.isEmpty());

        // The CSV export: the count, no preview.
        f.form->chk(0)->setChecked(false);
        f.form->chk(1)->setChecked(true);
        // clearShown drops the earlier texts so that only the export's count box is compared; Ok
        // dismisses it.
        f.dialogs.clearShown();
        f.dialogs.answer(MsgAnswer::Ok);
        f.preview();
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Total No. of Records Exported : 1")});
        QVERIFY(f.previewed.isEmpty());
        // The file name carries today as ddMMyyyy under a CSV folder of the fixture's folder; the
        // count of 1 is the fixture's single candidate.
        const QString csv = QStringLiteral("CSV/CERTDET") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
                            + QStringLiteral(".csv");
        QVERIFY(QFile::exists(f.folder.file(csv)));
    }
};

QTEST_MAIN(tst_CERTDATELIST)
#include "tst_CERTDATELIST.moc"
