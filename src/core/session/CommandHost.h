#pragma once

#include <QString>
#include <QStringList>

// What the child windows and the shared routines need of the main window: the command
// buttons, the dispatcher and the status bar. The main window implements it; tests may fake it.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    // The fourteen command words in toolbar order.
    static const QStringList &commandWords()
    {
        static const QStringList words{
            QStringLiteral("add"),   QStringLiteral("edit"),     QStringLiteral("delete"),  QStringLiteral("save"),
            QStringLiteral("cancel"), QStringLiteral("exit"),    QStringLiteral("search"),  QStringLiteral("preview"),
            QStringLiteral("print"), QStringLiteral("spool"),    QStringLiteral("first"),   QStringLiteral("previous"),
            QStringLiteral("next"),  QStringLiteral("last")};
        return words;
    }

    virtual void DoCommand(const QString &word) = 0;
    virtual void SetMode(const QString &mode) = 0;
    virtual void LoadToolbarState(const QString &formName) = 0;
    virtual void SaveToolbarState(const QString &formName) = 0;
    virtual bool commandEnabled(const QString &word) const = 0;
    virtual void setCommandEnabled(const QString &word, bool enabled) = 0;
    // Panels of the main status bar, numbered from 1 (5: active window's caption, 6: command mode).
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual QString statusPanel(int panel) const = 0;
};
