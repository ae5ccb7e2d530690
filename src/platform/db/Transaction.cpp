/*
 * Wraps one database transaction and picks how to begin it by mode. The two SQLite modes begin
 * through SqlDialect, and the deferred mode begins through Qt's own transaction(). A failed begin
 * or commit is checked against ConnectionLoss, so a dropped connection still leaves an error.
 * commit() and rollback() both clear m_active first, so the destructor's rollback does nothing
 * after either has run.
 */
#include "Transaction.h"

#include "ConnectionLoss.h"
#include "SqlDialect.h"

Transaction::Transaction(const QSqlDatabase &db, Mode mode) : m_db(db)
{
    if (mode == Mode::Writing) {
        m_active = SqlDialect::of(m_db).beginWriting(m_db, &m_error);
    } else if (mode == Mode::ExcludingReaders) {
        m_active = SqlDialect::of(m_db).beginExcludingReaders(m_db, &m_error);
    } else {
        m_active = m_db.transaction();
        if (!m_active)
            m_error = m_db.lastError();
    }
    if (!m_active)
        noticeLoss();
}

void Transaction::noticeLoss()
{
    // Qt gives no error for a transaction on a closed connection.
    if (ConnectionLoss::notice(m_db.driver(), m_error) && m_error.type() == QSqlError::NoError)
        m_error = ConnectionLoss::closedError();
}

bool Transaction::canWriteNow(const QSqlDatabase &db, const QStringList &tables, QSqlError *error)
{
    // The probe uses the mode that also excludes readers, so the wait below covers other programs'
    // open reads too. On every return path its destructor rolls it back.
    Transaction probe(db, Mode::ExcludingReaders);
    QSqlError failure = probe.error();
    if (probe.isActive() && SqlDialect::of(db).waitUntilWritable(db, tables, &failure))
        return true; // the probe rolls back as it ends
    if (error)
        *error = failure;
    return false;
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared before committing, so the destructor never rolls back a second time once commit()
    // has been tried.
    m_active = false;
    if (SqlDialect::of(m_db).commit(m_db, &m_error))
        return true;
    noticeLoss();
    // A failed commit may leave the transaction open on the connection. m_active is already false,
    // so it is rolled back directly here.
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
