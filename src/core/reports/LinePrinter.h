#pragma once

#include <QString>
#include <QStringList>

// Hands a report file as written to the print spooler's default printer through the
// command-line print command (lp), run with an argument list, never through a shell.
class LinePrinter
{
public:
    explicit LinePrinter(QString program = QStringLiteral("lp"))
        : m_program(std::move(program))
    {
    }

    // False when the command could not run or refused the file; code and error then tell why
    // (code -1 when it did not start or finish).
    bool print(const QString &file, int *code = nullptr, QString *error = nullptr) const;

    // The spooler options that fit this many columns (at least 80) and lines a page (at most 67)
    // on A4 with half-inch margins: characters and lines per inch chosen so that neither a line
    // wraps nor a page spills.
    static QStringList pageOptions(int columns, int linesPerPage);
    // The same for a report's text: its widest line, and its longest page between form feeds (at
    // most 66) plus the empty line the spooler starts a page with after a form feed at a line's end.
    static QStringList pageOptions(const QString &text);

    // The printable area those options leave, in inches.
    static constexpr double printableWidth = (595.0 - 72.0) / 72.0;
    static constexpr double printableHeight = (842.0 - 72.0) / 72.0;

private:
    QString m_program;
};
