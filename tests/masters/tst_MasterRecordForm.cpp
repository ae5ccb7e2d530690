/*
 * Tests the degree, class and convocation master windows by opening them in the program's main
 * window and driving them with keys and typed text, then checking the form mode, the enabled
 * commands, the dialog texts and the stored rows. Fixture sets the session's convocation and user,
 * registers the master windows and shows the main window; each test then opens a window by its
 * menu and window names. Any answer to a confirmation is queued in f.dialogs before the key that
 * asks for it. The modes seen are "Z" for browse, "A" for add and "E" for edit. The keys are F4
 * add, F5 edit, F6 save, F7 delete, F11 cancel and F1 look-up.
 */
#include "core/forms/frmHLPItem.h"
#include "masters/QueryRows.h"
#include "masters/windows/DEGREE.h"
#include "masters/windows/MASCLASS.h"
#include "masters/windows/MASCONVOKAN.h"
#include "masters/windows/MasterWindows.h"
#include "platform/db/Sql.h"
#include "support/HeldDatabase.h"
#include "support/MainWindowBench.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

// The degree, class and convocation windows in the program's own main window, driven by its keys.
class tst_MasterRecordForm : public QObject
{
    Q_OBJECT

private:
    struct Fixture : MainWindowBench
    {
        // Defaults to the administration convocation on SQLite. Both session fields are set before
        // show(), so the registration lambda sees them when the windows are registered.
        explicit Fixture(const QString &convocation = QStringLiteral("ADMN"),
                         const QString &backend = QStringLiteral("sqlite"))
            : MainWindowBench(backend)
        {
            session.gConvoCode = convocation;
            session.gUserName = QStringLiteral("ADMIN");
            show([this](WindowRegistry &registry) { registerMasterWindows(registry, session); });
        }

        // Converts the C strings and forwards them to the bench. The pointer is null when the
        // window does not open, which the convocation test compares against its expected outcome.
        template<typename Form>
        QPointer<Form> open(const char *menu, const char *window)
        {
            return MainWindowBench::open<Form>(QLatin1String(menu), QLatin1String(window));
        }

        void exec(const QString &sql) const
        {
            // A failed statement is only logged and does not fail the test; the row comparisons
            // that follow then show the difference.
            if (!Sql::execute(database.db(), sql))
                qWarning("statement failed: %s", qPrintable(sql));
        }
        // Each row comes back as its columns joined by "|", with a null shown as "<null>", as the
        // expected lists throughout show.
        QStringList rows(const QString &sql) const { return queryRows(database.db(), sql); }
        // Reports whether the main window currently offers the command with this word, such as
        // "add", "edit", "delete" or "exit".
        bool enabled(const char *word) const { return main->commandEnabled(QLatin1String(word)); }
    };

    // Chooses the entry showing `description` once the modal look-up list is open.
    void chooseInList(const QString &description, QStringList *shown, int tries = 200)
    {
        // The look-up list is modal, so the key that opens it does not return until the list
        // closes; the choice must therefore be scheduled before that key is sent. The callback
        // retries every 5 ms, up to 200 times (about one second), until a frmHLPItem is the active
        // modal widget and visible. It then gives up silently.
        QTimer::singleShot(5, this, [this, description, shown, tries] {
            auto *list = qobject_cast<frmHLPItem *>(QApplication::activeModalWidget());
            if (!list || !list->isVisible()) {
                if (tries > 0)
                    chooseInList(description, shown, tries - 1);
                return;
            }
            // Every entry text is recorded in *shown, so the caller can check what the list
            // offered as well as what it chose.
            QListWidget *items = list->DataList1();
            for (int i = 0; i < items->count(); ++i) {
                *shown << items->item(i)->text();
                // If several entries match, the row of the last match is the one left current.
                if (items->item(i)->text() == description)
                    items->setCurrentRow(i);
            }
            // Return on the list accepts its current row. When nothing matched, this is whatever
            // row was already current.
            QTest::keyClick(items, Qt::Key_Return);
        });
    }

private slots:
    // Checks that each window class exposes these slots under exactly these signatures, so that
    // they can be invoked by name through the meta-object. The forms are built while a current
    // session is set, and the session is cleared afterwards.
    void answerTheDispatcherByName()
    {
        TestDataFolder folder;
        Session session;
        Session::setCurrent(&session);
        const QList<QWidget *> forms{new DEGREE, new MASCLASS, new MASCONVOKAN};
        for (QWidget *form : forms) {
            for (const char *slot : {"AEDproc(QString)", "CmdSave_Click()", "cmdCancel_Click()",
                                     "display_record(std::shared_ptr<NavRecordset>&,QString)"})
                QVERIFY2(form->metaObject()->indexOfSlot(slot) >= 0, slot);
            delete form;
        }
        Session::setCurrent(nullptr);
    }

    // With "ADMN" the convocation window opens; with an ordinary convocation code such as "C24" it
    // does not.
    void convocationWindowOnlyForAdministration_data()
    {
        QTest::addColumn<QString>("convocation");
        QTest::addColumn<bool>("opens");
        QTest::newRow("ADMN") << "ADMN" << true;
        QTest::newRow("a convocation") << "C24" << false;
    }
    void convocationWindowOnlyForAdministration()
    {
        QFETCH(QString, convocation);
        QFETCH(bool, opens);
        Fixture f(convocation);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QPointer<MASCONVOKAN> form = f.open<MASCONVOKAN>("N14", "MASCONVOKAN");
        // A refused window yields a null QPointer, so bool(form) equals the expected "opens" flag.
        QCOMPARE(bool(form), opens);
        // The degree and class windows open in every convocation.
        QVERIFY(f.open<DEGREE>("N11", "DEGREE"));
        QVERIFY(f.open<MASCLASS>("N13", "MASCLASS"));
    }

    // A new installation's first class: on an empty table browse mode offers add, and the class
    // is entered by keys.
    void firstClassAddedByKeys_data() { TestDatabase::addBackendColumn(); }
    // The code is typed as "fc" and stored as "FC", and saving shows no dialog. Once a row exists,
    // browse mode no longer offers add.
    void firstClassAddedByKeys()
    {
        QFETCH(QString, backend);
        Fixture f(QStringLiteral("C24"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QPointer<MASCLASS> form = f.open<MASCLASS>("N13", "MASCLASS");
        QVERIFY(form);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QVERIFY(f.enabled("add"));

        f.key(Qt::Key_F4);
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        // QTRY_COMPARE waits for focus to move, because focus changes are handled through the
        // event loop.
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        f.type(QStringLiteral("fc"));
        f.key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(1));
        f.type(QStringLiteral("First Class"));
        f.key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(2));
        // Typed with f.type, so it passes through the field's key handling rather than being set
        // directly.
        f.type(QStringLiteral("pr'tm")); // glyph codes as typed
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(QStringLiteral("select fclasscode, fclassdesc, fclassdesckan from class")),
                 QStringList{QStringLiteral("FC|First Class|pr'tm")});
        // With a class stored, browse mode withholds add again.
        QVERIFY(!f.enabled("add"));
        QVERIFY(f.enabled("edit") && f.enabled("delete"));
    }

    void classBrowseOffersAddOnlyAfterADelete()
    {
        Fixture f(QStringLiteral("C24"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // Two imported rows, one described only as "?", with no Kannada description.
        f.exec(QStringLiteral("insert into class (fclasscode, fclassdesc) values ('FC', '?'), ('SC', 'Second')"));
        QPointer<MASCLASS> form = f.open<MASCLASS>("N13", "MASCLASS");
        QVERIFY(form);
        // `after` labels the step in the failure message. Edit, delete and exit must be offered in
        // every browse state; only add varies.
        const auto browse = [&](bool add, const char *after) {
            QVERIFY2(form->FormMode() == QLatin1String("Z"), after);
            QVERIFY2(f.enabled("add") == add, after);
            QVERIFY2(f.enabled("edit") && f.enabled("delete") && f.enabled("exit"), after);
        };
        browse(false, "opening");
        // With rows stored, F4 is not offered, so the window stays in browse mode.
        f.key(Qt::Key_F4);
        browse(false, "F4");

        // Correcting an imported class: the description as typed, the Kannada one trimmed.
        f.key(Qt::Key_F8);
        // F8 brings up FC here; F9 later brings up SC.
        QCOMPARE(form->text(0)->text(), QStringLiteral("FC"));
        f.key(Qt::Key_F5);
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        // In edit mode the code field is disabled, so only the descriptions can change.
        QVERIFY(!form->text(0)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), form->text(1));
        form->text(1)->setText(QStringLiteral("First Class "));
        form->text(2)->setText(QStringLiteral(" k "));
        f.key(Qt::Key_F6);
        const QString classes = QStringLiteral("select fclasscode, fclassdesc, fclassdesckan from class order by fclasscode");
        // The edit stores "First Class " with its trailing blank but stores the Kannada " k " as
        // "k". SC is untouched and keeps its null.
        QCOMPARE(f.rows(classes), (QStringList{"FC|First Class |k", "SC|Second|<null>"}));
        browse(false, "save");

        f.key(Qt::Key_F8);
        f.key(Qt::Key_F5);
        // Cancel asks for confirmation, so the Yes is queued before F11.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        browse(false, "cancel");

        // A delete, refused or confirmed, offers add until the next return to browse.
        f.key(Qt::Key_F9);
        QCOMPARE(form->text(0)->text(), QStringLiteral("SC"));
        // Answering No refuses the delete, yet add is still offered afterwards.
        f.dialogs.answer(MsgAnswer::No);
        f.key(Qt::Key_F7);
        browse(true, "delete refused");
        f.key(Qt::Key_F4);
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        // Cancelling the add returns the window to browse, which withholds add again.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        browse(false, "cancel of that add");

        f.key(Qt::Key_F9);
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F7);
        // A confirmed delete removes SC and leaves add offered.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Confirm deletion"));
        QCOMPARE(f.rows(QStringLiteral("select fclasscode from class")), QStringList{"FC"});
        browse(true, "delete");
        // The add reached after a delete stores the three fields untrimmed.
        f.key(Qt::Key_F4);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        f.type(QStringLiteral("sc"));
        f.key(Qt::Key_Return);
        // setText fills the fields directly; unlike an edit, this add keeps the leading and
        // trailing blanks of both descriptions, as the next comparison shows.
        form->text(1)->setText(QStringLiteral(" Second "));
        form->text(2)->setText(QStringLiteral(" s "));
        f.key(Qt::Key_F6);
        QCOMPARE(f.rows(classes), (QStringList{"FC|First Class |k", "SC| Second | s "}));
        browse(false, "save of that add");
        // Every queued dialog answer must have been consumed by a question.
        QVERIFY(f.dialogs.allUsed());
    }

    void degreeAddedWithKeysAndNeverTwice()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QPointer<DEGREE> form = f.open<DEGREE>("N11", "DEGREE");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Degree . . ."));
        // The Kannada field, text(2), is expected to use the named Kannada font family.
        QCOMPARE(form->text(2)->font().family(), QStringLiteral("BRH Kannada"));

        f.key(Qt::Key_F4);
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        f.type(QStringLiteral("bsp"));
        // While the code field is being typed in, the status panel gives its length limit of 5.
        QCOMPARE(form->statusPanel(1), QStringLiteral("Degree, Maximum length 5"));
        f.key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(1));
        // In the stored row this English description becomes "B.Sc`s": its apostrophe is replaced
        // by a backtick, while the Kannada "a'b" keeps its apostrophe.
        f.type(QStringLiteral("B.Sc's"));
        f.key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(2));
        // Kannada glyph codes stay as typed: small letters and the apostrophe are letters there.
        f.type(QStringLiteral("a'b"));
        // Return in the last field of the entry order leaves focus where it is.
        f.key(Qt::Key_Return); // the end of the entry order
        QCOMPARE(QApplication::focusWidget(), form->text(2));
        form->text(3)->setText(QStringLiteral("Physics"));
        form->text(5)->setText(QStringLiteral("C1"));
        // The fields set here are the specialisation, the course code and the credit tick. In the
        // stored row, the empty text(4) and text(6) become empty strings rather than nulls, and
        // the ticked box becomes "T".
        form->chk(0)->setChecked(true);
        f.key(Qt::Key_F6);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(QStringLiteral("select fdegree, fdescpn, fdescpnkan, fspecial, fspecialkan, fcoursecode, "
                                       "feventid, fcredit from degree")),
                 QStringList{"BSP|B.Sc`s|a'b|Physics||C1||T"});
        // After a save the code field is cleared for the next entry.
        QVERIFY(form->text(0)->text().isEmpty());

        // The same code again is refused as soon as it is left, and by the save.
        f.key(Qt::Key_F4);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        f.type(QStringLiteral("BSP"));
        f.key(Qt::Key_Return);
        // The duplicate check runs when the code field is left and keeps focus in that field.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("This Code already exist!!"));
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        // The shown texts are cleared so the next comparison proves that the save raises the
        // message again by itself.
        f.dialogs.clearShown();
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"This Code already exist!!"});
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        // The refused save leaves the window in add mode and the table still holding one row.
        QCOMPARE(f.rows(QStringLiteral("select count(*) from degree")), QStringList{"1"});
    }

    void degreeLookUpThenEdit()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // Both rows share the description "B.Sc"; only BSP has a specialisation. The list is
        // expected to show it as "B.Sc (Physics)" and the other row as plain "B.Sc".
        f.exec(QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values "
                              "('BSP', 'B.Sc', 'Physics'), ('BSC', 'B.Sc', null)"));
        QPointer<DEGREE> form = f.open<DEGREE>("N11", "DEGREE");
        QVERIFY(form);
        f.key(Qt::Key_F5);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        QStringList shown;
        // Scheduled before F1, because F1 opens the modal list and blocks until it closes.
        chooseInList(QStringLiteral("B.Sc (Physics)"), &shown);
        f.key(Qt::Key_F1);
        QVERIFY(shown.contains(QStringLiteral("B.Sc (Physics)")));
        QVERIFY(shown.contains(QStringLiteral("B.Sc")));
        QCOMPARE(form->text(0)->text(), QStringLiteral("BSP"));
        // The choice fills the code field and copies the list's text into the description field.
        QCOMPARE(form->text(1)->text(), QStringLiteral("B.Sc (Physics)"));
        // The test platform does not give the activation back when the list closes.
        f.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));

        // Leaving the code loads its row; a credit flag never set shows unticked and saves "F".
        f.key(Qt::Key_Return);
        // Leaving the code replaces the list text with the stored description and fills the other
        // fields.
        QTRY_COMPARE(form->text(1)->text(), QStringLiteral("B.Sc"));
        QCOMPARE(form->text(3)->text(), QStringLiteral("Physics"));
        QVERIFY(!form->chk(0)->isChecked());
        form->text(2)->setText(QStringLiteral("k"));
        form->text(6)->setText(QStringLiteral("EV9"));
        f.key(Qt::Key_F6);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        // The edited row gets feventid "EV9" and fcredit "F" from the unticked box. BSC, never
        // saved through the window, keeps its nulls.
        QCOMPARE(f.rows(QStringLiteral("select fdegree, fdescpn, feventid, fcredit from degree order by fdegree")),
                 (QStringList{"BSC|B.Sc|<null>|<null>", "BSP|B.Sc|EV9|F"}));
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    void editOfACodeNotStoredSaysSo()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.exec(QStringLiteral("insert into degree (fdegree, fdescpn) values ('BSC', 'B.Sc')"));
        QPointer<DEGREE> form = f.open<DEGREE>("N11", "DEGREE");
        QVERIFY(form);

        // A code typed and saved without leaving it is checked first; the save stops there.
        f.key(Qt::Key_F5);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        f.type(QStringLiteral("xyz"));
        f.key(Qt::Key_F6);
        // The typed code is unknown, so the save reports "Invalid Degree" and stays in edit mode.
        QCOMPARE(f.dialogs.texts(), QStringList{"Invalid Degree"});
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        // Cancel asks for confirmation, so the Yes is queued before F11.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F11);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));

        // The row shown is removed meanwhile: the save says so and keeps the edit.
        f.key(Qt::Key_F8);
        f.key(Qt::Key_F5);
        form->text(1)->setText(QStringLiteral("Changed"));
        form->text(2)->setText(QStringLiteral("k"));
        // The row is deleted behind the window after the edits were typed, so the save finds no
        // row.
        f.exec(QStringLiteral("delete from degree"));
        f.dialogs.clearShown();
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"Code BSC is no longer in the table; it was not changed."});
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        // The refused save keeps the edit mode and the typed text.
        QCOMPARE(form->text(1)->text(), QStringLiteral("Changed"));
        QCOMPARE(f.rows(QStringLiteral("select count(*) from degree")), QStringList{"0"});
    }

    // Another operator changes the row shown before F6: nothing is written and the window says
    // so; the next opening reads the row as stored now, and the edit redone on it is saved.
    void editOfARowChangedMeanwhileIsRedone_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("reopen"); // how the operator opens the row again
        for (const QString &backend : TestDatabase::backends()) {
            // Each backend is combined with each of the three ways of reopening the row, giving
            // three rows per backend.
            for (const char *reopen : {"code left", "F6 in the code", "cancel and edit"})
                QTest::addRow("%s %s", qPrintable(backend), reopen) << backend << reopen;
        }
    }
    void editOfARowChangedMeanwhileIsRedone()
    {
        QFETCH(QString, backend);
        QFETCH(QString, reopen);
        Fixture f(QStringLiteral("ADMN"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.exec(QStringLiteral("insert into class (fclasscode, fclassdesc) values ('FC', 'First')"));
        QPointer<MASCLASS> form = f.open<MASCLASS>("N13", "MASCLASS");
        QVERIFY(form);
        f.key(Qt::Key_F8);
        f.key(Qt::Key_F5);
        form->text(2)->setText(QStringLiteral("k"));
        // executeElsewhere runs the update through another connection and returns an empty string
        // when it succeeds.
        QCOMPARE(f.database.executeElsewhere(QStringLiteral("update class set fclassdesc = 'First Class'")), QString());
        f.key(Qt::Key_F6);
        const QString refusal = QStringLiteral("Code FC was changed by another operator since it was opened: nothing "
                                               "was saved. Open it again.");
        QCOMPARE(f.dialogs.texts(), QStringList{refusal});
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        const QString classes = QStringLiteral("select fclasscode, fclassdesc, fclassdesckan from class");
        // The other connection's change stands, and the Kannada text typed here was not written.
        QCOMPARE(f.rows(classes), QStringList{"FC|First Class|<null>"});
        // What was typed stays in view until the row is opened again from its code.
        QCOMPARE(form->text(1)->text(), QStringLiteral("First"));
        QCOMPARE(form->text(2)->text(), QStringLiteral("k"));
        // Unlike an ordinary edit, the code field is enabled again and takes focus, so that the
        // row can be reopened from its code.
        QVERIFY(form->text(0)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));

        if (reopen == QLatin1String("code left")) {
            f.key(Qt::Key_Return);
        } else if (reopen == QLatin1String("F6 in the code")) {
            // F6 with focus in the code field is expected to behave like leaving the code and to
            // save nothing yet.
            f.key(Qt::Key_F6); // shows the row as stored now and saves nothing yet
        } else {
            // Cancel is confirmed; then the row is brought up again and a new edit is started.
            f.dialogs.answer(MsgAnswer::Yes);
            f.key(Qt::Key_F11);
            f.key(Qt::Key_F8);
            f.key(Qt::Key_F5);
        }
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        QCOMPARE(form->text(1)->text(), QStringLiteral("First Class"));
        // Whichever way the row is reopened, the fields are read again from the table and the
        // typed "k" is dropped.
        QCOMPARE(form->text(2)->text(), QString());
        QCOMPARE(f.rows(classes), QStringList{"FC|First Class|<null>"});
        form->text(2)->setText(QStringLiteral("k"));
        f.key(Qt::Key_F6);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(classes), QStringList{"FC|First Class|k"});
        // The refusal was shown exactly once over the whole test.
        QCOMPARE(f.dialogs.texts().filter(QStringLiteral("another operator")), QStringList{refusal});
        QVERIFY(f.dialogs.allUsed());
    }

    // A delete the held database refuses leaves the row as it was opened: once the database is
    // free, an edit of the row saves without a word, and the delete tried again removes it.
    void deleteRefusedByAHeldDatabaseKeepsTheRowOpened_data()
    {
        QTest::addColumn<QString>("backend");
        // Each backend is run twice: once deleting the row shown with F7, and once typing the code
        // after F7 and confirming with F6.
        QTest::addColumn<bool>("typed"); // the code typed after F7, else F7 on the row shown
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s row shown", qPrintable(backend)) << backend << false;
            QTest::addRow("%s code typed", qPrintable(backend)) << backend << true;
        }
    }
    void deleteRefusedByAHeldDatabaseKeepsTheRowOpened()
    {
        QFETCH(QString, backend);
        QFETCH(bool, typed);
        Fixture f(QStringLiteral("C24"), backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.exec(QStringLiteral("insert into class (fclasscode, fclassdesc, fclassdesckan) values "
                              "('FC', 'First', 'f'), ('SC', 'Second', 's')"));
        QPointer<MASCLASS> form = f.open<MASCLASS>("N13", "MASCLASS");
        QVERIFY(form);
        // The test requires HeldDatabase::waitBriefly to report true for the test's connection
        // before the hold is taken.
        QVERIFY(HeldDatabase::waitBriefly(f.database.db()));
        const QString classes = QStringLiteral("select fclasscode, fclassdesc from class order by fclasscode");

        // While this object exists, the "class" table is held through the database target, so the
        // delete is refused.
        auto held = std::make_unique<HeldDatabase>(f.database.target(), QStringLiteral("class"));
        QVERIFY(held->isHeld());
        if (typed) {
            f.key(Qt::Key_F7);
            QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
            f.type(QStringLiteral("sc"));
            // Leaving the typed code loads the row, so the delete confirmed by F6 applies to SC.
            f.key(Qt::Key_Return);
            QTRY_COMPARE(form->text(1)->text(), QStringLiteral("Second"));
            f.dialogs.answer(MsgAnswer::Yes);
            f.key(Qt::Key_F6);
        } else {
            f.key(Qt::Key_F9);
            QCOMPARE(form->text(0)->text(), QStringLiteral("SC"));
            f.dialogs.answer(MsgAnswer::Yes);
            f.key(Qt::Key_F7);
        }
        const QStringList shown = f.dialogs.texts();
        // Two dialogs are expected: the deletion confirmation and then the database's refusal.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first(), QStringLiteral("Confirm deletion"));
        // The refusal names the database's code with its text.
        QVERIFY2(shown.last().startsWith(f.database.isPostgres() ? QStringLiteral(" 55P03  ")
                                                                 : QStringLiteral(" 5  database is locked")),
                 qPrintable(shown.last()));
        // After the refusal, browse mode still shows SC.
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(form->text(0)->text(), QStringLiteral("SC"));
        // Destroying the holder releases the table; both rows are still present.
        held.reset();
        QCOMPARE(f.rows(classes), (QStringList{"FC|First", "SC|Second"}));

        f.dialogs.clearShown();
        f.key(Qt::Key_F5);
        QCOMPARE(form->FormMode(), QStringLiteral("E"));
        QTRY_COMPARE(QApplication::focusWidget(), form->text(1));
        form->text(1)->setText(QStringLiteral("Second Class"));
        f.key(Qt::Key_F6);
        // The edit saves without the "another operator" refusal, which shows that the row as
        // opened was kept across the failed delete.
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(classes), (QStringList{"FC|First", "SC|Second Class"}));

        f.key(Qt::Key_F9);
        QCOMPARE(form->text(0)->text(), QStringLiteral("SC"));
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F7);
        // Only the confirmation appears this time, and SC is gone.
        QCOMPARE(f.dialogs.texts(), QStringList{"Confirm deletion"});
        QCOMPARE(f.rows(classes), QStringList{"FC|First"});
        QVERIFY(f.dialogs.allUsed());
    }

    void convocationSavedAndDeleted()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.exec(QStringLiteral("insert into masconvo (fconvocode, fconvoname) values ('C23', 'Old')"));
        // The candidate row in convo makes C23 a code that cannot be deleted.
        f.exec(QStringLiteral("insert into convo (fregno, fconvocode) values ('R1', 'C23')"));
        QPointer<MASCONVOKAN> form = f.open<MASCONVOKAN>("N14", "MASCONVOKAN");
        QVERIFY(form);

        f.key(Qt::Key_F4);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        // Saving an empty add is refused with a message and writes nothing.
        f.key(Qt::Key_F6); // nothing typed
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Information should be entered"));
        f.type(QStringLiteral("c24"));
        // These fill text(1) to text(4) in order; text(3), the convocation date, gets 51
        // characters, one over its limit of 50.
        const QStringList typed{QStringLiteral(" 24th "), QStringLiteral("kan "), QString(51, QLatin1Char('d')),
                                QStringLiteral("dk")};
        for (int i = 1; i <= 4; ++i)
            form->text(i)->setText(typed.at(i - 1));
        f.key(Qt::Key_F6);
        // The over-long date is refused and the window stays in add mode.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Convocation Date is longer than 50 characters."));
        QCOMPARE(form->FormMode(), QStringLiteral("A"));
        form->text(3)->setText(QStringLiteral(" 1st May 2026 "));
        f.key(Qt::Key_F6);
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        const QString convocations = QStringLiteral("select fconvocode, fconvoname, fconvonamekan, fdate, fdatekan "
                                                    "from masconvo order by fconvocode");
        // The stored values are trimmed: " 24th " becomes "24th", "kan " becomes "kan" and " 1st
        // May 2026 " becomes "1st May 2026".
        QCOMPARE(f.rows(convocations), (QStringList{"C23|Old|<null>|<null>|<null>", "C24|24th|kan|1st May 2026|dk"}));

        // Delete on an empty window: the code typed, its row loaded on leaving, the save confirms and deletes.
        f.key(Qt::Key_F7);
        QTRY_COMPARE(QApplication::focusWidget(), form->text(0));
        f.type(QStringLiteral("c24"));
        f.key(Qt::Key_Return);
        QTRY_COMPARE(form->text(1)->text(), QStringLiteral("24th"));
        // In this path the deletion is confirmed by F6, so the Yes is queued before it.
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Confirm deletion"));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(convocations), QStringList{"C23|Old|<null>|<null>|<null>"});

        // A convocation of candidates stays.
        f.key(Qt::Key_F8);
        f.dialogs.answer(MsgAnswer::Yes);
        f.key(Qt::Key_F7);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Code C23 is used by candidates and cannot be deleted."));
        QCOMPARE(form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.rows(QStringLiteral("select count(*) from masconvo")), QStringList{"1"});
        QVERIFY(f.dialogs.allUsed());
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_MasterRecordForm)
#include "tst_MasterRecordForm.moc"
