#pragma once

#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Every row the statement returns, its columns joined by "|", "<null>" for NULL; the error's
// text when the statement fails.
inline QStringList queryRows(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery query(db);
    if (!Sql::exec(query, sql))
        return {query.lastError().text()};
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}
