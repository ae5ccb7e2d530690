#pragma once

#include "support/FakeCommandHost.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <memory>

// What a window test stands on: scripted dialogs and the stand-in main window, shown and active,
// for the session made current before. start() in init, finish() in cleanup.
class WindowBench
{
public:
    // False when the stand-in main window did not become active.
    bool start()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        host = std::make_unique<FakeCommandHost>();
        host->show();
        return QTest::qWaitForWindowActive(host.get());
    }

    // Closes the windows; false when a scripted answer or choice was left unused.
    bool finish()
    {
        host.reset();
        const bool used = !dialogs || dialogs->allUsed();
        dialogs.reset();
        return used;
    }

    // Puts the window into the work area and waits until it is the session's active form.
    template<typename Form>
    QPointer<Form> open(Form *form)
    {
        host->mdiArea()->setActiveSubWindow(host->addForm(form));
        if (!QTest::qWaitFor([form] { return Session::current().gActiveForm == form; }))
            qWarning("window not activated");
        return form;
    }

    // Keys to the focused control, as the operator types them.
    static void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<FakeCommandHost> host;
};
