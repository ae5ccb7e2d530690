#pragma once

#include <QString>
#include <QStringList>

// A command text split into the program, its arguments and the folder it runs in.
struct CommandLine
{
    QString program;
    QStringList arguments;
    QString workDir;
};

// Splits "program args" or "\"quoted program\" args"; the folder is the program's own folder
// unless one is given. The arguments are split as a command line would be, quotes honoured.
CommandLine splitCommandLine(const QString &cmdLine, const QString &workDir = QString());

// Starts a program with its arguments as a list, never through a shell, and does not wait.
// Returns 42 when it started and 2 when it could not be started (32 or more means success).
// The window style of the desktop shell has no meaning here and is accepted for callers' sake.
int RunCommandLine(const QString &cmdLine, int windowStyle, const QString &workDir = QString());
