#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// Reads the rows of a table that carry a code, for the code existence test of the entry windows.
struct CodeLookup
{
    bool ok = true;
    QString errorNumber;
    QString errorText;
    int rows = 0;
    QSqlRecord first; // the first row found, empty when none
};

class CodeCheckStore
{
public:
    explicit CodeCheckStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // Rows of `table` whose `field` equals `value` (trimmed, without regard to case), within an
    // optional condition whose "?" placeholders take `conditionValues`, ordered by `orderBy`.
    // Table, field and order are names from the program's code and are checked as such.
    CodeLookup find(const QString &table, const QString &field, const QString &value, const QString &orderBy,
                    const QString &condition, const QVariantList &conditionValues = {}) const;

private:
    QSqlDatabase m_db;
};
