#include "CandidateNavigation.h"

#include "core/session/NavRecordset.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

std::shared_ptr<NavRecordset> CandidateNavigation::rows(const QString &convoCode, QSqlError *error) const
{
    // Rows without a degree or college come first, as the section has always seen them.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query,
                   QStringLiteral("select * from convo where upper(trim(fconvocode)) = upper(trim(?)) "
                                  "order by fdegree nulls first, fcollcode nulls first, fregno nulls first"),
                   {convoCode})) {
        if (error)
            *error = query.lastError();
        return nullptr;
    }
    return NavRecordset::fromQuery(query);
}
