#include "LinePrinter.h"

#include <QFileInfo>
#include <QProcess>

bool LinePrinter::print(const QString &file, int *code, QString *error) const
{
    const auto fail = [&](int number, const QString &text) {
        if (code)
            *code = number;
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(file);
    if (!info.isFile())
        return fail(-1, QStringLiteral("File not found: %1").arg(file));

    QProcess process;
    // An absolute path can never be read as an option.
    process.start(m_program, {QStringLiteral("-t"), info.fileName(), info.absoluteFilePath()});
    if (!process.waitForStarted(10000))
        return fail(-1, QStringLiteral("The print command %1 could not be started: %2").arg(m_program, process.errorString()));
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return fail(-1, QStringLiteral("The print command %1 did not finish").arg(m_program));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return fail(process.exitCode(), reason.isEmpty() ? QStringLiteral("The print command %1 failed").arg(m_program) : reason);
    }
    if (code)
        *code = 0;
    return true;
}
