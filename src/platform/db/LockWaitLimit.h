#pragma once

#include <QSqlDatabase>

// While it lives, the connection waits for a lock another program holds (a row, a table, an
// advisory lock) no longer than SqlDialect::lockWaitMilliseconds, unless the session has a limit
// of its own; the end puts the session's setting back. For a write that must not freeze the
// program behind another operator's open transaction; writers that wait for each other on
// purpose (imports) stay without it. Made outside a transaction: a rollback would undo it. A limit
// that cannot be set is left out, as the statements after it meet the same fault and report it.
class LockWaitLimit
{
public:
    explicit LockWaitLimit(const QSqlDatabase &db);
    ~LockWaitLimit();
    LockWaitLimit(const LockWaitLimit &) = delete;
    LockWaitLimit &operator=(const LockWaitLimit &) = delete;

private:
    QSqlDatabase m_db;
    bool m_set = false;
};
