#include "SheetWindowBench.h"
#include "../../reports/ReportRows.h"
#include "core/forms/DateBox.h"
#include "documents/sheets/windows/ADDENV.h"
#include "documents/sheets/windows/SheetWindows.h"

#include <QCheckBox>
#include <QLineEdit>

// The address-label window in the program's main window, driven by its keys.
class tst_ADDENV : public QObject
{
    Q_OBJECT

    struct Fixture : SheetWindowBench
    {
        QPointer<ADDENV> form;

        Fixture()
        {
            const QSqlDatabase db = database.db();
            if (!addReportMasters(db)
                || !addCandidate(db, QStringLiteral("R1"), QStringLiteral("BSC"), QStringLiteral("0012"), QStringLiteral("C26"),
                                 {{QStringLiteral("fcertno"), QStringLiteral("A1")},
                                  {QStringLiteral("fprintdate"), Sql::toDbValue(db, QDateTime::currentDateTime())}})
                || !insertRow(db, QStringLiteral("convofee"),
                              {{QStringLiteral("fregno"), QStringLiteral("R1")},
                               {QStringLiteral("fname"), QStringLiteral("Asha")},
                               {QStringLiteral("fscheme"), QStringLiteral("Tatkal")}}))
                qWarning("rows not added");
            show(registerSheetWindows);
            form = open<ADDENV>(QStringLiteral("N34"), QStringLiteral("ADDENV"));
        }
    };

private slots:
    void boxesAndLabels()
    {
        Fixture f;
        QVERIFY(f.form);
        f.form->text(0)->setFocus();
        for (int range = 0; range < 2; ++range) {
            f.type(QStringLiteral("0"));
            f.key(Qt::Key_Return);
            f.key(Qt::Key_Return);
        }
        QCOMPARE(f.form->text(3)->text(), QStringLiteral("ZZZZ"));

        // From Cert. no: no look-up, no range default; Enter moves on along the window's order.
        QCOMPARE(QApplication::focusWidget(), f.form->text(4));
        f.form->text(5)->setText(QStringLiteral("Z1"));
        f.type(QStringLiteral("0"));
        f.key(Qt::Key_F1);
        QVERIFY(!QApplication::activeModalWidget());
        f.key(Qt::Key_Return);
        QCOMPARE(f.form->text(4)->text(), QStringLiteral("0"));
        QCOMPARE(f.form->text(5)->text(), QStringLiteral("Z1"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(5));

        // An empty To Cert. no is refused when left forwards, not when left backwards.
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.key(Qt::Key_Delete);
        f.key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.form->text(4));
        QVERIFY(f.dialogs.shown().isEmpty());
        f.form->text(5)->setFocus();
        f.key(Qt::Key_Tab);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Information should be entered"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(5));

        // The options are independent.
        f.form->chk(0)->setChecked(true);
        f.form->chk(1)->setChecked(true);
        QVERIFY(f.form->chk(0)->isEnabled() && f.form->chk(1)->isEnabled());

        // The command checks every box, in the window's order, with the box's own name.
        f.form->text(4)->setFocus();
        f.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("Validation"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("To Cert. no has to be entered"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(5));

        // Post Only finds nobody: nothing is built.
        f.form->text(5)->setText(QStringLiteral("ZZZZZZZZ"));
        f.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No Data found for the given for the range"));
        QCOMPARE(QApplication::focusWidget(), f.form->text(0));
        QVERIFY(f.output.opened.isEmpty());

        // The labels, left open; the closing message of the desktop answered with Enter.
        f.form->chk(1)->setChecked(false);
        QCOMPARE(f.previewAnsweringWithEnter(), QStringLiteral("Report generation|Report Generated Successfully"));
        QCOMPARE(f.output.opened.size(), 1);
        QVERIFY(f.output.opened.first().pageText(0).contains(QStringLiteral("[Tatkal]")));
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(tst_ADDENV)
#include "tst_ADDENV.moc"
