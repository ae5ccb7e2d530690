#pragma once

#include "core/reports/PREVIEWFRM.h"
#include "support/MainWindowBench.h"

#include <QPlainTextEdit>
#include <QTimer>

// The program's main window with the register windows, signed in to convocation C26, with the
// preview command given by its key (Ctrl+W) and each preview closed with Esc.
struct RegisterBench : MainWindowBench
{
    QStringList previewed; // the whole text of each preview shown

    explicit RegisterBench(const QString &backend = QStringLiteral("sqlite")) : MainWindowBench(backend)
    {
        session.gUserName = QStringLiteral("OPER");
        session.gConvoCode = QStringLiteral("C26");
        session.gConvoName = QStringLiteral("March 2026");
    }

    // Types into a box (its text selected first) and leaves it with Tab.
    void typeAndTab(QWidget *box, const QString &typed)
    {
        box->setFocus();
        settle();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        type(typed);
        key(Qt::Key_Tab);
    }

    void preview()
    {
        QTimer::singleShot(0, main.get(), [this] {
            auto *window = qobject_cast<PREVIEWFRM *>(QApplication::activeModalWidget());
            if (!window)
                return;
            previewed << window->textBox()->toPlainText();
            QTest::keyClick(window->textBox(), Qt::Key_Escape);
        });
        key(Qt::Key_W, Qt::ControlModifier);
        reactivate();
    }

    // The desktop gives the activation back when a modal window closes; offscreen needs asking.
    void reactivate()
    {
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window not active again");
    }
};
