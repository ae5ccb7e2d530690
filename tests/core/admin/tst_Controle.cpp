#include "core/admin/AdminMenuEntries.h"
#include "core/admin/CONTROLE.h"
#include "core/forms/DateBox.h"
#include "platform/db/Sql.h"
#include "support/MainWindowBench.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

// The control record editor in the program's own main window, driven by its keys.
class tst_Controle : public QObject
{
    Q_OBJECT

private:
    struct Fixture : MainWindowBench
    {
        QPointer<CONTROLE> form;

        Fixture()
        {
            show([](WindowRegistry &registry) { registerAdminEntries(registry); });
            form = open<CONTROLE>(QStringLiteral("N41"), QStringLiteral("CONTROLE"));
        }

        QVariant column(const char *name) const
        {
            return Sql::scalar(database.db(), QStringLiteral("select ") + QLatin1String(name) + QStringLiteral(" from control"))
                .value_or(QVariant());
        }
        QStringList enabledWords() const
        {
            QStringList words;
            for (const QString &w : CommandHost::commandWords()) {
                if (main->commandEnabled(w))
                    words << w;
            }
            return words;
        }
    };

private slots:
    void editTypeAndSaveWithKeys()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Control . . ."));
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(!f.form->frame(0)->isEnabled());

        f.key(Qt::Key_F5);
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        QVERIFY(f.form->text(0)->text().isEmpty()); // the first-start row names no company
        QTest::keyClicks(f.form->text(0), QStringLiteral("st. mary's college"));
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("ST. MARY`S COLLEGE"));
        f.form->text(1)->setText(QStringLiteral("  MAIN ROAD "));
        f.form->chk(0)->setChecked(true);

        // Cancel asked and refused keeps the edit.
        f.dialogs.answer(MsgAnswer::No);
        f.key(Qt::Key_F11);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Confirm cancel"));
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("ST. MARY`S COLLEGE"));

        f.key(Qt::Key_F6);
        QCOMPARE(f.column("fcompany").toString(), QStringLiteral("ST. MARY`S COLLEGE"));
        QCOMPARE(f.column("fadd1").toString(), QStringLiteral("MAIN ROAD"));
        QCOMPARE(f.column("fdegkan").toString(), QStringLiteral("T"));
        QVERIFY(f.column("fconvdate").isNull()); // an empty date box stores null
        QCOMPARE(Sql::scalar(f.database.db(), QStringLiteral("select count(*) from control"))->toInt(), 1);

        // Back in browse mode: fields cleared, frame closed, the browse buttons.
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(f.form->text(0)->text().isEmpty());
        QVERIFY(!f.form->frame(0)->isEnabled());
        QCOMPARE(f.enabledWords(),
                 (QStringList{"add", "edit", "delete", "exit", "first", "previous", "next", "last"}));
        QCOMPARE(f.form->statusPanel(2), QStringLiteral(" F4-Add, F5-Edit, F6-Save, F7-Delete, F11-Cancel"));
        QVERIFY(f.dialogs.allUsed());
    }

    void dateAndFlagRoundTrip()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.key(Qt::Key_F4); // add on a table with its row loads that row
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));
        QCOMPARE(f.form->mskdt(0)->maskedText(), QStringLiteral("__/__/____"));
        f.form->text(0)->setText(QStringLiteral("UNIVERSITY"));
        f.form->mskdt(0)->setMaskedText(QStringLiteral("15/01/2026"));
        f.form->text(1)->setText(QStringLiteral("ADDRESS"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(Sql::toDate(f.column("fconvdate")), QDate(2026, 1, 15));
        QCOMPARE(Sql::scalar(f.database.db(), QStringLiteral("select count(*) from control"))->toInt(), 1);

        // Shown again by navigation, read-only.
        f.key(Qt::Key_F8);
        QCOMPARE(f.form->mskdt(0)->maskedText(), QStringLiteral("15/01/2026"));
        QVERIFY(!f.form->chk(0)->isChecked());
        QVERIFY(!f.form->frame(0)->isEnabled());

        // Edit with the row shown: the name is locked and the focus goes to the first address line.
        f.key(Qt::Key_F5);
        QVERIFY(!f.form->text(0)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(1));

        // An impossible date is refused by the save; nothing changes and the mode stays.
        f.form->mskdt(0)->setMaskedText(QStringLiteral("31/02/2026"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid date format"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->mskdt(0));
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QCOMPARE(Sql::toDate(f.column("fconvdate")), QDate(2026, 1, 15));

        // Cancel confirmed returns to browse mode with the fields cleared.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.form->mskdt(0)->maskedText(), QStringLiteral("__/__/____"));
        QVERIFY(f.form->text(0)->isEnabledTo(f.form->frame(0)));
    }
};

QTEST_MAIN(tst_Controle)
#include "tst_Controle.moc"
