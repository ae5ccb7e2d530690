#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class DbfTable;

// The three kinds of college data file and the order their rows are read in.
enum class DbfKind { Colleges, Degrees, Students };

// The live rows of a table in the order of its sort fields (ascending, text without regard to case,
// blank values first, ties in file order), counted before the first row is read. Deleted records
// are left out.
class DbfQuery
{
public:
    // Sort fields of a kind: students by college and register number, degrees by degree code,
    // colleges by college code.
    static QStringList orderOf(DbfKind kind);

    // False with errorString() when a sort field is missing or a record is damaged.
    bool open(const DbfTable &table, const QStringList &orderBy);
    bool open(const DbfTable &table, DbfKind kind) { return open(table, orderOf(kind)); }
    QString errorString() const { return m_error; }

    int rowCount() const { return int(m_rows.size()); }
    // The record number of a row.
    quint32 record(int row) const { return m_rows[size_t(row)]; }

private:
    std::vector<quint32> m_rows;
    QString m_error;
};
