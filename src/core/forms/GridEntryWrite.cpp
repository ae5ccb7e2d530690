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
    return found && found->toInt() > 0;
}
