/*
 * Tests the key handling that FieldKeyHandlers attaches to a TestForm. This covers Enter, Tab and
 * the arrows walking the entry order, refusal of empty mandatory fields on forward moves, status
 * bar hints, typing rules and the date box mask. It also covers the F1 look-up list frmHLPItem,
 * backed by an in-memory SQLite degree table. Each test starts with a fresh form in add mode "A"
 * whose first field holds "A". The look-up tests pass table, fields and condition through the
 * session's gHelp values and check what is left in them when the list closes.
 */
#include "TestForms.h"
#include "core/forms/frmHLPItem.h"
#include "core/session/Session.h"
#include "support/WindowBench.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>

class tst_FieldKeyHandlers : public QObject
{
    Q_OBJECT

private:
    Session m_session;
    WindowBench m_bench;
    QPointer<TestForm> m_form;

    // Checks read the application-wide focus widget, since the handlers move focus between fields.
    QWidget *focused() const { return QApplication::focusWidget(); }

    // Puts the focus into a field and lets the move settle, so only later moves are checked.
    void focusField(QWidget *widget)
    {
        widget->setFocus();
        QTRY_COMPARE(focused(), widget);
        QCoreApplication::processEvents();
    }

    // Events are processed twice after the click so that moves queued while the key was handled
    // have run before the caller checks focus.
    void key(QWidget *widget, Qt::Key k)
    {
        QTest::keyClick(widget, k);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Runs `drive` on the look-up list once it is open (it is modal).
    void whenListOpens(std::function<void(frmHLPItem *)> drive, int tries = 200)
    {
        // The call that opens the modal list blocks, so a timer polls every 5 ms, up to 200 more
        // times by default, for an active visible frmHLPItem and then hands it to drive.
        QTimer::singleShot(5, this, [this, drive, tries] {
            auto *list = qobject_cast<frmHLPItem *>(QApplication::activeModalWidget());
            if (list && list->isVisible())
                drive(list);
            else if (tries > 0)
                whenListOpens(drive, tries - 1);
            else
                qWarning("look-up list not open");
        });
    }

    void setHelp(const QString &table, const QString &fields)
    {
        m_session.gHelpTable = table;
        m_session.gHelpFields = fields;
        m_session.gHelpCond.clear();
    }

private slots:
    void initTestCase()
    {
        Session::setCurrent(&m_session);
        // The "fields" connection is kept in the session, which is where the look-up lists query
        // from.
        m_session.gConn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fields"));
        m_session.gConn.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_session.gConn.open());
        QSqlQuery q(m_session.gConn);
        QVERIFY(q.exec(QStringLiteral("create table degree (fdegree varchar(10), fdescpn varchar(60))")));
        // "BA" is inserted twice; the F1 test sees only three entries in the list, so the
        // duplicate row appears once.
        QVERIFY(q.exec(QStringLiteral("insert into degree values ('MA', 'MASTER OF ARTS'), "
                                      "('BSC', 'BACHELOR OF SCIENCE'), ('BA', 'BACHELOR OF ARTS'), "
                                      "('BA', 'BACHELOR OF ARTS')")));
    }

    void init()
    {
        QVERIFY(m_bench.start());
        m_form = m_bench.open(new TestForm);
        QCOMPARE(m_session.gActiveForm.data(), m_form.data());
        m_form->text(0)->setText(QStringLiteral("A")); // the first field, which has the focus, is filled
        // Add mode "A" is a mode in which empty mandatory fields are refused.
        m_form->setFormMode(QStringLiteral("A"));
    }

    void cleanup()
    {
        QVERIFY2(m_bench.finish(), "unused scripted answers");
        m_session.gHelpTable.clear();
        m_session.gHelpFields.clear();
        m_session.gHelpCond.clear();
    }

    void enterWalksTheEntryOrder()
    {
        m_form->text(1)->setText(QStringLiteral("B"));
        m_form->date->setMaskedText(QStringLiteral("01/02/2024"));
        focusField(m_form->text(0));
        const QList<QWidget *> order{m_form->text(1), m_form->text(2), m_form->date, m_form->text(3)};
        for (QWidget *next : order) {
            // Enter moves T0, T1, T2, M0, T3 in the entry order from SetFocusOrder; T1 and the
            // date were filled first so their mandatory checks pass.
            key(focused(), Qt::Key_Return);
            QCOMPARE(focused(), next);
        }
        key(focused(), Qt::Key_Return); // the last entry: nowhere to go
        QCOMPARE(focused(), m_form->text(3));
        // Up and Down step back and forth along the same order, and Up on the first entry stays
        // where it is.
        key(focused(), Qt::Key_Up);
        QCOMPARE(focused(), m_form->date);
        key(focused(), Qt::Key_Down);
        QCOMPARE(focused(), m_form->text(3));
        focusField(m_form->text(0));
        key(focused(), Qt::Key_Up); // the first entry
        QCOMPARE(focused(), m_form->text(0));
        QCOMPARE(m_bench.dialogs->texts(), QStringList{});
    }

    void aDisabledFieldStopsTheMove()
    {
        m_form->text(1)->setText(QStringLiteral("B"));
        // A disabled next field stops the Enter move altogether; focus does not skip ahead to the
        // date box.
        m_form->text(2)->setEnabled(false);
        focusField(m_form->text(1));
        key(m_form->text(1), Qt::Key_Return);
        QCOMPARE(focused(), m_form->text(1));
    }

    void leavingAnEmptyMandatoryField_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("refused");
        // Each row tells what an empty T1 does for a key: forward moves in add or edit mode are
        // refused with a message, while backward moves and browse mode are not checked; T2 is not
        // mandatory at all.
        QTest::newRow("forwards") << "A" << 1 << int(Qt::Key_Return) << "T2" << true;
        QTest::newRow("forwards with tab") << "E" << 1 << int(Qt::Key_Tab) << "T2" << true;
        QTest::newRow("backwards") << "A" << 1 << int(Qt::Key_Up) << "T0" << false;
        QTest::newRow("backwards with shift tab") << "A" << 1 << int(Qt::Key_Backtab) << "T0" << false;
        QTest::newRow("in browse mode") << "Z" << 1 << int(Qt::Key_Return) << "T2" << false;
        QTest::newRow("not mandatory") << "A" << 2 << int(Qt::Key_Return) << "M0" << false;
    }
    void leavingAnEmptyMandatoryField()
    {
        QFETCH(QString, mode);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(QString, target);
        QFETCH(bool, refused);
        m_form->setFormMode(mode);
        focusField(m_form->text(from));
        QTest::keyClick(focused(), Qt::Key(key));
        // The target key is parsed into the field it names; for example, "M0" is the date box.
        QTRY_COMPARE(focused(), refused ? m_form->text(from) : m_form->field(parseFieldKey(target)));
        QCoreApplication::processEvents();
        QCOMPARE(m_bench.dialogs->texts(), refused ? QStringList{"Information should be entered"} : QStringList{});
        if (refused) {
            QCOMPARE(m_bench.dialogs->shown().first().title, QStringLiteral("Message"));
            QCOMPARE(m_bench.dialogs->shown().first().icon, MsgIcon::Information);
        }
        // gSkipValidate must be false again after every move, whether refused or not.
        QVERIFY(!m_session.gSkipValidate);
    }

    void anEmptyMandatoryFieldMayGoToSaveOrCancel()
    {
        // Moving focus from an empty mandatory T1 onto save or cancel raises no message.
        focusField(m_form->text(1));
        m_form->saveButton->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), m_form->saveButton);
        focusField(m_form->text(1));
        m_form->cancelButton->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), m_form->cancelButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_bench.dialogs->texts(), QStringList{});
    }

    void anInvalidMandatoryDateIsRefused()
    {
        // 31 February is not a valid date, so a filled but invalid mandatory date is refused just
        // like an empty one.
        m_form->date->setMaskedText(QStringLiteral("31/02/2024"));
        focusField(m_form->date);
        key(m_form->date, Qt::Key_Return);
        QTRY_COMPARE(m_bench.dialogs->texts(), QStringList{"Information should be entered"});
        QCOMPARE(focused(), m_form->date);
    }

    void hintsInTheWindowsStatusBar()
    {
        m_form->setFormMode(QStringLiteral("Z"));
        focusField(m_form->text(1));
        // In browse mode no hint is shown.
        QCOMPARE(m_form->statusPanel(1), QString());
        m_form->setFormMode(QStringLiteral("E"));
        m_form->text(1)->setText(QStringLiteral("NAME"));
        focusField(m_form->text(0));
        focusField(m_form->text(1));
        // The hint joins the tooltip with the field's maximum length, panel 2 lists the save and
        // cancel keys, and entering the field selects its text.
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("Name, Maximum length 20"));
        QCOMPARE(m_form->statusPanel(2), QStringLiteral(" F6-Save, F11-Cancel "));
        QTRY_COMPARE(m_form->text(1)->selectedText(), QStringLiteral("NAME"));
        // A TipOnly hint shows the tooltip alone, without the length.
        m_form->handlers->options(m_form->text(2)).hint = FieldOptions::Hint::TipOnly;
        focusField(m_form->text(2));
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("Place"));
        focusField(m_form->date);
        // The date box reports a length of 10, which is also the length of its "__/__/____" mask.
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("Date, Maximum length 10"));
    }

    void typingRules_data()
    {
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<bool>("apostrophe");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Upper case turns letters to capitals and the apostrophe option types a backquote in
        // place of "'"; digits-only keeps just digits and the point, so "12a.5-x" becomes "12.5".
        QTest::newRow("upper case and backquote") << true << true << false << "o'neil x" << "O`NEIL X";
        QTest::newRow("upper case only") << true << false << false << "o'neil" << "O'NEIL";
        QTest::newRow("case kept") << false << true << false << "Ab'c" << "Ab`c";
        QTest::newRow("digits only") << false << false << true << "12a.5-x" << "12.5";
    }
    void typingRules()
    {
        QFETCH(bool, upperCase);
        QFETCH(bool, apostrophe);
        QFETCH(bool, digitsOnly);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        FieldOptions &o = m_form->handlers->options(m_form->text(3));
        o.upperCase = upperCase;
        o.apostropheToBackquote = apostrophe;
        o.digitsOnly = digitsOnly;
        focusField(m_form->text(3));
        QTest::keyClicks(m_form->text(3), typed);
        QCOMPARE(m_form->text(3)->text(), result);
        // Backspace still removes exactly one character under these rules.
        QTest::keyClick(m_form->text(3), Qt::Key_Backspace);
        QCOMPARE(m_form->text(3)->text(), result.chopped(1));
    }

    void dateBoxShowsItsMask()
    {
        QCOMPARE(m_form->date->maskedText(), QStringLiteral("__/__/____"));
        focusField(m_form->date);
        m_form->date->home(false);
        // The letter is dropped and the separators are skipped, so "2902a2024" fills the mask as
        // "29/02/2024".
        QTest::keyClicks(m_form->date, QStringLiteral("2902a2024"));
        QCOMPARE(m_form->date->maskedText(), QStringLiteral("29/02/2024"));
        // Partly filled text keeps its underscores in place.
        m_form->date->setMaskedText(QStringLiteral("1_/1_/2024"));
        QCOMPARE(m_form->date->maskedText(), QStringLiteral("1_/1_/2024"));
    }

    void f1LooksUpCodeAndDescription()
    {
        // lookUpInto fills text(0) with the chosen row's code and text(1) with its description.
        m_form->handlers->options(m_form->text(0)).lookup = [this] {
            lookUpInto(QStringLiteral("degree"), QStringLiteral("fdegree, fdescpn"), QString(), {}, m_form->text(0),
                       m_form->text(1));
        };
        QStringList shownCodes;
        focusField(m_form->text(0));
        // The list shows descriptions in sorted order; one Down from the first entry picks
        // "BACHELOR OF SCIENCE", whose code is "BSC".
        whenListOpens([&shownCodes](frmHLPItem *list) {
            for (int i = 0; i < list->DataList1()->count(); ++i)
                shownCodes << list->DataList1()->item(i)->text();
            // The list starts on its first entry.
            QTest::keyClick(list->DataList1(), Qt::Key_Down);
            QTest::keyClick(list->DataList1(), Qt::Key_Return);
        });
        QTest::keyClick(m_form->text(0), Qt::Key_F1);
        QCOMPARE(shownCodes, (QStringList{"BACHELOR OF ARTS", "BACHELOR OF SCIENCE", "MASTER OF ARTS"}));
        QCOMPARE(m_form->text(0)->text(), QStringLiteral("BSC"));
        QCOMPARE(m_form->text(1)->text(), QStringLiteral("BACHELOR OF SCIENCE"));
        // After a look-up through lookUpInto, all three gHelp values are empty again.
        QCOMPARE(m_session.gHelpCond, QString());
        QCOMPARE(m_session.gHelpFields, QString());
        QCOMPARE(m_session.gHelpTable, QString());
    }

    void lookUpClosingKeepsOrEmptiesTheOutputs_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("table");
        // A double click, or the close box after arrow keys, keeps MA, the third entry; Escape, or
        // the close box after a mouse click, returns no code or description. The close box leaves
        // gHelpTable set, while the other two routes clear it.
        QTest::newRow("double click") << "double click" << "MA" << "MASTER OF ARTS" << "";
        QTest::newRow("esc after arrows") << "esc" << "" << "" << "";
        QTest::newRow("close box after arrows") << "close after arrows" << "MA" << "MASTER OF ARTS" << "degree";
        QTest::newRow("close box after a click") << "close after click" << "" << "" << "degree";
    }
    void lookUpClosingKeepsOrEmptiesTheOutputs()
    {
        QFETCH(QString, how);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, table);
        setHelp(QStringLiteral("degree"), QStringLiteral("fdegree, fdescpn"));
        QString panel;
        whenListOpens([&](frmHLPItem *list) {
            QListWidget *items = list->DataList1();
            const QRect third = items->visualItemRect(items->item(2));
            if (how == QLatin1String("double click")) {
                // If the list is still open after the press and the double click, the double click
                // did not register, and the list is closed so the test cannot hang.
                QTest::mousePress(items->viewport(), Qt::LeftButton, {}, third.center());
                QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, third.center());
                if (list->isVisible()) {
                    qWarning("double click missed");
                    list->close();
                }
            } else if (how == QLatin1String("close after click")) {
                QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, third.center());
                // The status panel shows the clicked row's code, even though closing the list then
                // returns nothing.
                panel = list->statusPanel1();
                list->close();
            } else {
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(items, Qt::Key_Down);
                if (how == QLatin1String("esc"))
                    QTest::keyClick(items, Qt::Key_Escape);
                else
                    list->close();
            }
        });
        // ShowHelpList takes the table, fields and condition from the session and blocks until the
        // list closes; the chosen code comes back in gHelpCond and the description in gHelpFields.
        ShowHelpList();
        QCOMPARE(m_session.gHelpCond, code);
        QCOMPARE(m_session.gHelpFields, description);
        QCOMPARE(m_session.gHelpTable, table);
        if (how == QLatin1String("close after click"))
            QCOMPARE(panel, QStringLiteral("Code : MA"));
    }

    void lookUpWithNothingToList_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("message");
        // With no table the message is "Table not found.", and a condition matching no row gives
        // "No data found."; an unknown table shows a single dialog whose text is not checked.
        QTest::newRow("no table") << "" << "" << "Table not found.";
        QTest::newRow("no rows") << "degree" << "fdegree = ?" << "No data found.";
        QTest::newRow("bad table") << "nosuchtable" << "" << "";
    }
    void lookUpWithNothingToList()
    {
        QFETCH(QString, table);
        QFETCH(QString, condition);
        QFETCH(QString, message);
        setHelp(table, QStringLiteral("fdegree, fdescpn"));
        m_session.gHelpCond = condition;
        // The placeholder in the condition is bound to "phd", which matches no degree row.
        m_session.gHelpCondValues = {QStringLiteral("phd")};
        ShowHelpList();
        QCOMPARE(m_bench.dialogs->shown().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(m_bench.dialogs->lastText(), message);
        // Whatever the failure, every gHelp value, condition values included, is cleared.
        QCOMPARE(m_session.gHelpTable, QString());
        QCOMPARE(m_session.gHelpFields, QString());
        QCOMPARE(m_session.gHelpCond, QString());
        QVERIFY(m_session.gHelpCondValues.isEmpty());
    }
};

QTEST_MAIN(tst_FieldKeyHandlers)
#include "tst_FieldKeyHandlers.moc"
