/*
 * Inserts the master and candidate rows that convocation tests need, and reads candidate columns
 * back, all through one QSqlDatabase. addMasters writes the convocation, degree, college and class
 * rows that candidate rows refer to, so it runs before add or addMany. Every insert goes through
 * exec, which keeps the text of a failure for lastError. value and date both read through raw,
 * which selects one column of the row found by register number and degree.
 */
#include "CandidateRows.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

// m_error is only written on failure and is never cleared, so lastError still reports an earlier
// failure after later statements succeed.
bool CandidateRows::exec(const QString &sql, const QVariantList &values)
{
    QSqlError error;
    if (Sql::execute(m_db, sql, values, &error))
        return true;
    m_error = Sql::errorMessage(error);
    return false;
}

bool CandidateRows::addMasters(const QString &convoCode, const QString &convoDate)
{
    // The && chain stops at the first failing insert, so later master rows are not written and
    // m_error holds that statement's error. The convocation name is built from the code, e.g.
    // "C24" gives "CONVOCATION C24".
    return exec(QStringLiteral("insert into masconvo (fconvocode, fconvoname, fdate, factive) values (?, ?, ?, 'T')"),
                {convoCode, QStringLiteral("CONVOCATION ") + convoCode, convoDate})
        && exec(QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values ('BSC', 'Bachelor of Science', '')"),
                {})
        && exec(QStringLiteral("insert into degree (fdegree, fdescpn, fspecial) values ('MSC', 'Master of Science', "
                               "'Physics')"),
                {})
        && exec(QStringLiteral("insert into college (fcollcode, fcollname, ftown) values ('C001', 'First College', "
                               "'Mysore')"),
                {})
        && exec(QStringLiteral("insert into college (fcollcode, fcollname, ftown) values ('C002', 'Second College', "
                               "'')"),
                {})
        && exec(QStringLiteral("insert into class (fclasscode, fclassdesc) values ('FC', 'First Class')"), {});
}

bool CandidateRows::add(const CandidateRow &row)
{
    // The exam date is a literal in the SQL, so the bound values skip it and must stay in column
    // order around it. An empty fcertno is bound as NULL. An invalid fdate is bound as a NULL
    // typed as QDate.
    return exec(QStringLiteral("insert into convo (fregno, fdegree, fcollcode, fname, fnamekan, factive, fcertno,"
                               " fconvocode, fclasscode, funivcode, fexamdate, fyear, fexamtype, fdate)"
                               " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'April 2023', ?, ?, ?)"),
                {row.fregno, row.fdegree, row.fcollcode, row.fname, row.fnamekan, row.factive,
                 row.fcertno.isEmpty() ? QVariant() : QVariant(row.fcertno), row.fconvocode, row.fclasscode,
                 row.funivcode, row.fyear, row.fexamtype, row.fdate.isValid() ? QVariant(row.fdate) : QVariant(QMetaType::fromType<QDate>())});
}

bool CandidateRows::addMany(const CandidateRow &pattern, const QString &prefix, int count)
{
    // Register numbers are the prefix plus i padded to four digits: prefix "S" with count 3 gives
    // S0001, S0002 and S0003. The loop stops at the first failing insert, and rows already added
    // stay in the table. A count of zero or less adds nothing and returns true.
    for (int i = 1; i <= count; ++i) {
        CandidateRow row = pattern;
        row.fregno = prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        if (!add(row))
            return false;
    }
    return true;
}

// column is pasted unquoted into the SQL text, so it must be a column name or expression. Only the
// first matching row is read. A failed query or a missing row yields the text "<no row>", which
// value returns as is and date passes to Sql::toDate.
QVariant CandidateRows::raw(const QString &fregno, const QString &fdegree, const QString &column) const
{
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select ") + column + QStringLiteral(" from convo where fregno = ? and fdegree = ?"),
                   {fregno, fdegree})
        || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0);
}

QString CandidateRows::value(const QString &fregno, const QString &fdegree, const QString &column) const
{
    return raw(fregno, fdegree, column).toString();
}

QDate CandidateRows::date(const QString &fregno, const QString &fdegree, const QString &column) const
{
    return Sql::toDate(raw(fregno, fdegree, column));
}
