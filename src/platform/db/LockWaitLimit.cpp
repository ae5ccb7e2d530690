/*
 * Sets a session lock-wait limit when built; the destructor lifts it only if one was set.
 */
#include "LockWaitLimit.h"

#include "SqlDialect.h"

LockWaitLimit::LockWaitLimit(const QSqlDatabase &db) : m_db(db)
{
    SqlDialect::of(m_db).limitLockWaits(m_db, SqlDialect::LockWaitScope::Session, &m_set, nullptr);
}

LockWaitLimit::~LockWaitLimit()
{
    if (m_set)
        SqlDialect::of(m_db).liftLockWaitLimit(m_db, nullptr);
}
