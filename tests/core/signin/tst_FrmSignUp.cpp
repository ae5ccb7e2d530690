/*
 * Exercises sign-in. FrmSignUp reads users and convocations from a UserStore. SignIn shows the
 * form modally, then the main window. ApplyPermissions enables menu actions from the user's
 * rights. FirstAdminDialog creates the first ADMIN, and UserStore upgrades stored rights.
 * SignInFixture opens a TestDatabase, makes its Session current, builds the main window with a
 * placeholder window for each non-separator menu entry, and opens the store. ScriptedDialogs
 * records message boxes instead of showing them, so tests check their text, title and icon. Tests
 * with a _data function run once per backend from TestDatabase::addBackendColumn, and the rest run
 * on SQLite.
 */
#include "core/mainwindow/MainStatusBar.h"
#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/MenuTable.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "core/signin/ApplyPermissions.h"
#include "core/signin/FirstAdminDialog.h"
#include "core/signin/FrmSignUp.h"
#include "core/signin/SignIn.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "core/startup/ProgramVersion.h"
#include "platform/db/Sql.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// A database with users and convocations, a main window whose entries all have a window, and
// the sign-in window on top.
struct SignInFixture
{
    TestDataFolder folder;
    Session session;
    ScriptedDialogs dialogs;
    TestDatabase database;
    std::unique_ptr<MdiMainMenu> main;
    std::unique_ptr<UserStore> store;

    explicit SignInFixture(const QString &backend)
        : database(backend)
    {
        // The fixture's own session becomes current before anything else, and the fixture must
        // outlive any code that reads it.
        Session::setCurrent(&session);
        // When the database fails to open, main and store stay null, which is why every test
        // checks isOpen before using them.
        if (!database.isOpen())
            return;
        database.makeSessionConnection();
        // The database name shows as the middle part of the session status panel, as in "ADMN /
        // CONVO / ADMIN".
        session.gDatabaseName = QStringLiteral("CONVO");
        main = std::make_unique<MdiMainMenu>(session);
        // Every named entry gets a factory for a plain QWidget, so the main window holds an action
        // for each name the tests look up.
        for (const MenuTable::Entry &entry : MenuTable::entries()) {
            if (!entry.isSeparator())
                main->registry().registerWindow(entry.name, [](QWidget *parent) { return new QWidget(parent); });
        }
        store = std::make_unique<UserStore>(database.db());
    }

    // Rows go straight into masuser, so the password is stored exactly as passed: a
    // UserPassword::hash result, or raw text for the old-style case; rights may be a null
    // QVariant.
    void addUser(const QString &name, const QString &password, const QVariant &rights)
    {
        QVERIFY(Sql::execute(database.db(),
                             QStringLiteral("insert into masuser (fusername, fpasswd, fpermission) values (?, ?, ?)"),
                             {name, password, rights}));
    }

    void addConvocation(const QString &code, const QString &name)
    {
        QVERIFY(Sql::execute(database.db(), QStringLiteral("insert into masconvo (fconvocode, fconvoname) values (?, ?)"),
                             {code, name}));
    }

    // Gives an empty string when the user has no row.
    QString storedPassword(const QString &user)
    {
        return Sql::scalar(database.db(), QStringLiteral("select fpasswd from masuser where fusername = ?"), {user})
            .value_or(QVariant())
            .toString();
    }

    // The name must belong to an existing menu action, because the returned action is used without
    // a check.
    bool enabled(const char *name) const { return main->menuAction(QString::fromLatin1(name))->isEnabled(); }
};

namespace {

void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    // Fails the test when the combo box has no such item, instead of leaving the old selection in
    // place.
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

} // namespace

class tst_FrmSignUp : public QObject
{
    Q_OBJECT

    // Fills the sign-in window and presses OK.
    static void signIn(FrmSignUp &form, const QString &user, const QString &password, const QString &convocation)
    {
        choose(form.CmbUser(), user);
        form.Txtpass()->setText(password);
        choose(form.CmbConvo(), convocation);
        // Clicking OK runs the checks at once, so callers inspect the form, session and dialogs
        // right after this returns.
        form.CmdOk()->click();
    }

private slots:
    // Users are listed sorted by name, and the convocation list already holds "ADMN" when masconvo
    // is empty.
    void listsUsersAndConvocations()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("ZED"), UserPassword::hash(QStringLiteral("A")), QString());
        f.addUser(QStringLiteral("ADMIN"), UserPassword::hash(QStringLiteral("A")), QString());
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        QCOMPARE(form.CmbUser()->count(), 2);
        QCOMPARE(form.CmbUser()->itemText(0), QStringLiteral("ADMIN"));
        QCOMPARE(form.CmbConvo()->count(), 1);
        QCOMPARE(form.CmbConvo()->itemText(0), QStringLiteral("ADMN"));
        QVERIFY(!form.CmbConvo()->isEditable());
        f.addConvocation(QStringLiteral("C2"), QStringLiteral("Second"));
        f.addConvocation(QStringLiteral("C1"), QStringLiteral("First"));
        // fillLists reloads both lists; "ADMN" stays first and the codes follow sorted, so C1
        // comes before C2 although it was inserted later.
        form.fillLists();
        QCOMPARE(form.CmbConvo()->itemText(0), QStringLiteral("ADMN"));
        QCOMPARE(form.CmbConvo()->itemText(1), QStringLiteral("C1"));
        QCOMPARE(form.CmbConvo()->count(), 3);
    }

    void adminSignsInForAdministration_data() { TestDatabase::addBackendColumn(); }
    void adminSignsInForAdministration()
    {
        QFETCH(QString, backend);
        SignInFixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("ADMIN"), UserPassword::hash(QStringLiteral("SECRET")), QString());
        f.addConvocation(QStringLiteral("C1"), QStringLiteral("First"));
        f.main->setWindowTitle(QStringLiteral("Orvane, Test University"));
        bool splashClosed = false;
        // SignIn blocks in the modal form's event loop; this zero-delay timer fires inside that
        // loop, finds the form as the active modal widget and fills it in.
        QTimer::singleShot(0, this, [&] {
            auto *form = qobject_cast<FrmSignUp *>(QApplication::activeModalWidget());
            QVERIFY(form);
            // The lower-case "secret" still matches the hash made from "SECRET".
            signIn(*form, QStringLiteral("ADMIN"), QStringLiteral("secret"), QStringLiteral("ADMN"));
        });
        // A successful sign-in returns true and calls the splash-closing callback.
        QVERIFY(SignIn(f.session, *f.main, [&] { splashClosed = true; }));
        QVERIFY(splashClosed);
        QCOMPARE(f.session.gUserName, QStringLiteral("ADMIN"));
        QCOMPARE(f.session.gConvoCode, QStringLiteral("ADMN"));
        QCOMPARE(f.session.gUserSection, QStringLiteral("A"));
        QVERIFY(f.main->isVisible());
        // Signing in leaves the main window's title as it was.
        QCOMPARE(f.main->windowTitle(), QStringLiteral("Orvane, Test University"));
        // The session panel shows the convocation, the database name and the user, separated by "
        // / ".
        QCOMPARE(f.main->statusPanel(MainStatusBar::SessionPanel), QStringLiteral("ADMN / CONVO / ADMIN"));
        QCOMPARE(f.main->statusPanel(MainStatusBar::VersionPanel), QStringLiteral("Version:") + ProgramVersion::text());
        for (const QString &name : MenuTable::rightsNames()) {
            if (name != QLatin1String("N28")) // hidden, so never reported enabled
                QVERIFY2(f.main->menuAction(name)->isEnabled(), qPrintable(name));
        }
        // A clean administrator sign-in shows no message box at all.
        QVERIFY(f.dialogs.shown().isEmpty());
    }

    void rightsOfOtherUsers()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // "N21*" is the user's only right.
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N21*"));
        f.addConvocation(QStringLiteral("C1"), QStringLiteral("First Convocation"));
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        signIn(form, QStringLiteral("CLERK"), QStringLiteral("PW"), QStringLiteral("C1"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(f.session.gConvoName, QStringLiteral("First Convocation"));
        // Holding N21 also enables its menu N2, while every other listed entry stays disabled.
        QVERIFY(f.enabled("N2") && f.enabled("N21"));
        for (const char *name : {"N1", "N11", "N14", "N22", "N28", "N2A", "N3", "N3A", "N4", "N43", "N45", "N49"})
            QVERIFY2(!f.enabled(name), name);
        // MnuExit and mnuFilemain are expected enabled even though the rights string names
        // neither.
        QVERIFY(f.enabled("MnuExit") && f.enabled("mnuFilemain"));
    }

    void wrongPasswordKeepsTheWindowOpen()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N1*"));
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        signIn(form, QStringLiteral("CLERK"), QStringLiteral("PX"), QStringLiteral("ADMN"));
        // A wrong password brings an information box titled "Caution". The form stays open with
        // the password field cleared, and neither the session nor the main window changes.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Password"));
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("Caution"));
        QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Information);
        QVERIFY(form.isVisible());
        QVERIFY(form.Txtpass()->text().isEmpty());
        QVERIFY(f.session.gUserName.isEmpty());
        QVERIFY(!f.main->isVisible());
    }

    void fieldChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("withUser");
        QTest::addColumn<QString>("message");
        // With no users in masuser the user box is empty, so the first check fails with "Select
        // User".
        QTest::newRow("no user") << "PW" << false << "Select User";
        // A password of only spaces counts as empty.
        QTest::newRow("no password") << "   " << true << "Enter Password";
    }
    void fieldChecks()
    {
        QFETCH(QString, password);
        QFETCH(bool, withUser);
        QFETCH(QString, message);
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        if (withUser)
            f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QString());
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        form.Txtpass()->setText(password);
        form.CmdOk()->click();
        // Exactly one message appears, so the checks stop at the first failure.
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QVERIFY(form.isVisible());
    }

    // Names and passwords go in as bound values: an apostrophe selects nothing else.
    void apostrophes_data() { TestDatabase::addBackendColumn(); }
    void apostrophes()
    {
        QFETCH(QString, backend);
        SignInFixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("O'NEIL"), UserPassword::hash(QStringLiteral("IT'S")), QStringLiteral("N1*"));
        f.addUser(QStringLiteral("X' OR '1'='1"), UserPassword::hash(QStringLiteral("OTHER")), QStringLiteral("N1*"));
        f.addUser(QStringLiteral("OLD"), QStringLiteral("DEF"), QStringLiteral("N1*"));
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        // The user name that looks like a query fragment matches only its own row, so another
        // user's password is refused.
        signIn(form, QStringLiteral("X' OR '1'='1"), QStringLiteral("IT'S"), QStringLiteral("ADMN"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Password"));
        // The query-like password is refused as well, and the check after it shows the failed
        // attempt left OLD's raw stored password as it was.
        signIn(form, QStringLiteral("OLD"), QStringLiteral("' OR '1'='1"), QStringLiteral("ADMN"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Password"));
        QCOMPARE(f.storedPassword(QStringLiteral("OLD")), QStringLiteral("DEF"));
        // The lower-case "it's" matches the hash made from "IT'S".
        signIn(form, QStringLiteral("O'NEIL"), QStringLiteral("it's"), QStringLiteral("ADMN"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(f.session.gUserName, QStringLiteral("O'NEIL"));
    }

    void oldPasswordAcceptedOnceThenHashed_data() { TestDatabase::addBackendColumn(); }
    void oldPasswordAcceptedOnceThenHashed()
    {
        QFETCH(QString, backend);
        SignInFixture f(backend);
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // "DEF" is stored raw, not as a hash, which makes this an old-style password.
        f.addUser(QStringLiteral("CLERK"), QStringLiteral("DEF"), QStringLiteral("N1*"));
        {
            FrmSignUp form(f.session, *f.store, f.main.get());
            form.show();
            signIn(form, QStringLiteral("CLERK"), QStringLiteral("ABC"), QStringLiteral("ADMN"));
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        const QString stored = f.storedPassword(QStringLiteral("CLERK"));
        // After one accepted sign-in with "ABC", the row holds a hash that verify reports as
        // Match::Hash.
        QVERIFY(UserPassword::isHash(stored));
        QCOMPARE(UserPassword::verify(stored, QStringLiteral("ABC")), UserPassword::Match::Hash);
        // The shifted text itself is no password.
        FrmSignUp again(f.session, *f.store, f.main.get());
        again.show();
        signIn(again, QStringLiteral("CLERK"), QStringLiteral("DEF"), QStringLiteral("ADMN"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Invalid Password"));
    }

    void keysMoveThroughTheFields()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("CLERK"), UserPassword::hash(QStringLiteral("PW")), QStringLiteral("N1*"));
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        // The test waits for the form to become the active window, because focus moves are checked
        // through QApplication::focusWidget.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.CmbUser()->setFocus();
        // Return on the user box moves focus to the password field.
        QTest::keyClick(form.CmbUser(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.Txtpass());
        QTest::keyClicks(form.Txtpass(), QStringLiteral("pw"));
        // Typed letters show in upper case in the password field.
        QCOMPARE(form.Txtpass()->text(), QStringLiteral("PW"));
        // Up goes back one field, and Return moves forward one.
        QTest::keyClick(form.Txtpass(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.CmbUser());
        form.Txtpass()->setFocus();
        QTest::keyClick(form.Txtpass(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.CmbConvo());
        QTest::keyClick(form.CmbConvo(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.Txtpass());
        form.CmbConvo()->setFocus();
        // Return on the convocation box acts as OK and accepts the form.
        QTest::keyClick(form.CmbConvo(), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(f.session.gUserName, QStringLiteral("CLERK"));
    }

    void closeBoxActsAsCancel()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        FrmSignUp form(f.session, *f.store, f.main.get());
        form.show();
        // The close box counts as cancel: it shows the critical "Application Terminated" box
        // titled "Message", ends the program through ScriptedDialogs, and leaves the main window
        // hidden.
        form.close();
        QCOMPARE(f.dialogs.texts(), QStringList{"Application Terminated"});
        QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Critical);
        QCOMPARE(f.dialogs.shown().last().title, QStringLiteral("Message"));
        QVERIFY(f.dialogs.programEnded());
        QVERIFY(!f.main->isVisible());
    }

    void userGoneBeforeTheRights()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.session.gUserName = QStringLiteral("GONE");
        // A session user with no masuser row makes ApplyPermissions return false, show the
        // no-permissions message and end the program.
        QVERIFY(!ApplyPermissions(*f.main, f.session, *f.store));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("You have no permissions to use the Software, Contact Admin."));
        QVERIFY(f.dialogs.programEnded());
    }

    void firstAdministrator()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        // isEmpty returns an optional, so a failed query can be told apart from an empty table.
        QCOMPARE(f.store->isEmpty(), std::optional<bool>(true));
        FirstAdminDialog dialog(*f.store);
        dialog.show();
        dialog.password()->setText(QStringLiteral("new1"));
        // "new1" and "NEW2" differ beyond letter case, so OK is refused with one message, the
        // dialog stays open and no user is written.
        dialog.confirmation()->setText(QStringLiteral("NEW2"));
        dialog.okButton()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.store->isEmpty(), std::optional<bool>(true));
        QCOMPARE(f.dialogs.texts().size(), 1);

        // "NEW1" matches "new1" once case is ignored, so the dialog is accepted, and the saved
        // hash verifies against the lower-case text.
        dialog.confirmation()->setText(QStringLiteral("NEW1"));
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        std::optional<UserRow> admin;
        QVERIFY(f.store->findUser(QStringLiteral("ADMIN"), &admin) && admin);
        QCOMPARE(UserPassword::verify(admin->password, QStringLiteral("new1")), UserPassword::Match::Hash);
        // The new ADMIN row lists N43 among its rights.
        QVERIFY(admin->permission.contains(QStringLiteral("N43*")));
    }

    void grantsFormerlyOpenEntries()
    {
        SignInFixture f(QStringLiteral("sqlite"));
        QVERIFY2(f.database.isOpen(), f.database.errorText());
        f.addUser(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("N2*N21*"));
        f.addUser(QStringLiteral("B"), QStringLiteral("X"), QVariant());
        // User A holds N2, so N2A to N2F are appended after the existing rights, while B's null
        // rights stay null.
        QVERIFY(f.store->grantFormerlyOpenEntries());
        QCOMPARE(Sql::scalar(f.database.db(), QStringLiteral("select fpermission from masuser where fusername = 'A'"))
                     ->toString(),
                 QStringLiteral("N2*N21*N2A*N2B*N2C*N2D*N2E*N2F*"));
        QVERIFY(Sql::scalar(f.database.db(), QStringLiteral("select fpermission from masuser where fusername = 'B'"))
                    ->isNull());
    }
};

QTEST_MAIN(tst_FrmSignUp)
#include "tst_FrmSignUp.moc"
