#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>

class NavRecordset;

// The candidates of one convocation in the order the candidate window browses them: by degree,
// college and register number.
class CandidateNavigation
{
public:
    explicit CandidateNavigation(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every CONVO row of the convocation; nothing, with the cause in *error, when the query failed.
    std::shared_ptr<NavRecordset> rows(const QString &convoCode, QSqlError *error) const;

private:
    QSqlDatabase m_db;
};
