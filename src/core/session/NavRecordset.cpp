/*
 * Keeps all rows in a list with an index where -1 means BOF and count() means EOF. The move
 * methods keep the index within that range, and the position and record accessors give 0 or an
 * empty record outside it. On an empty list moveLast leaves -1 and moveFirst leaves 0, both
 * outside every row.
 */
#include "NavRecordset.h"

#include <QSqlQuery>

NavRecordset::NavRecordset(QList<QSqlRecord> rows)
    : m_rows(std::move(rows))
{
}

std::shared_ptr<NavRecordset> NavRecordset::fromQuery(QSqlQuery &query)
{
    QList<QSqlRecord> rows;
    // next() reads onward from the query's current position, so rows already passed are not
    // included.
    while (query.next())
        rows << query.record();
    return std::make_shared<NavRecordset>(std::move(rows));
}

void NavRecordset::moveFirst()
{
    m_index = 0;
}

void NavRecordset::moveLast()
{
    m_index = count() - 1;
}

void NavRecordset::movePrevious()
{
    if (m_index >= 0)
        --m_index;
}

void NavRecordset::moveNext()
{
    if (m_index < count())
        ++m_index;
}

int NavRecordset::absolutePosition() const
{
    return bof() || eof() ? 0 : m_index + 1;
}

bool NavRecordset::setAbsolutePosition(int pos)
{
    if (pos < 1 || pos > count())
        return false;
    m_index = pos - 1;
    return true;
}

QSqlRecord NavRecordset::record() const
{
    return bof() || eof() ? QSqlRecord() : m_rows.at(m_index);
}

QVariant NavRecordset::value(const QString &field) const
{
    return record().value(field);
}
