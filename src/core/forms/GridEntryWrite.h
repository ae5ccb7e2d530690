#pragma once

#include "core/forms/GridEntryRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <optional>

// The write of a grid-entry store: one writing transaction around the work, kept only when the
// work answers true and the commit succeeds; the outcome says what happened.
GridEntryOutcome writeGridEntry(const QSqlDatabase &db, const std::function<bool(GridEntryOutcome &)> &work);

// True when the counting statement finds at least one row; false with error set when it failed.
bool anyRow(const QSqlDatabase &db, const QString &countSql, const QVariantList &values, QSqlError &error);

// Where a listing finds the group's header texts in its rows; -1 for a text it does not give.
struct GridEntryHeaderColumns
{
    int degree = -1;
    int degreeName = -1;
    int college = -1;
    int collegeName = -1;
};

// Lists a group: the header texts from the first row, each row's cells as rowCells makes them;
// nothing with error set when the statement fails.
std::optional<GridEntryGroup> listGridEntryGroup(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                                 GridEntryHeaderColumns header,
                                                 const std::function<QStringList(const QSqlQuery &)> &rowCells,
                                                 QSqlError &error);
