#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    // The same object serves all three services, so every dialog in a test goes through its queues
    // and records.
    MessageService::install(this);
    PickerService::install(this);
    ProgramService::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    MessageService::install(nullptr);
    PickerService::install(nullptr);
    ProgramService::install(nullptr);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const MsgBoxRequest &request : m_shown)
        result << request.text;
    return result;
}

bool ScriptedDialogs::allUsed() const
{
    return m_answers.isEmpty() && m_files.isEmpty() && m_colours.isEmpty() && m_fonts.isEmpty() && m_inputs.isEmpty();
}

MsgAnswer ScriptedDialogs::show(const MsgBoxRequest &request)
{
    m_shown << request;
    // A queued answer is used whatever buttons the box has, so a test scripting the wrong answer
    // type is not stopped here.
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    switch (request.buttons) {
    // A box with only Ok offers no choice, so it is not added to unscripted().
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: m_unscripted << request.text; return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: m_unscripted << request.text; return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: m_unscripted << request.text; return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: m_unscripted << request.text; return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}

// Open, save and folder pickers share one queue, taken in call order; an empty queue yields an
// empty path.
QString ScriptedDialogs::openFile(const QString &, const QString &, const QString &)
{
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedDialogs::saveFile(const QString &, const QString &, const QString &)
{
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedDialogs::folder(const QString &, const QString &)
{
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

std::optional<QString> ScriptedDialogs::text(const QString &prompt, const QString &, const QString &)
{
    // The prompt is recorded even when no input was queued, which then returns nullopt.
    m_inputPrompts << prompt;
    return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
}

std::optional<QColor> ScriptedDialogs::colour(const QColor &)
{
    return m_colours.isEmpty() ? std::nullopt : m_colours.dequeue();
}

std::optional<QFont> ScriptedDialogs::font(const QFont &)
{
    return m_fonts.isEmpty() ? std::nullopt : m_fonts.dequeue();
}

void ScriptedDialogs::end(int exitCode)
{
    // Only records the request; nothing is actually ended.
    m_ended = true;
    m_exitCode = exitCode;
}
