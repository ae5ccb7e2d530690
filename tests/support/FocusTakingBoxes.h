#pragma once

#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Scripted boxes that take the focus while they are up, as the desktop's boxes do: each box is a
// modal window that holds the focus while the scripted service answers and records it; the
// window active before gets the focus back afterwards. Installed for the object's lifetime.
class FocusTakingBoxes final : public MessageService
{
public:
    explicit FocusTakingBoxes(ScriptedDialogs &answers) : m_answers(answers) { MessageService::install(this); }
    ~FocusTakingBoxes() override { MessageService::install(&m_answers); }
    FocusTakingBoxes(const FocusTakingBoxes &) = delete;
    FocusTakingBoxes &operator=(const FocusTakingBoxes &) = delete;

    MsgAnswer show(const MsgBoxRequest &request) override
    {
        QPointer<QWidget> before = QApplication::activeWindow();
        MsgAnswer answer = MsgAnswer::Ok;
        {
            QDialog box(before);
            box.setWindowModality(Qt::ApplicationModal);
            auto *button = new QPushButton(request.text, &box);
            box.show();
            box.activateWindow();
            if (!QTest::qWaitForWindowActive(&box))
                qWarning("box not active");
            button->setFocus();
            QCoreApplication::processEvents();
            answer = m_answers.show(request);
        }
        if (before) {
            before->activateWindow();
            if (!QTest::qWaitForWindowActive(before))
                qWarning("window not active again");
        }
        return answer;
    }

private:
    ScriptedDialogs &m_answers;
};
