/*
 * Provides a test bench that opens the program's main window on a new database and prepares it for
 * user-management tests. The constructor sets the session globals, registers a placeholder window
 * for each menu entry plus the user entries, and stores ADMIN with a hashed password and one
 * convocation, "C1". The helpers insert users, read one column or the row count of masuser, and
 * sign in through the real sign-in dialog. Every helper uses the same database connection that
 * MainWindowBench opened.
 */
#pragma once

#include "core/mainwindow/MenuTable.h"
#include "core/signin/FrmSignUp.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "core/users/UserMenuEntries.h"
#include "platform/db/Sql.h"
#include "support/MainWindowBench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The program's main window on a fresh database, signed in as ADMIN, with every menu entry
// given a window (the user entries their real ones) and ADMIN's password "ADMINPW".
struct UsersFixture : MainWindowBench
{
    explicit UsersFixture(const QString &backend = QStringLiteral("sqlite")) : MainWindowBench(backend)
    {
        // When the backend could not open its database, the bench is left unbuilt; tests must
        // check database.isOpen() before using it.
        if (!database.isOpen())
            return;
        session.gDatabaseName = QStringLiteral("CONVO");
        session.gUserName = QStringLiteral("ADMIN");
        session.gConvoCode = QStringLiteral("ADMN");
        build([](WindowRegistry &registry) {
            for (const MenuTable::Entry &entry : MenuTable::entries()) {
                if (!entry.isSeparator())
                    registry.registerWindow(entry.name, [](QWidget *parent) { return new QWidget(parent); });
            }
            registerUserEntries(registry);
        });
        // The password column holds the hash, so it must be made with UserPassword::hash for
        // sign-in to accept "ADMINPW".
        addUser(QStringLiteral("ADMIN"), UserPassword::hash(QStringLiteral("ADMINPW")), QString());
        // signIn selects this "C1" convocation, so the sign-in combo needs at least one row.
        Sql::execute(database.db(), QStringLiteral("insert into masconvo (fconvocode, fconvoname) values (?, ?)"),
                     {QStringLiteral("C1"), QStringLiteral("First")});
    }

    void addUser(const QString &name, const QString &password, const QString &rights,
                 const QString &section = QStringLiteral("A"))
    {
        // QVERIFY returns from this void helper on failure, so later steps in the calling test
        // still run unless the test checks QTest::currentTestFailed().
        QVERIFY(Sql::execute(database.db(),
                             QStringLiteral("insert into masuser (fusername, fpasswd, fpermission, fsection) "
                                            "values (?, ?, ?, ?)"),
                             {name, password, rights, section}));
    }

    QVariant column(const QString &user, const char *name) const
    {
        // The column name is pasted into the SQL text, and only the user name is bound. When there
        // is no row, the empty optional becomes an invalid QVariant.
        return Sql::scalar(database.db(),
                           QStringLiteral("select ") + QLatin1String(name)
                               + QStringLiteral(" from masuser where fusername = ?"),
                           {user})
            .value_or(QVariant());
    }
    int userCount() const
    {
        return Sql::scalar(database.db(), QStringLiteral("select count(*) from masuser"))->toInt();
    }

    // Signs in through the sign-in window; the names of the rights list enabled afterwards, or
    // nothing when the password was refused.
    std::optional<QStringList> signIn(const QString &user, const QString &password)
    {
        UserStore store(database.db());
        FrmSignUp form(session, store, main.get());
        form.fillLists();
        // findText gives -1 for an unknown user or convocation, which leaves nothing selected, and
        // the dialog then decides the outcome.
        form.CmbUser()->setCurrentIndex(form.CmbUser()->findText(user));
        form.Txtpass()->setText(password);
        form.CmbConvo()->setCurrentIndex(form.CmbConvo()->findText(QStringLiteral("C1")));
        form.CmdOk()->click();
        if (form.result() != QDialog::Accepted)
            return std::nullopt;
        QStringList enabled;
        // The enabled state is read from the main window's menu actions after the dialog closes,
        // in MenuTable::rightsNames() order.
        for (const QString &name : MenuTable::rightsNames()) {
            if (main->menuAction(name)->isEnabled())
                enabled << name;
        }
        return enabled;
    }
};
