/*
 * Helpers the grid-entry stores share. writeGridEntry wraps a store's work in one writing
 * Transaction and commits only after the work answers true. anyRow turns a counting statement into
 * yes or no. listGridEntryGroup runs a listing and builds a GridEntryGroup from its rows.
 */
#include "GridEntryWrite.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

GridEntryOutcome writeGridEntry(const QSqlDatabase &db, const std::function<bool(GridEntryOutcome &)> &work)
{
    GridEntryOutcome outcome;
    Transaction transaction(db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        outcome.error = transaction.error();
        return outcome;
    }
    // A false answer returns before the commit with ok still false, so the outcome keeps whatever
    // error and counts the work put in it.
    if (!work(outcome))
        return outcome;
    if (!transaction.commit()) {
        outcome.error = transaction.error();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

bool anyRow(const QSqlDatabase &db, const QString &countSql, const QVariantList &values, QSqlError &error)
{
    const auto found = Sql::scalar(db, countSql, values, &error);
    // A failed statement also gives false; callers tell a failure from an empty count only by
    // error.
    return found && found->toInt() > 0;
}

std::optional<GridEntryGroup> listGridEntryGroup(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                                 GridEntryHeaderColumns header,
                                                 const std::function<QStringList(const QSqlQuery &)> &rowCells,
                                                 QSqlError &error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, sql, values)) {
        error = query.lastError();
        return std::nullopt;
    }
    const auto text = [&](int column) { return column < 0 ? QString() : query.value(column).toString(); };
    GridEntryGroup group;
    while (query.next()) {
        // Only the first row fills the header texts. A listing with no rows still returns an empty
        // group, not nullopt.
        if (group.rows.isEmpty()) {
            group.degree = text(header.degree);
            group.degreeName = text(header.degreeName);
            group.college = text(header.college);
            group.collegeName = text(header.collegeName);
        }
        group.rows << rowCells(query);
    }
    return group;
}
