/*
 * Runs the read-only queries of the depository export on the given connection. Each method runs
 * one statement through Sql::exec and walks the rows forward only. On failure it stores the
 * query's error in m_error and returns nullopt, so callers read lastError() right after a failed
 * call. m_error is written only on failure, so after a success it still holds any earlier error.
 * The results statement is assembled as text from ten per-table selects joined by union all, while
 * awards binds its five values as parameters.
 */
#include "DepositoryStore.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace {

QString text(const QSqlQuery &query, int column)
{
    // A null column gives an empty string.
    return query.value(column).toString();
}

// One results table's rows; the description is worked out in the same select.
QString resultsSelect(QChar letter, bool passedOnly)
{
    // Columns are read by position in results(), so their order must stay as written; fexamno
    // (position 1) is selected but not read. The college name becomes "name, town", or just "name"
    // when ftown is null, because ', ' || null is null. The description is the first matching
    // reason's text only for a passed, eligible result with a class other than '0' that has a
    // reason row. Any other pass gives 'Pass', and everything else gives 'Fail'.
    QString sql = QStringLiteral(
        "select distinct r.fdegree, r.fexamno, d.fexamdate, d.fexamname, s.fname, r.fregno, s.fdob, s.fmobile,"
        " s.femail, s.fnational, s.freligion, s.fsex, s.fgroup, r.fcollcode,"
        " c.fcollname || coalesce(', ' || c.ftown, '') as fcollname, d.fcredit,"
        // The marks as the database writes them: full precision, a decimal's scale kept.
        " cast(r.fpercent as text) as fpercent, cast(r.fcgpa as text) as fcgpa,"
        " case when r.fresult = 'P' and r.fclass <> '0' and r.feligible = 'T'"
        " and exists (select 1 from reason x where x.freasoncd = r.fclass)"
        " then (select x.fdescpn from reason x where x.freasoncd = r.fclass limit 1)"
        " when r.fresult = 'P' then 'Pass' else 'Fail' end as fclassdescpn"
        " from degree d, student s, result");
    // The letter completes the table name, so 'C' yields "from degree d, student s, resultC r,
    // college c".
    sql += letter;
    sql += QStringLiteral(
        " r, college c"
        " where r.fdegree = d.fdegree and r.fexamno = d.fexamno and r.fyear = d.fyear and r.fexamtype = d.fexamtype"
        " and r.fdegree = s.fdegree and r.fregno = s.fregno and r.fcollcode = c.fcollcode and r.factive = 'T'"
        " and coalesce(r.fresult, '') <> '' and coalesce(r.fresult, '') <> 'W'");
    if (passedOnly)
        sql += QStringLiteral(" and r.fresult = 'P' and r.feligible = 'T'");
    return sql;
}

} // namespace

DepositoryStore::DepositoryStore(QSqlDatabase db)
    : m_db(std::move(db))
{
}

std::optional<QList<DepositoryStore::Award>> DepositoryStore::awards(const Range &range, const QString &convoCode)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The bounds are trimmed and between is inclusive at both ends. The join with college only
    // keeps candidates that have a college row. Only candidates with a non-empty certificate
    // number are selected.
    const bool ok = Sql::exec(
        query,
        QStringLiteral("select convo.fregno, convo.fname, convo.fyear, convo.fexamtype, convo.fexamdate,"
                       " degree.fcoursecode, degree.feventid, degree.fcredit,"
                       " (select class.fclassdesc from class where class.fclasscode = convo.fclasscode limit 1),"
                       " convo.fdate"
                       " from convo, college, degree"
                       " where convo.fdegree = degree.fdegree and convo.fcollcode = college.fcollcode"
                       " and convo.factive = 'T' and coalesce(convo.fcertno, '') <> ''"
                       " and convo.fdegree between ? and ? and convo.fcollcode between ? and ?"
                       " and convo.fconvocode = ?"
                       " order by convo.fdegree, convo.fcollcode, convo.fregno"),
        {range.fromDegree.trimmed(), range.toDegree.trimmed(), range.fromCollege.trimmed(),
         range.toCollege.trimmed(), convoCode});
    if (!ok) {
        m_error = query.lastError();
        return std::nullopt;
    }
    QList<Award> rows;
    // The column positions follow the order of the Award fields; the tenth column is turned into a
    // QDate by Sql::toDate.
    while (query.next())
        rows << Award{text(query, 0), text(query, 1), text(query, 2), text(query, 3), text(query, 4),
                      text(query, 5), text(query, 6), text(query, 7), text(query, 8), Sql::toDate(query.value(9))};
    // A failure while fetching ends the loop like the last row would, so the error is checked here
    // to avoid returning a partial list.
    if (query.lastError().isValid()) {
        m_error = query.lastError();
        return std::nullopt;
    }
    return rows;
}

std::optional<QString> DepositoryStore::nadId()
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, QStringLiteral("select fnadid from control"))) {
        m_error = query.lastError();
        return std::nullopt;
    }
    // Only the first row is used. An empty CONTROL table is turned into a statement error with its
    // own number and texts, so callers report it like any database failure.
    if (!query.next()) {
        m_error = QSqlError(QStringLiteral("No current record."), QStringLiteral("Either BOF or EOF is True"),
                            QSqlError::StatementError, QStringLiteral("3021"));
        return std::nullopt;
    }
    return text(query, 0);
}

std::optional<QList<DepositoryStore::Degree>> DepositoryStore::degrees()
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // distinct is over all four columns, so one degree code appears twice if those columns differ.
    // fmaxtype is selected but not kept.
    if (!Sql::exec(query, QStringLiteral("select distinct fdegree, fdescpn, fmaxtype, fcredit from degree"
                                         " order by fdegree"))) {
        m_error = query.lastError();
        return std::nullopt;
    }
    QList<Degree> rows;
    while (query.next())
        rows << Degree{query.value(0), query.value(1), query.value(3)};
    return rows;
}

QString DepositoryStore::resultsSql(bool passedOnly)
{
    QStringList selects;
    // The letters 'A' to 'J' give ten selects, one per results table.
    for (char letter = 'A'; letter <= 'J'; ++letter)
        selects << resultsSelect(QLatin1Char(letter), passedOnly);
    // The outer select orders the whole union, not each table. The derived table needs an alias
    // such as "gathered". union all keeps a row that appears in two tables twice.
    return QStringLiteral("select * from (") + selects.join(QStringLiteral(" union all "))
        + QStringLiteral(") gathered order by fdegree, fexamno, fcollcode, fregno");
}

std::optional<QList<DepositoryStore::Result>> DepositoryStore::results(bool passedOnly)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, resultsSql(passedOnly))) {
        m_error = query.lastError();
        return std::nullopt;
    }
    QList<Result> rows;
    // Position 1 (fexamno) is skipped; positions 2 to 18 map in order to the fields below.
    while (query.next()) {
        Result r;
        r.fdegree = query.value(0);
        r.fexamdate = query.value(2);
        r.fexamname = query.value(3);
        r.fname = query.value(4);
        r.fregno = query.value(5);
        r.fdob = query.value(6);
        r.fmobile = query.value(7);
        r.femail = query.value(8);
        r.fnational = query.value(9);
        r.freligion = query.value(10);
        r.fsex = query.value(11);
        r.fgroup = query.value(12);
        r.fcollcode = query.value(13);
        r.fcollname = query.value(14);
        r.fcredit = query.value(15);
        r.fpercent = query.value(16);
        r.fcgpa = query.value(17);
        r.fclassdescpn = query.value(18);
        rows << r;
    }
    if (query.lastError().isValid()) {
        m_error = query.lastError();
        return std::nullopt;
    }
    return rows;
}
