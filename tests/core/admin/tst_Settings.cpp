/*
 * Drives the SETTINGS window on the test database with this session made current. The window opens
 * on a row whose appearance columns are null, and the test checks the defaults and colour samples
 * shown. It then drives the font and colour pickers through ScriptedDialogs, checks the validation
 * messages and saves. A CONTROLE form opened afterwards must take the stored colours and font. The
 * Default button must store the defaults at once.
 */
#include "core/admin/CONTROLE.h"
#include "core/admin/SETTINGS.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "support/FakeCommandHost.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>

class tst_Settings : public QObject
{
    Q_OBJECT

private:
    // Reads one control column as text; the name is pasted into the SQL.
    static QString column(const TestDatabase &tdb, const char *name)
    {
        return Sql::scalar(tdb.db(), QStringLiteral("select ") + QLatin1String(name) + QStringLiteral(" from control"))
            ->toString();
    }
    // Label1(i) is the colour sample for a field; its window colour is the colour read from that
    // field.
    static QColor sample(const SETTINGS &w, int i) { return w.Label1(i)->palette().color(QPalette::Window); }

private slots:
    void defaultsPickersAndValidation()
    {
        TestDataFolder folder;
        Session session;
        // Sets this session as current; it is cleared again at the end of the test.
        Session::setCurrent(&session);
        ScriptedDialogs dialogs;
        TestDatabase tdb;
        QVERIFY2(tdb.isOpen(), tdb.errorText());
        tdb.makeSessionConnection();

        SETTINGS w(session);
        QCOMPARE(w.windowTitle(), QStringLiteral("Project Settings . . ."));
        QCOMPARE(w.SSTab1()->tabText(0), QStringLiteral("&Font"));
        // Seven fields: font name and size, then five colour texts.
        const QStringList shown{"Tahoma", "8", "&H80000008", "&HFFFFFF", "&HC0FFFF", "&H808000", "&HFFFFFF"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(w.text(i)->text(), shown.at(i)); // null columns show the window's defaults
        // Sample 7 shows the field-entry colour &HC0FFFF, and the session already holds that text.
        QCOMPARE(sample(w, 7), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(session.gColFieldEntry, QStringLiteral("&HC0FFFF"));

        // A picked colour goes in as decimal digits with its sample; a cancelled picker keeps the field.
        dialogs.chooseColour(QColor(Qt::red));
        // Button 4 picks for field 5; red goes in as "255" and sample 8 turns red.
        w.cmd_Click(4);
        QCOMPARE(w.text(5)->text(), QStringLiteral("255"));
        QCOMPARE(sample(w, 8), QColor(Qt::red));
        dialogs.chooseColour(std::nullopt);
        w.cmd_Click(1);
        QCOMPARE(w.text(2)->text(), QStringLiteral("&H80000008"));
        QFont picked(QStringLiteral("Arial"));
        picked.setPointSize(12);
        dialogs.chooseFont(picked);
        w.cmd_Click(0);
        QCOMPARE(w.text(0)->text(), QStringLiteral("Arial"));
        QCOMPARE(w.text(1)->text(), QStringLiteral("12"));
        dialogs.chooseFont(std::nullopt);
        w.cmd_Click(0);
        QCOMPARE(w.text(1)->text(), QStringLiteral("12"));
        w.text(1)->setText(QStringLiteral("x"));

        // Sizes and colours are checked before anything is stored.
        w.CmdOk_Click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Font size should be a number from 1 to 99"));
        w.text(1)->setText(QStringLiteral("10"));
        w.text(6)->setText(QStringLiteral("blue"));
        w.CmdOk_Click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Label Color is not a valid colour"));
        QVERIFY(Sql::scalar(tdb.db(), QStringLiteral("select ffont from control"))->isNull());

        w.text(6)->setText(QStringLiteral("&HFFFFFF"));
        // 65280 is green with the low byte as red; after saving it becomes the session's
        // field-entry colour and the base colour of CONTROLE's field.
        w.text(4)->setText(QStringLiteral("65280"));
        w.CmdOk_Click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(column(tdb, "fscol"), QStringLiteral("255"));
        QCOMPARE(column(tdb, "ffont"), QStringLiteral("Arial"));
        QCOMPARE(column(tdb, "ffontsize"), QStringLiteral("10"));
        QCOMPARE(session.gColFieldEntry, QStringLiteral("65280"));

        // The next window opened takes the stored look.
        FakeCommandHost host;
        host.show();
        auto *form = new CONTROLE;
        host.addForm(form);
        // The form's window colour is the red stored in fscol.
        QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(form->text(1)->palette().color(QPalette::Base), QColor(Qt::green)); // browse colouring
        QCOMPARE(form->text(1)->font().family(), QStringLiteral("Arial"));

        // "Default" stores at once; a later cancel does not undo it.
        SETTINGS again(session);
        QCOMPARE(again.text(5)->text(), QStringLiteral("255"));
        // Default fills the fields and writes them at once, so the cancel afterwards keeps the
        // stored defaults.
        again.cmddef_Click();
        QCOMPARE(again.text(5)->text(), QStringLiteral("&H808000"));
        QCOMPARE(sample(again, 8), QColor(0x00, 0x80, 0x80));
        again.CmdCancel_Click();
        QCOMPARE(column(tdb, "fscol"), QStringLiteral("&H808000"));
        QCOMPARE(column(tdb, "ffont"), QStringLiteral("Tahoma"));
        // allUsed checks that every scripted answer was taken.
        QVERIFY(dialogs.allUsed());
        Session::setCurrent(nullptr);
    }
};

QTEST_MAIN(tst_Settings)
#include "tst_Settings.moc"
