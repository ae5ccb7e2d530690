#pragma once

#include "platform/db/ColumnType.h"

#include <QList>
#include <QString>
#include <QStringList>

// The program's fourteen tables as data: each table's column definitions in declaration order,
// joined with ", " (one definition is "NAME TYPE", e.g. "FREGNO VARCHAR(10)").
namespace Schema {

// The table names in processing order ("CONTROL*MASCONVO*...*CONVOFEE" split at "*").
QStringList tableNames();
// The definition text of a table (empty when the name is not one of the fourteen).
QString definitionText(const QString &table);
// The definition text split at ", ".
QStringList columnDefinitions(const QString &table);
// The definitions parsed into names and types.
QList<ColumnDefinition> columns(const QString &table);

// An index (the same text on both databases): a unique one backs a rule the writers also check,
// a plain one serves a frequent look-up.
struct Index
{
    QString name;
    QString table;
    QString keys;  // the indexed expressions
    QString where; // the rows it covers, empty for all
    bool unique = true;
    // A unique index that rows keep from being built names what repeats: the rule it backs, a
    // name for each key, and the columns that name a row holding a repeated key.
    QString rule;
    QStringList keyNames;
    QString holders;
};
// The indexes, each created once its table exists.
QList<Index> indexes();

} // namespace Schema
