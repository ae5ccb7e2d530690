/*
 * Turns one command text into a program, its argument list and a working folder, then starts the
 * program detached, never through a shell. splitCommandLine ends the program name at a closing
 * quote or at the first blank, and leaves the rest to QProcess::splitCommand. RunCommandLine
 * starts that result; if the start fails, it retries with the whole text as one program name. 42
 * means started, 2 means not.
 */
#include "CommandLine.h"

#include <QDir>
#include <QProcess>

CommandLine splitCommandLine(const QString &cmdLine, const QString &workDir)
{
    CommandLine result;
    QString arguments;
    // Example: "\"C:/My App/a.exe\" -x" closes at 16, which gives the program C:/My App/a.exe and
    // the arguments " -x".
    const qsizetype closing = cmdLine.startsWith(QLatin1Char('"')) ? cmdLine.indexOf(QLatin1Char('"'), 1) : -1;
    if (closing > 0) {
        result.program = cmdLine.mid(1, closing - 1);
        arguments = cmdLine.mid(closing + 1);
    } else if (cmdLine.startsWith(QLatin1Char('"')) || !cmdLine.contains(QLatin1Char(' '))) {
        result.program = cmdLine;
    } else {
        const qsizetype blank = cmdLine.indexOf(QLatin1Char(' '));
        result.program = cmdLine.left(blank);
        arguments = cmdLine.mid(blank + 1);
    }
    result.arguments = QProcess::splitCommand(arguments);

    if (!workDir.isEmpty()) {
        result.workDir = workDir;
    } else {
        const QString program = QDir::fromNativeSeparators(result.program);
        // A program "/bin/ls" gives slash 0 and so the folder "/"; a bare "ls" gives -1 and leaves
        // workDir empty.
        const qsizetype slash = program.lastIndexOf(QLatin1Char('/'));
        if (slash == 0)
            result.workDir = QStringLiteral("/");
        else if (slash > 0)
            result.workDir = program.left(slash);
    }
    return result;
}

int RunCommandLine(const QString &cmdLine, int windowStyle, const QString &workDir)
{
    Q_UNUSED(windowStyle)
    const CommandLine command = splitCommandLine(cmdLine, workDir);
    if (command.program.isEmpty())
        return 2;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workDir.isEmpty())
        process.setWorkingDirectory(command.workDir);
    if (process.startDetached())
        return 42;
    // As the desktop shell's fallback: the whole text as one program, for paths with blanks.
    if (command.program == cmdLine)
        return 2;
    process.setProgram(cmdLine);
    process.setArguments({});
    return process.startDetached() ? 42 : 2;
}
