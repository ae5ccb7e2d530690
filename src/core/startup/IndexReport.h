#pragma once

#include "SchemaUpdater.h"

#include <QSqlDatabase>
#include <QString>

// The box a start shows while the database lacks an index of the schema: which index, the rows
// that keep a unique one from being built (with the rows that hold each repeated key), and
// what to do.
namespace IndexReport {

// The text for the indexes result leaves missing, or for the catalogue it could not read;
// empty when nothing is missing. At most maxKeys repeated keys are listed per index.
QString text(const QSqlDatabase &db, const SchemaUpdateResult &result, int maxKeys = 20);

} // namespace IndexReport
