#pragma once

#include <QString>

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

private:
    QString m_program;
};
