#pragma once

#include <QList>
#include <QString>

// A row an import left out, and why: "Record 7 U1001: no name".
struct ImportSkip
{
    QString where; // "Record 7", "Line 3", "A01STU.cnv record 7", ...
    QString key;   // the register number or code, when the row has one
    QString why;

    QString text() const;
};

// The closing message's lines for the rows left out: one per row, the first `limit` only, then
// "and N more".
QString skipLines(const QList<ImportSkip> &skips, int limit = 20);

// Every apostrophe turned into a backquote, as the imported names and texts are stored.
QString backquoted(QString text);

// Code values (register numbers, degrees, colleges, classes) are stored trimmed and upper case.
inline QString codeValue(const QString &text)
{
    return text.trimmed().toUpper();
}

// The width of a column in the program's schema; 0 when the table has no such column.
int columnWidth(const QString &table, const QString &column);

// "fname: "..." has 120 characters, at most 100" when the value is longer than the column;
// empty otherwise. The field is named as the file names it (the column's name by default).
QString widthProblem(const QString &table, const QString &column, const QString &value,
                     const QString &field = QString());
