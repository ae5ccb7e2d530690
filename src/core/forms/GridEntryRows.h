#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What the grid-entry windows and their stores hand each other, with no widget in between.

// A group listed into the grid: the header texts of its first row and one list of cells per
// row, from the "Reg. No." column on (a check-box cell reads "1" ticked, "0" clear).
struct GridEntryGroup
{
    QString degree;
    QString degreeName;
    QString college;
    QString collegeName;
    QList<QStringList> rows;
};

// A grid row the save writes: its number, its status ("A", "U", "E") and its cells from
// column 1 (the register number trimmed).
struct GridEntrySaveRow
{
    int row = 0;
    QString status;
    QStringList cells;
    QString regNo() const { return cells.value(0); }
    QString cell(int col) const { return cells.value(col - 1); }
    bool ticked(int col) const { return cell(col) == QLatin1String("1"); }
};

// A look-up condition with "?" placeholders and the values they take.
struct HelpCondition
{
    QString table;
    QString fields;
    QString condition;
    QVariantList values;
};

// A register number looked up for a grid row: found with the cells it fills from column 2.
struct RegNoLookup
{
    bool ok = true;
    bool found = false;
    QSqlError error;
    QStringList cells; // from the "Name" column on
};

// What a save or delete of a grid-entry window did: on failure nothing stays; notChanged names
// the rows whose statement changed nothing, for the message after the commit.
struct GridEntryOutcome
{
    bool ok = false;
    QSqlError error;
    int changed = 0;
    QStringList notChanged;
};
