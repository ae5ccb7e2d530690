#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

// One scoped transaction: begun by the constructor, kept only by commit(), rolled back by the
// destructor otherwise (so an early return or an error leaves nothing half-written).
class Transaction
{
public:
    enum class Mode {
        Deferred,         // the database's ordinary begin
        Writing,          // SQLite: the write lock from the start (see SqlDialect::beginWriting)
        ExcludingReaders, // SQLite: no other program reads either (see SqlDialect::beginExcludingReaders)
    };

    explicit Transaction(const QSqlDatabase &db, Mode mode = Mode::Deferred);
    // Whether a write to the tables could be made now: begins a writing transaction, waits as
    // the write would (on SQLite the busy wait for the file, also for another program's open read,
    // which the write's commit would wait for) and gives it all back at once. False with *error
    // when another program holds the database or the tables that long.
    static bool canWriteNow(const QSqlDatabase &db, const QStringList &tables, QSqlError *error);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not be begun; error() says why.
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    QSqlError error() const { return m_error; }

private:
    void noticeLoss();

    QSqlDatabase m_db;
    bool m_active = false;
    QSqlError m_error;
};
