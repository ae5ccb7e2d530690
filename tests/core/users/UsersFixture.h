#pragma once

#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/MenuTable.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "core/signin/FrmSignUp.h"
#include "core/signin/UserPassword.h"
#include "core/signin/UserStore.h"
#include "core/users/UserMenuEntries.h"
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

// The program's main window on a fresh database, signed in as ADMIN, with every menu entry
// given a window (the user entries their real ones) and ADMIN's password "ADMINPW".
struct UsersFixture
{
    TestDataFolder folder;
    Session session;
    ScriptedDialogs dialogs;
    TestDatabase database;
    std::unique_ptr<MdiMainMenu> main;

    explicit UsersFixture(const QString &backend = QStringLiteral("sqlite")) : database(backend)
    {
        Session::setCurrent(&session);
        if (!database.isOpen())
            return;
        database.makeSessionConnection();
        session.gDatabaseName = QStringLiteral("CONVO");
        session.gUserName = QStringLiteral("ADMIN");
        session.gConvoCode = QStringLiteral("ADMN");
        main = std::make_unique<MdiMainMenu>(session);
        for (const MenuTable::Entry &entry : MenuTable::entries()) {
            if (!entry.isSeparator())
                main->registry().registerWindow(entry.name, [](QWidget *parent) { return new QWidget(parent); });
        }
        registerUserEntries(main->registry());
        addUser(QStringLiteral("ADMIN"), UserPassword::hash(QStringLiteral("ADMINPW")), QString());
        Sql::execute(database.db(), QStringLiteral("insert into masconvo (fconvocode, fconvoname) values (?, ?)"),
                     {QStringLiteral("C1"), QStringLiteral("First")});
    }
    ~UsersFixture()
    {
        main.reset();
        session.gConn = QSqlDatabase();
        Session::setCurrent(nullptr);
    }

    void addUser(const QString &name, const QString &password, const QString &rights,
                 const QString &section = QStringLiteral("A"))
    {
        QVERIFY(Sql::execute(database.db(),
                             QStringLiteral("insert into masuser (fusername, fpasswd, fpermission, fsection) "
                                            "values (?, ?, ?, ?)"),
                             {name, password, rights, section}));
    }

    QVariant column(const QString &user, const char *name) const
    {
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

    void showMain()
    {
        main->show();
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window not active");
    }

    // A key to whatever has the focus, as the keyboard sends it.
    static void key(Qt::Key k, QWidget *fallback)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
        QTest::keyClick(target, k);
    }

    // Signs in through the sign-in window; the names of the rights list enabled afterwards, or
    // nothing when the password was refused.
    std::optional<QStringList> signIn(const QString &user, const QString &password)
    {
        UserStore store(database.db());
        FrmSignUp form(session, store, main.get());
        form.fillLists();
        form.CmbUser()->setCurrentIndex(form.CmbUser()->findText(user));
        form.Txtpass()->setText(password);
        form.CmbConvo()->setCurrentIndex(form.CmbConvo()->findText(QStringLiteral("C1")));
        form.CmdOk()->click();
        if (form.result() != QDialog::Accepted)
            return std::nullopt;
        QStringList enabled;
        for (const QString &name : MenuTable::rightsNames()) {
            if (main->menuAction(name)->isEnabled())
                enabled << name;
        }
        return enabled;
    }
};
