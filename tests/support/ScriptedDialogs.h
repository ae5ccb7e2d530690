#pragma once

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"
#include "platform/dialogs/Program.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Installs scripted message boxes, pickers and program end for the lifetime of the object.
// Answers are queued before the action; every box shown is recorded. A box with a choice
// that finds no queued answer is recorded in unscripted() and answered with its first button.
class ScriptedDialogs final : public MessageService, public PickerService, public ProgramService
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(MsgAnswer answer) { m_answers.enqueue(answer); }
    void chooseFile(const QString &path) { m_files.enqueue(path); }
    void chooseColour(const std::optional<QColor> &colour) { m_colours.enqueue(colour); }
    void chooseFont(const std::optional<QFont> &font) { m_fonts.enqueue(font); }
    // An answer to the next input box; nothing cancels it.
    void typeInput(const std::optional<QString> &text) { m_inputs.enqueue(text); }
    // The prompts of the input boxes shown.
    const QStringList &inputPrompts() const { return m_inputPrompts; }

    const QList<MsgBoxRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clearShown() { m_shown.clear(); }
    const QStringList &unscripted() const { return m_unscripted; }
    bool programEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    void resetProgramEnded() { m_ended = false; }
    // True when every queued answer and choice was used.
    bool allUsed() const;

    MsgAnswer show(const MsgBoxRequest &request) override;
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &path, const QString &filter) override;
    QString folder(const QString &caption, const QString &folder) override;
    std::optional<QColor> colour(const QColor &initial) override;
    std::optional<QFont> font(const QFont &initial) override;
    std::optional<QString> text(const QString &prompt, const QString &title, const QString &initial) override;
    void end(int exitCode) override;

private:
    QQueue<MsgAnswer> m_answers;
    QQueue<QString> m_files;
    QQueue<std::optional<QColor>> m_colours;
    QQueue<std::optional<QFont>> m_fonts;
    QQueue<std::optional<QString>> m_inputs;
    QStringList m_inputPrompts;
    QList<MsgBoxRequest> m_shown;
    QStringList m_unscripted;
    bool m_ended = false;
    int m_exitCode = 0;
};
