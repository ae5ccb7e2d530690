#pragma once

#include "core/forms/GridEntryRows.h"

#include <QSqlDatabase>
#include <functional>

// The write of a grid-entry store: one writing transaction around the work, kept only when the
// work answers true and the commit succeeds; the outcome says what happened.
GridEntryOutcome writeGridEntry(const QSqlDatabase &db, const std::function<bool(GridEntryOutcome &)> &work);

// True when the counting statement finds at least one row; false with error set when it failed.
bool anyRow(const QSqlDatabase &db, const QString &countSql, const QVariantList &values, QSqlError &error);
