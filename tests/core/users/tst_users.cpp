/*
 * Tests the users window, opened from menu entry N43, by pressing its keys as a user would. F4
 * adds, F5 edits, F6 saves, F7 deletes, F8 and F3 step to ADMIN and then CLERK, and F1 opens a
 * look-up list. The fixture types into the focused box and ends with Return, and toggles rights
 * nodes with Space. The checks read the masuser row, the recorded boxes and the mode letter: Z
 * browses, A adds, E edits and D deletes. Other connections change or hold the table, to show that
 * a stale or refused save writes nothing.
 */
#include "UsersFixture.h"

#include "core/forms/frmHLPItem.h"
#include "core/users/RightsTree.h"
#include "core/users/users.h"
#include "support/HeldDatabase.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

// The users window in the program's main window, driven by its keys.
class tst_users : public QObject
{
    Q_OBJECT

    struct Fixture : UsersFixture
    {
        // Null until open succeeds. It is a QPointer, so a closed window reads as null.
        QPointer<users> form;

        // The window is not opened here, so a test can add users before open loads them.
        explicit Fixture(const QString &backend = QStringLiteral("sqlite")) : UsersFixture(backend) {}

        // Opens the window from its menu entry (its users are read then).
        bool open()
        {
            if (!database.isOpen())
                return false;
            showMain();
            main->registry().open(QStringLiteral("N43"));
            form = qobject_cast<users *>(main->registry().loadedWindow(QStringLiteral("users")));
            // open succeeds only once the session names this window as its active form. If
            // qWaitFor times out, open returns false.
            return form && QTest::qWaitFor([this] { return session.gActiveForm == form; });
        }

        // Types into the box that has the focus (as the keyboard does) and presses Enter.
        void type(QLineEdit *box, const QString &text)
        {
            // Fails unless the box already has the focus, so each call also checks that the
            // previous Return moved the focus as expected.
            QTRY_COMPARE(QApplication::focusWidget(), box);
            QTest::keyClicks(box, text);
            key(Qt::Key_Return);
            QCoreApplication::processEvents(); // the check of the box just left
        }
        // A click on the node's check box, by the keyboard.
        void check(const QString &nodeKey)
        {
            // Tree 0 holds the rights. rightsTree maps a node key to its item, and a null item
            // fails the test.
            QTreeWidget *tree = form->tvwoptions(0);
            QTreeWidgetItem *node = form->rightsTree().node(nodeKey);
            QVERIFY(node);
            // The node is made current so that Space toggles its check box, as the keyboard would.
            tree->setCurrentItem(node);
            const Qt::CheckState before = node->checkState(0);
            QTest::keyClick(tree, Qt::Key_Space);
            // The state must change; if it does not, the node could not be checked in the current
            // mode.
            QVERIFY(node->checkState(0) != before);
        }
    };

private slots:
    void addsUserWhoSignsInWithTheirRights_data() { TestDatabase::addBackendColumn(); }
    void addsUserWhoSignsInWithTheirRights()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.open(), f.database.errorText());
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Permissions . . ."));
        // Before any mode is chosen, the tree is empty and frame 0 is disabled.
        QCOMPARE(f.form->tvwoptions(0)->topLevelItemCount(), 0);
        QVERIFY(!f.form->frameBox(0)->isEnabled());

        // F4 enters mode A and focuses the name box, with its hint in status panel 1.
        f.key(Qt::Key_F4);
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        QCOMPARE(f.form->statusPanel(1), QStringLiteral("Enter User name, Maximum length 15"));
        f.type(f.form->text(0), QStringLiteral("clerk"));
        // The name is stored upper-cased, as typed "clerk" becomes "CLERK".
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("CLERK"));
        // Box 6 is the section, which is also upper-cased, to EXAMS.
        f.type(f.form->text(6), QStringLiteral("exams"));
        f.type(f.form->password(), QStringLiteral("Secret1"));
        // The confirmation differs from the password by case and a trailing blank, yet no box
        // appears. The stored hash then verifies SECRET1, so both are compared without case and
        // blanks.
        f.type(f.form->confirmation(), QStringLiteral("secret1 "));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        QVERIFY(f.form->frameBox(1)->isEnabled());
        // Checking N21 alone stores N2*N21*, with N2 added before N21.
        f.check(QStringLiteral("N21"));
        f.key(Qt::Key_F6);

        // A good save shows no box; the joined texts show any box that did appear.
        QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join(QLatin1Char('|'))));
        // ADMIN plus the new user.
        QCOMPARE(f.userCount(), 2);
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fsection").toString(), QStringLiteral("EXAMS"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), QStringLiteral("N2*N21*"));
        const QString stored = f.column(QStringLiteral("CLERK"), "fpasswd").toString();
        QVERIFY(UserPassword::isHash(stored));
        QCOMPARE(UserPassword::verify(stored, QStringLiteral("SECRET1")), UserPassword::Match::Hash);
        QCOMPARE(UserPassword::verify(stored, QStringLiteral("CLERK")), UserPassword::Match::No);

        // Back in browse mode with nothing left on the window.
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(f.form->text(0)->text().isEmpty());
        QVERIFY(f.form->password()->text().isEmpty());
        QVERIFY(!f.form->password()->isVisible());
        QCOMPARE(f.form->tvwoptions(0)->topLevelItemCount(), 0);
        QCOMPARE(f.form->statusPanel(2), QStringLiteral(" F4-Add, F5-Edit, F6-Save, F7-Delete, F11-Cancel"));

        // The name used as a password fails. The typed password in lower case signs in, and signIn
        // returns N2*N21* split into N2 and N21.
        QCOMPARE(f.signIn(QStringLiteral("CLERK"), QStringLiteral("CLERK")), std::nullopt);
        QCOMPARE(f.signIn(QStringLiteral("CLERK"), QStringLiteral("secret1")),
                 std::optional<QStringList>(QStringList{"N2", "N21"}));
    }

    void addRefusesUntilEveryFieldIsRight()
    {
        Fixture f;
        QVERIFY2(f.open(), f.database.errorText());
        f.key(Qt::Key_F4);
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        // F6 with nothing typed lists every missing field in one box, each ended by a carriage
        // return, and the window stays in mode A.
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Values of the following field(s) are missing or invalid \r"
                                                      "USER NAME\rSECTION\rPASSWORD\r"));
        QCOMPARE(f.form->FormMode(), QStringLiteral("A"));

        // "admin" becomes ADMIN, which exists, so the name is refused and the focus stays in box
        // 0.
        f.type(f.form->text(0), QStringLiteral("admin"));
        QTRY_COMPARE(f.dialogs.lastText(), QStringLiteral("User Name already exists"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        // The box is cleared first, because type only adds keys to what is there.
        f.form->text(0)->clear();
        f.type(f.form->text(0), QStringLiteral("clerk"));
        // An empty section is refused on Return with its own message.
        f.type(f.form->text(6), QString());
        QTRY_COMPARE(f.dialogs.lastText(), QStringLiteral("Information should be entered"));
        f.type(f.form->text(6), QStringLiteral("a"));
        f.type(f.form->password(), QStringLiteral("one"));
        // "one" and "two" differ, yet the focus still moves on to the tree. The mismatch is
        // reported only at F6.
        f.type(f.form->confirmation(), QStringLiteral("two"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        f.check(QStringLiteral("N14"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Mismatch - Confirm Password"));
        // Nothing was written after the mismatch.
        QCOMPARE(f.userCount(), 1);

        // Corrected and saved again: each key once.
        f.form->confirmation()->setText(QStringLiteral("ONE"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), QStringLiteral("N1*N14*"));
        QCOMPARE(UserPassword::verify(f.column(QStringLiteral("CLERK"), "fpasswd").toString(), QStringLiteral("one")),
                 UserPassword::Match::Hash);
    }

    void editChangesRightsAndSectionOnly_data() { TestDatabase::addBackendColumn(); }
    void editChangesRightsAndSectionOnly()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        const QString hash = UserPassword::hash(QStringLiteral("PW"));
        // CLERK starts with section OLD and rights N21*, both of which the edit below changes.
        f.addUser(QStringLiteral("CLERK"), hash, QStringLiteral("N21*"), QStringLiteral("OLD"));
        QVERIFY2(f.open(), f.database.errorText());

        // Browsing shows each user with the rights as stored.
        f.key(Qt::Key_F8);
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("ADMIN"));
        f.key(Qt::Key_F3);
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("CLERK"));
        // Box 5 shows CLERK too while browsing.
        QCOMPARE(f.form->text(5)->text(), QStringLiteral("CLERK"));
        QCOMPARE(f.form->text(6)->text(), QStringLiteral("OLD"));
        QCOMPARE(f.form->rightsTree().rightsString(), QStringLiteral("N21*"));
        // Frame 1 stays disabled while browsing, so rights cannot change without F5.
        QVERIFY(!f.form->frameBox(1)->isEnabled());

        // F5 on the shown user enters mode E and goes straight to the tree.
        f.key(Qt::Key_F5);
        QCOMPARE(f.form->FormMode(), QStringLiteral("E"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        f.check(QStringLiteral("N11"));
        f.form->text(6)->setText(QStringLiteral("NEW"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        // N11 joins N21* with N1 before it, giving N1*N11*N21*. The section changes, while the
        // password hash stays untouched.
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), QStringLiteral("N1*N11*N21*"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fsection").toString(), QStringLiteral("NEW"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpasswd").toString(), hash);

        // Edit with no user shown: a name that is no user is refused, a user's name loads it.
        f.key(Qt::Key_F5);
        f.type(f.form->text(0), QStringLiteral("nobody"));
        QTRY_COMPARE(f.dialogs.lastText(), QStringLiteral("Invalid User Name"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        f.form->text(0)->clear();
        f.type(f.form->text(0), QStringLiteral("clerk"));
        QTRY_COMPARE(f.form->text(5)->text(), QStringLiteral("CLERK"));
        QCOMPARE(f.form->rightsTree().rightsString(), QStringLiteral("N1*N11*N21*"));
        f.key(Qt::Key_Return); // from the section into the tree
        QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        // Unchecking N1 also drops N11, leaving N21*.
        f.check(QStringLiteral("N1"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), QStringLiteral("N21*"));
        QCOMPARE(f.userCount(), 2);
    }

    // Another connection changes the open user before F6: the save writes nothing and says why.
    void staleEditWritesNothing_data()
    {
        // Two rows per backend: the other connection changes either the rights or the section.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("column"); // written by the other connection
        QTest::addColumn<QString>("value");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toUtf8();
            QTest::addRow("%s rights", b.constData()) << backend << "fpermission" << "N3*N31*";
            QTest::addRow("%s section", b.constData()) << backend << "fsection" << "B";
        }
    }
    void staleEditWritesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, column);
        QFETCH(QString, value);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N21*"));
        QVERIFY2(f.open(), f.database.errorText());
        // Shown again after the refusal, the user is as stored now and the edit saves.
        for (const bool stale : {true, false}) {
            f.key(Qt::Key_F8);
            f.key(Qt::Key_F3);
            QCOMPARE(f.form->text(0)->text(), QStringLiteral("CLERK"));
            f.key(Qt::Key_F5);
            QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
            f.check(QStringLiteral("N11"));
            // An empty result means the other connection's update succeeded.
            if (stale)
                QCOMPARE(f.database.executeElsewhere(
                             QStringLiteral("update masuser set %1 = ? where fusername = 'CLERK'").arg(column), {value}),
                         QString());
            f.key(Qt::Key_F6);
            QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
            if (stale)
                QCOMPARE(f.column(QStringLiteral("CLERK"), column.toLatin1().constData()).toString(), value);
            // N11 is saved only in the pass where nothing changed meanwhile.
            QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString().contains(QLatin1String("N11*")), !stale);
        }
        // One box in all, because only the stale pass is refused.
        QCOMPARE(f.dialogs.texts(), QStringList{"The user CLERK was changed by another user since it was opened: "
                                                "nothing was saved. Open it again."});
    }

    // Opened again after a refused save (F5 and the user's name), or by F5 on the user shown while
    // browsing, the user is read as stored now and the edit saves over it.
    void refusedEditIsRedoneAfterOpeningAgain_data() { TestDatabase::addBackendColumn(); }
    void refusedEditIsRedoneAfterOpeningAgain()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N21*"));
        QVERIFY2(f.open(), f.database.errorText());
        // Runs an update of CLERK on another connection and returns its text, which is empty when
        // the update worked.
        const auto elsewhere = [&f](const char *set) {
            return f.database.executeElsewhere(QStringLiteral("update masuser set ") + QLatin1String(set) +
                                               QStringLiteral(" where fusername = 'CLERK'"));
        };
        // F5 and the typed name load CLERK as stored now. Return then moves from the section into
        // the tree.
        const auto editByName = [&f] {
            f.key(Qt::Key_F5);
            f.type(f.form->text(0), QStringLiteral("clerk"));
            QTRY_COMPARE(f.form->text(5)->text(), QStringLiteral("CLERK"));
            f.key(Qt::Key_Return); // from the section into the tree
            QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        };

        editByName();
        f.check(QStringLiteral("N11"));
        // The rights change after the window loaded CLERK, so the F6 below is refused.
        QCOMPARE(elsewhere("fpermission = 'N3*N31*'"), QString());
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList{"The user CLERK was changed by another user since it was opened: "
                                                "nothing was saved. Open it again."});
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));

        editByName();
        // Opening again reads the other connection's rights, so the next save adds N11 to N3*N31*.
        QCOMPARE(f.form->rightsTree().rightsString(), QStringLiteral("N3*N31*"));
        f.check(QStringLiteral("N11"));
        f.key(Qt::Key_F6);
        // Still only the first refusal's box.
        QCOMPARE(f.dialogs.texts().size(), 1);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), QStringLiteral("N1*N11*N3*N31*"));

        f.key(Qt::Key_F8);
        f.key(Qt::Key_F3);
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("CLERK"));
        // The section changes after F3 showed CLERK but before F5, and F5 shows B, so F5 reads the
        // user again.
        QCOMPARE(elsewhere("fsection = 'B'"), QString());
        f.key(Qt::Key_F5);
        QCOMPARE(f.form->text(6)->text(), QStringLiteral("B"));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        f.check(QStringLiteral("N12"));
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts().size(), 1);
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fsection").toString(), QStringLiteral("B"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), QStringLiteral("N1*N11*N12*N3*N31*"));

        // Removed meanwhile: F5 says so and edits nothing.
        f.key(Qt::Key_F8);
        f.key(Qt::Key_F3);
        // CLERK is deleted between F3 and F5. F5 then refuses with "No records found.", stays in
        // mode Z and clears the name.
        QCOMPARE(f.database.executeElsewhere(QStringLiteral("delete from masuser where fusername = 'CLERK'")), QString());
        f.key(Qt::Key_F5);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("No records found."));
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QVERIFY(f.form->text(0)->text().isEmpty());
    }

    // A save the database refuses (another program holds it) is an ordinary error: the box gives
    // the database's code and text, the window keeps its mode and everything typed, and F6 saves
    // once the database is free.
    void refusedSaveKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("adding"); // else editing CLERK
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        for (const QString &backend : TestDatabase::backends()) {
            const bool postgres = backend == QLatin1String("postgres");
            // Each backend reports a held table with its own code and text: 55P03 and lock timeout
            // for postgres, 5 and database is locked otherwise.
            const QString code = postgres ? QStringLiteral("55P03") : QStringLiteral("5");
            const QString text = postgres ? QStringLiteral("lock timeout") : QStringLiteral("database is locked");
            for (const bool adding : {true, false})
                QTest::addRow("%s %s", adding ? "F4" : "F5", qPrintable(backend)) << backend << adding << code << text;
        }
    }
    void refusedSaveKeepsWhatWasTyped()
    {
        QFETCH(QString, backend);
        QFETCH(bool, adding);
        QFETCH(QString, code);
        QFETCH(QString, text);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        const QString hash = UserPassword::hash(QStringLiteral("PW"));
        if (!adding)
            f.addUser(QStringLiteral("CLERK"), hash, QStringLiteral("N21*"), QStringLiteral("OLD"));
        QVERIFY2(f.open(), f.database.errorText());
        // waitBriefly must succeed on the window's connection before the table is held.
        QVERIFY(HeldDatabase::waitBriefly(f.database.db()));

        if (adding) {
            f.key(Qt::Key_F4);
            f.type(f.form->text(0), QStringLiteral("clerk"));
            f.type(f.form->text(6), QStringLiteral("exams"));
            f.type(f.form->password(), QStringLiteral("Secret1"));
            f.type(f.form->confirmation(), QStringLiteral("Secret1"));
        } else {
            f.key(Qt::Key_F8);
            f.key(Qt::Key_F3);
            f.key(Qt::Key_F5);
            QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
            // The section box gets the focus by hand. After settle, the typed text replaces OLD
            // instead of adding to it.
            f.form->text(6)->setFocus(Qt::OtherFocusReason);
            f.settle(); // the box selects what it holds
            f.type(f.form->text(6), QStringLiteral("exams"));
        }
        QTRY_COMPARE(QApplication::focusWidget(), f.form->tvwoptions(0));
        f.check(QStringLiteral("N11"));
        const QString mode = f.form->FormMode();
        const QString rights = f.form->rightsTree().rightsString();
        // An edit keeps N21 from before, while an add starts with no rights.
        QCOMPARE(rights, adding ? QStringLiteral("N1*N11*") : QStringLiteral("N1*N11*N21*"));

        // Everything that must survive the refusal, so that the same F6 can be pressed again
        // unchanged.
        const auto typingKept = [&] {
            QCOMPARE(f.form->FormMode(), mode);
            QCOMPARE(f.form->text(0)->text(), QStringLiteral("CLERK"));
            QCOMPARE(f.form->text(6)->text(), QStringLiteral("EXAMS"));
            QCOMPARE(f.form->rightsTree().rightsString(), rights);
            QVERIFY(f.form->frameBox(1)->isEnabled());
            if (adding) {
                QCOMPARE(f.form->password()->text(), QStringLiteral("Secret1"));
                QCOMPARE(f.form->confirmation()->text(), QStringLiteral("Secret1"));
                QVERIFY(f.form->password()->isVisible());
            }
        };
        {
            // The table is held only inside this block; leaving the block frees the database for
            // the second F6.
            HeldDatabase other(f.database.target(), QStringLiteral("masuser"));
            QVERIFY(other.isHeld());
            f.key(Qt::Key_F6);
            const QStringList texts = f.dialogs.texts();
            QCOMPARE(texts.size(), 1);
            // The box starts with a blank, the code and two blanks, and holds the database's text
            // in any case.
            QVERIFY2(texts.first().startsWith(QLatin1Char(' ') + code + QStringLiteral("  ")) &&
                         texts.first().contains(text, Qt::CaseInsensitive),
                     qPrintable(texts.first()));
            typingKept();
        }
        // Nothing was written while the table was held: an add leaves only ADMIN, and an edit
        // keeps section OLD.
        QCOMPARE(f.userCount(), adding ? 1 : 2);
        if (!adding)
            QCOMPARE(f.column(QStringLiteral("CLERK"), "fsection").toString(), QStringLiteral("OLD"));
        // The same F6 again, with the database free.
        f.dialogs.clearShown();
        f.key(Qt::Key_F6);
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.userCount(), 2);
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fsection").toString(), QStringLiteral("EXAMS"));
        QCOMPARE(f.column(QStringLiteral("CLERK"), "fpermission").toString(), rights);
        const QString stored = f.column(QStringLiteral("CLERK"), "fpasswd").toString();
        if (adding)
            QCOMPARE(UserPassword::verify(stored, QStringLiteral("secret1")), UserPassword::Match::Hash);
        else
            QCOMPARE(stored, hash);
    }

    void lookUpPicksTheUser()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N3*N31*"));
        QVERIFY2(f.open(), f.database.errorText());
        f.key(Qt::Key_F5);
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        // In edit mode panel 2 shows the F1 hint.
        QCOMPARE(f.form->statusPanel(2), QStringLiteral(" Press F1 for help"));
        QStringList listed;
        // The list opens modal, so this timer fires while it is open. It records the listed names
        // and picks CLERK with Return.
        QTimer::singleShot(20, this, [&listed] {
            auto *help = qobject_cast<frmHLPItem *>(QApplication::activeModalWidget());
            QVERIFY(help);
            QListWidget *list = help->DataList1();
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            // indexOf gives -1 if CLERK is missing, so no row is picked and the name checks below
            // fail.
            list->setCurrentRow(int(listed.indexOf(QStringLiteral("CLERK"))));
            QTest::keyClick(list, Qt::Key_Return);
        });
        f.key(Qt::Key_F1);
        f.main->activateWindow(); // the desktop gives the focus back once the list closes
        QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));
        // Both users are listed, ADMIN first.
        QCOMPARE(listed, (QStringList{"ADMIN", "CLERK"}));
        QCOMPARE(f.form->text(0)->text(), QStringLiteral("CLERK"));
        QCOMPARE(f.form->text(5)->text(), QStringLiteral("CLERK"));
        // Return loads CLERK's rights into the tree.
        f.key(Qt::Key_Return);
        QTRY_COMPARE(f.form->rightsTree().rightsString(), QStringLiteral("N3*N31*"));
    }

    void deleteAsksAndSparesAdminAndSelf_data() { TestDatabase::addBackendColumn(); }
    void deleteAsksAndSparesAdminAndSelf()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N21*"));
        QVERIFY2(f.open(), f.database.errorText());

        // F7 enters mode D. The answer is queued before the name is typed, so the confirmation box
        // gets No.
        f.key(Qt::Key_F7);
        QCOMPARE(f.form->FormMode(), QStringLiteral("D"));
        f.dialogs.answer(MsgAnswer::No);
        f.type(f.form->text(0), QStringLiteral("clerk"));
        // No returns to browsing with nothing deleted.
        QTRY_COMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Confirm deletion"));
        QCOMPARE(f.userCount(), 2);

        f.key(Qt::Key_F7);
        f.dialogs.answer(MsgAnswer::Yes);
        f.type(f.form->text(0), QStringLiteral("clerk"));
        QTRY_COMPARE(f.form->FormMode(), QStringLiteral("Z"));
        QCOMPARE(f.userCount(), 1);
        // An invalid value means no CLERK row remains.
        QVERIFY(!f.column(QStringLiteral("CLERK"), "fusername").isValid());

        // Neither ADMIN nor the signed-in user is ever asked about.
        f.addUser(QStringLiteral("CHIEF"), UserPassword::hash(QStringLiteral("PW")), QString());
        f.session.gUserName = QStringLiteral("CHIEF");
        for (const char *name : {"admin", "chief"}) {
            f.dialogs.clearShown();
            f.key(Qt::Key_F7);
            f.type(f.form->text(0), QLatin1String(name));
            QTRY_COMPARE(f.form->FormMode(), QStringLiteral("Z"));
            // Each spared name gets exactly one box, and that box is not the confirmation.
            QCOMPARE(f.dialogs.texts().size(), 1);
            QVERIFY(!f.dialogs.texts().contains(QStringLiteral("Confirm deletion")));
        }
        QCOMPARE(f.userCount(), 2);
        QVERIFY(f.dialogs.allUsed());
    }

    // With the session naming CLERK, opening N43 loads no users window.
    void onlyAdminOpensTheWindow()
    {
        UsersFixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.session.gUserName = QStringLiteral("CLERK");
        f.showMain();
        f.main->registry().open(QStringLiteral("N43"));
        QVERIFY(!f.main->registry().loadedWindow(QStringLiteral("users")));
    }
};

QTEST_MAIN(tst_users)
#include "tst_users.moc"
