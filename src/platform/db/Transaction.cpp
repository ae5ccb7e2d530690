#include "Transaction.h"

#include "SqlDialect.h"

Transaction::Transaction(const QSqlDatabase &db, Mode mode) : m_db(db)
{
    if (mode == Mode::Writing) {
        m_active = SqlDialect::of(m_db).beginWriting(m_db, &m_error);
        return;
    }
    m_active = m_db.transaction();
    if (!m_active)
        m_error = m_db.lastError();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.commit())
        return true;
    m_error = m_db.lastError();
    m_db.rollback();
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.rollback();
}
