#pragma once

#include <QString>

// Table, column and order-by texts come from the program's own code, never from what is typed;
// these checks make sure of it before such a text becomes part of a statement.
bool isSqlIdentifier(const QString &name);
// One or more identifiers separated by commas, each optionally followed by ASC or DESC.
bool isSqlOrderList(const QString &list);
