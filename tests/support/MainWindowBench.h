#pragma once

#include "core/mainwindow/MdiMainMenu.h"
#include "core/mainwindow/WindowRegistry.h"
#include "core/session/Session.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// The program's own main window on a fresh test database and data folder, for window tests
// driven by its menus and keys. A test's fixture derives from it, sets the session (user,
// convocation) and its rows, then calls show() with the entries it needs and open().
struct MainWindowBench
{
    TestDataFolder folder;
    TestDatabase database; // outlives the session's copy of its connection
    Session session;
    ScriptedDialogs dialogs;
    std::unique_ptr<MdiMainMenu> main;

    explicit MainWindowBench(const QString &backend = QStringLiteral("sqlite")) : database(backend)
    {
        Session::setCurrent(&session);
        if (database.isOpen())
            database.makeSessionConnection();
    }
    ~MainWindowBench()
    {
        main.reset();
        session.gNavRs.reset();
        session.gConn = QSqlDatabase();
        Session::setCurrent(nullptr);
    }
    MainWindowBench(const MainWindowBench &) = delete;
    MainWindowBench &operator=(const MainWindowBench &) = delete;

    // Builds the main window with the entries registerEntries gives; showMain() shows it.
    void build(const std::function<void(WindowRegistry &)> &registerEntries)
    {
        main = std::make_unique<MdiMainMenu>(session);
        registerEntries(main->registry());
    }
    void showMain()
    {
        main->show();
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window not active");
    }
    void show(const std::function<void(WindowRegistry &)> &registerEntries)
    {
        build(registerEntries);
        showMain();
    }

    // Opens the menu entry and waits until its window is the active form; null when it opened none.
    template<typename Form>
    QPointer<Form> open(const QString &menu, const QString &window)
    {
        main->registry().open(menu);
        QPointer<Form> form = qobject_cast<Form *>(main->registry().loadedWindow(window));
        if (form && !QTest::qWaitFor([&] { return session.gActiveForm == form; }))
            qWarning("%s not active", qPrintable(window));
        return form;
    }

    // A key to the focused control (else the active window), then the checks queued on leaving
    // a field run.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = qobject_cast<QWidget *>(session.gActiveForm.data());
        QTest::keyClick(target ? target : main.get(), k, modifiers);
        settle();
    }
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // Runs the command with the desktop's message boxes and answers each one with the key, as an
    // operator would; returns the texts shown. The scripted boxes are back afterwards.
    QStringList answerBoxesWith(Qt::Key key, const QString &command)
    {
        MessageService::install(nullptr);
        QStringList shown;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&shown, key] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown << box->text();
                QTest::keyClick(box, key);
            }
        });
        answer.start(50);
        main->DoCommand(command);
        answer.stop();
        MessageService::install(&dialogs);
        return shown;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};
