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

// A unique index that backs a rule the writers also check (the same text on both databases).
struct UniqueIndex
{
    QString name;
    QString table;
    QString keys;  // the indexed expressions
    QString where; // the rows it covers, empty for all
};
// The unique indexes, each created once its table exists.
QList<UniqueIndex> uniqueIndexes();

} // namespace Schema
