/*
 * Prints a report file through the spooler command and fits characters and lines per inch to its
 * text, so A4 with half-inch margins holds the widest line and the longest page. The text overload
 * measures the pages TextPages splits out and passes the counts to the numeric overload, which
 * turns them into -o options. print reads the file, runs the command with those options and turns
 * each failure into a code and a message.
 */
#include "LinePrinter.h"

#include "TextPages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>

namespace {

// The smallest step of a tenth that puts count units into length inches.
double perInch(int count, double length, double least)
{
    // Count plus a hundredth, times 10 over the length, rounded up, then tenths: 132 columns in
    // 523/72 ≈ 7.264 inches gives ceil(181.74) = 182, so 18.2 cpi; a result below least gives
    // least.
    return std::max(least, std::ceil((count + 0.01) * 10.0 / length) / 10.0);
}

} // namespace

QStringList LinePrinter::pageOptions(int columns, int linesPerPage)
{
    const double cpi = perInch(std::max(columns, 80), printableWidth, 10.0);
    // Lines are capped at 67 first: 67.01 × 10 / (770/72 ≈ 10.694) = 62.66, rounded up to 63, so
    // 6.3 lpi.
    const double lpi = perInch(std::min(linesPerPage, 67), printableHeight, 6.0);
    QStringList options{QStringLiteral("media=A4"), QStringLiteral("cpi=%1").arg(cpi, 0, 'f', 1),
                        QStringLiteral("lpi=%1").arg(lpi, 0, 'f', 1)};
    // 36 points, half an inch on each side, which is the 72 points printableWidth and
    // printableHeight take off.
    for (const char *side : {"left", "right", "top", "bottom"})
        options << QStringLiteral("page-%1=36").arg(QLatin1String(side));
    QStringList arguments;
    for (const QString &option : std::as_const(options))
        arguments << QStringLiteral("-o") << option;
    return arguments;
}

QStringList LinePrinter::pageOptions(const QString &text)
{
    const QList<QStringList> pages = TextPages::split(text);
    qsizetype longest = 0;
    for (const QStringList &page : pages)
        longest = std::max(longest, page.size());
    // A report of several pages gets one more line; since the longest page is capped at 66 first,
    // at most 67 reach the other overload.
    const int breakLine = pages.size() > 1 ? 1 : 0;
    return pageOptions(TextPages::columns(pages), int(std::min<qsizetype>(longest, 66)) + breakLine);
}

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
    QFile report(file);
    if (!info.isFile() || !report.open(QIODevice::ReadOnly))
        return fail(-1, QStringLiteral("File not found: %1").arg(file));
    // The options come from the file's own text, read as UTF-8, before the spooler is started.
    const QStringList options = pageOptions(QString::fromUtf8(report.readAll()));
    report.close();

    QProcess process;
    // An absolute path can never be read as an option.
    process.start(m_program, QStringList{QStringLiteral("-t"), info.fileName()} + options
                                 + QStringList{info.absoluteFilePath()});
    // Ten seconds to start and a minute to finish; a command that hangs is killed and reported
    // with code -1.
    if (!process.waitForStarted(10000))
        return fail(-1, QStringLiteral("The print command %1 could not be started: %2").arg(m_program, process.errorString()));
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return fail(-1, QStringLiteral("The print command %1 did not finish").arg(m_program));
    }
    // A crash or a non-zero exit gives that exit code with the command's standard error, or a
    // general text when it wrote nothing there.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return fail(process.exitCode(), reason.isEmpty() ? QStringLiteral("The print command %1 failed").arg(m_program) : reason);
    }
    if (code)
        *code = 0;
    return true;
}
