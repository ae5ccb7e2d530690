#pragma once

#include <QList>
#include <QSqlRecord>
#include <QVariant>
#include <memory>

class QSqlQuery;

// A window's navigation rows held in memory with a current position; the dispatcher moves it
// for first/previous/next/last. Positions count from 1. Before the first row is BOF, after the
// last is EOF; an empty recordset is at both. A new recordset stands on its first row.
class NavRecordset
{
public:
    NavRecordset() = default;
    explicit NavRecordset(QList<QSqlRecord> rows);

    // Reads every row the (executed) query returns.
    static std::shared_ptr<NavRecordset> fromQuery(QSqlQuery &query);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool bof() const { return m_rows.isEmpty() || m_index < 0; }
    bool eof() const { return m_rows.isEmpty() || m_index >= count(); }

    void moveFirst();
    void moveLast();
    // One row back; from the first row this reaches BOF, at BOF it stays.
    void movePrevious();
    // One row on; from the last row this reaches EOF, at EOF it stays.
    void moveNext();

    // The current row's ordinal (1..count), 0 at BOF or EOF.
    int absolutePosition() const;
    // Moves to row pos (1..count); false and no move when out of range.
    bool setAbsolutePosition(int pos);

    // The current row; an empty record at BOF or EOF.
    QSqlRecord record() const;
    QVariant value(const QString &field) const;
    const QList<QSqlRecord> &rows() const { return m_rows; }

private:
    QList<QSqlRecord> m_rows;
    int m_index = 0;
};
