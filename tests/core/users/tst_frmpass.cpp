/*
 * Tests the password change window of the signed-in user. The fixture adds user CLERK with a given
 * stored password, names CLERK in the session, shows the main window and opens the window from
 * menu entry N42. Each test fills the old, new and confirmation boxes through fill and presses OK.
 * It then checks the recorded message boxes, the focused widget and CLERK's stored fpasswd column.
 * A refusal must leave that column as it was. A success must store a hash that later signs in with
 * the new password, typed in any case.
 */
#include "UsersFixture.h"

#include "core/users/frmpass.h"

#include <QMdiSubWindow>
#include <QStatusBar>

// The password change of the signed-in user, opened from its menu entry.
class tst_frmpass : public QObject
{
    Q_OBJECT

    struct Fixture : UsersFixture
    {
        // A QPointer, so the tests see it turn null when Cancel closes the window. It also stays
        // null when the database did not open or the window failed to load.
        QPointer<frmpass> form;

        // By default the stored value is the hash of OLDPW, so the tests type OLDPW, or oldpw, as
        // the old password. oldShiftedFormIsReplaced passes another stored form instead.
        explicit Fixture(const QString &backend = QStringLiteral("sqlite"),
                         const QString &stored = UserPassword::hash(QStringLiteral("OLDPW")))
            : UsersFixture(backend)
        {
            // A database that failed to open leaves form null. Each test checks isOpen first and
            // reports errorText.
            if (!database.isOpen())
                return;
            // The rights string given to CLERK holds N42, the menu entry opened below.
            addUser(QStringLiteral("CLERK"), stored, QStringLiteral("N4*N42*"));
            // The session must name CLERK before the window opens, because the window changes the
            // password of the signed-in user.
            session.gUserName = QStringLiteral("CLERK");
            showMain();
            main->registry().open(QStringLiteral("N42"));
            // qobject_cast yields null if no window of that name is loaded or it is of another
            // type, and the tests then fail on QVERIFY(f.form).
            form = qobject_cast<frmpass *>(main->registry().loadedWindow(QStringLiteral("frmpass")));
        }

        // Boxes 0, 1 and 2 are the old password, the new password and the confirmation, as the
        // focus indexes of the refusal rows show.
        void fill(const QString &old, const QString &typed, const QString &again)
        {
            form->text(0)->setText(old);
            form->text(1)->setText(typed);
            form->text(2)->setText(again);
        }
        // Reads CLERK's fpasswd as stored, so a test can compare it before and after OK.
        QString stored() const { return column(QStringLiteral("CLERK"), "fpasswd").toString(); }
    };

private slots:
    // Each row is one refusal, with the expected message and the index of the box that gets the
    // focus.
    void refusesWithoutWriting_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("old empty") << "" << "NEW" << "NEW" << "Information Should be Entered" << 0;
        // A new password of blanks only counts as empty, so the new password is trimmed before the
        // check.
        QTest::newRow("new blank") << "OLDPW" << "  " << "NEW" << "Information Should be Entered" << 1;
        QTest::newRow("confirmation empty") << "OLDPW" << "NEW" << "" << "Information Should be Entered" << 2;
        // A wrong old password is refused even when the new password and the confirmation match,
        // and the focus goes back to the old box.
        QTest::newRow("wrong old") << "OLDPX" << "NEW" << "NEW" << "Invalid Password" << 0;
        QTest::newRow("mismatch") << "OLDPW" << "NEW" << "NEX" << "Mismatch - Confirm New Password" << 1;
    }
    void refusesWithoutWriting()
    {
        QFETCH(QString, old);
        QFETCH(QString, typed);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(int, focus);
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        // Read before OK, so the last check proves that the refusal wrote nothing.
        const QString before = f.stored();
        f.fill(old, typed, again);
        f.form->CmdOk()->click();
        // Exactly one box is shown for each refusal, with the exclamation icon and the program
        // title.
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(f.dialogs.shown().constLast().icon, MsgIcon::Exclamation);
        QCOMPARE(f.dialogs.shown().constLast().title, programTitle());
        // The focus may arrive only after events are processed, hence QTRY_COMPARE.
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(focus));
        QCOMPARE(f.stored(), before);
    }

    // The test runs once for each backend that TestDatabase lists.
    void changedPasswordSignsIn_data() { TestDatabase::addBackendColumn(); }
    void changedPasswordSignsIn()
    {
        QFETCH(QString, backend);
        Fixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        QVERIFY(f.form);
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Password Change . . ."));
        QVERIFY(qobject_cast<QMdiSubWindow *>(f.form->parentWidget()));
        QCOMPARE(f.form->text(0)->echoMode(), QLineEdit::Password);
        // The new password is limited to 10 characters, matching the hint checked in keysAndHints.
        QCOMPARE(f.form->text(1)->maxLength(), 10);

        // The old password in lower case; confirmation and new one differ only by blanks.
        f.fill(QStringLiteral("oldpw"), QStringLiteral(" NEWPASS1 "), QStringLiteral("NEWPASS1"));
        // The old password matches though typed in lower case. The new password is trimmed, so "
        // NEWPASS1 " equals "NEWPASS1". The later sign-in with newpass1 shows that case is ignored
        // there too.
        f.form->CmdOk()->click();
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Password has been changed Successfully")});
        QCOMPARE(f.dialogs.shown().constLast().icon, MsgIcon::Information);
        // All three boxes are cleared after a success and the focus moves to Cancel.
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.form->text(i)->text().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), f.form->CmdCancel());
        const QString stored = f.stored();
        // The new value is stored as a hash, not as typed.
        QVERIFY(UserPassword::isHash(stored));

        // A second OK finds the fields empty.
        f.form->CmdOk()->click();
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Information Should be Entered"));

        // The old password no longer signs in, the new one does in lower case, and gUserName stays
        // CLERK.
        QCOMPARE(f.signIn(QStringLiteral("CLERK"), QStringLiteral("OLDPW")), std::nullopt);
        QVERIFY(f.signIn(QStringLiteral("CLERK"), QStringLiteral("newpass1")).has_value());
        QCOMPARE(f.session.gUserName, QStringLiteral("CLERK"));
    }

    void oldShiftedFormIsReplaced()
    {
        // legacyEncode may give nothing, hence the QVERIFY before the value is used.
        const std::optional<QString> shifted = UserPassword::legacyEncode(QStringLiteral("OLDPW"));
        QVERIFY(shifted);
        Fixture f(QStringLiteral("sqlite"), *shifted);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.fill(QStringLiteral("OLDPW"), QStringLiteral("FRESH"), QStringLiteral("FRESH"));
        f.form->CmdOk()->click();
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Password has been changed Successfully"));
        // Even when the old value is stored in this other form, the old password is accepted and
        // the new one is written as a hash.
        QCOMPARE(UserPassword::verify(f.stored(), QStringLiteral("FRESH")), UserPassword::Match::Hash);
    }

    // Return moves forward through the boxes to OK and Up moves back. Status panel 1 shows the
    // hint of the focused box.
    void keysAndHints()
    {
        Fixture f;
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.form->text(0)->setFocus();
        QTRY_COMPARE(f.form->statusPanel1(), QStringLiteral("Enter Old Password Max 10 characters"));
        const QList<QWidget *> forward{f.form->text(1), f.form->text(2), f.form->CmdOk()};
        for (QWidget *next : forward) {
            // Return goes to whatever has the focus, so each step depends on the focus move before
            // it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), next);
        }
        QCOMPARE(f.form->statusPanel1(), QStringLiteral("Enter New Password Max 10 characters"));
        // Enter on the focused OK presses it.
        QTest::keyClick(f.form->CmdOk(), Qt::Key_Return);
        // All boxes are still empty, so this refusal proves that Return pressed OK.
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Information Should be Entered")});
        f.form->text(2)->setFocus();
        QTest::keyClick(f.form->text(2), Qt::Key_Up);
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(1));
        QTest::keyClick(f.form->text(1), Qt::Key_Up);
        QTRY_COMPARE(QApplication::focusWidget(), f.form->text(0));

        // Enter on Cancel closes the window; the entry opens a new one.
        f.form->CmdCancel()->setFocus();
        QTest::keyClick(f.form->CmdCancel(), Qt::Key_Return);
        // form is a QPointer, so it turns null once the window is destroyed.
        QTRY_VERIFY(!f.form);
        // Opening the entry again after the close loads the window again.
        f.main->registry().open(QStringLiteral("N42"));
        QVERIFY(f.main->registry().loadedWindow(QStringLiteral("frmpass")));
    }
};

QTEST_MAIN(tst_frmpass)
#include "tst_frmpass.moc"
