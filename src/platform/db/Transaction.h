#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// One scoped transaction: begun by the constructor, kept only by commit(), rolled back by the
// destructor otherwise (so an early return or an error leaves nothing half-written).
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not be begun; error() says why.
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    QSqlError error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QSqlError m_error;
};
