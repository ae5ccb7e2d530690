#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>

// What the register windows read of the masters while an operator fills the selection.
class RegisterStore
{
public:
    explicit RegisterStore(QSqlDatabase db) : m_db(std::move(db)) {}

    struct Degree
    {
        QString description; // fdescpn, empty when null
        QString speciality;  // fspecial, empty when null
    };
    // The degree of that code (compared trimmed, without regard to case); nothing when there is
    // none or the read failed (lastError() tells which).
    std::optional<Degree> degree(const QString &code);

    QSqlError lastError() const { return m_error; }

private:
    QSqlDatabase m_db;
    QSqlError m_error;
};

// A code that stands for every code of a range: not empty and made of zeros only.
bool isAllZeroCode(const QString &code);
