#include "AwardStore.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace {

// Makes two operators' write-backs of award certificates wait for each other.
constexpr qint64 awardNumberLockKey = 0x4451'5841'5744; // "DQXAWD"

QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

} // namespace

AwardStore::AwardStore(QSqlDatabase db, QString convoCode) : m_db(std::move(db)), m_convo(std::move(convoCode))
{
}

QString AwardStore::certificateType(AwardKind kind)
{
    switch (kind) {
    case AwardKind::Rank:
        return QStringLiteral("RC");
    case AwardKind::Gold:
        return QStringLiteral("GC");
    case AwardKind::Cash:
        return QStringLiteral("CC");
    }
    return {};
}

std::optional<QList<AwardRegistration>> AwardStore::registrations(AwardKind kind, const Range &range)
{
    // The registration meets its own candidate row: same register number, convocation and degree.
    QString sql = QStringLiteral(
        "select convo.fregno, convo.fname, convo.fcollcode, degree.fdescpn, convo.fyear, convo.fclasscode,"
        " degree.fspecial, convo.funivcode, convo.fexamdate, masconvo.fdate, masconvo.fconvocode,"
        " masconvo.fconvoname, rankreg.frank, rankreg.fdonername, rankreg.fsubject, rankreg.famount,"
        " rankreg.fdegree"
        " from rankreg, convo, degree, masconvo"
        " where convo.fregno = rankreg.fregno and convo.fconvocode = rankreg.fconvocode"
        " and convo.fdegree = rankreg.fdegree and degree.fdegree = convo.fdegree"
        " and masconvo.fconvocode = convo.fconvocode"
        " and rankreg.fcerttype = ? and coalesce(trim(rankreg.fcertno),'') = '' and rankreg.fconvocode = ?"
        " and convo.fregno between ? and ?");
    QVariantList values{certificateType(kind), m_convo, range.fromRegNo, range.toRegNo};
    if (!range.allDegrees) {
        sql += QStringLiteral(" and convo.fdegree = ?");
        values << range.degree;
    }
    sql += kind == AwardKind::Rank ? QStringLiteral(" order by convo.fdegree, coalesce(rankreg.fslno,0), convo.fregno")
                                   : QStringLiteral(" order by convo.fdegree, convo.fcollcode, convo.fregno");

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, sql, values)) {
        m_error = query.lastError();
        return std::nullopt;
    }
    QList<AwardRegistration> rows;
    while (query.next()) {
        AwardRegistration r;
        r.fregno = text(query, 0);
        r.fname = text(query, 1);
        r.fcollcode = text(query, 2);
        r.fdescpn = text(query, 3);
        r.fyear = text(query, 4);
        r.fclasscode = text(query, 5);
        r.fspecial = text(query, 6);
        r.funivcode = text(query, 7);
        r.fexamdate = text(query, 8);
        r.examDateNull = query.isNull(8);
        r.convoFdate = text(query, 9);
        r.fconvocode = text(query, 10);
        r.fconvoname = text(query, 11);
        r.frank = text(query, 12);
        r.fdonername = text(query, 13);
        r.fsubject = text(query, 14);
        r.subjectNull = query.isNull(14);
        r.famount = text(query, 15);
        r.amountNull = query.isNull(15);
        r.fdegree = text(query, 16);
        rows << r;
    }
    return rows;
}

AwardStore::WriteBack AwardStore::writeBack(const Printed &printed)
{
    WriteBack result;
    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        m_error = transaction.error();
        return result;
    }
    if (!SqlDialect::of(m_db).lockUntilEnd(m_db, awardNumberLockKey, &m_error))
        return result;
    const AwardRegistration &r = printed.registration;
    QSqlError error;
    const std::optional<QVariant> holder =
        Sql::scalar(m_db,
                    QStringLiteral("select fregno from rankreg where trim(fcertno) = ? and fconvocode = ?"
                                   " order by fregno"),
                    {printed.certNo, m_convo}, &error);
    if (holder) {
        result.changed = 0;
        result.holder = holder->toString();
        return result;
    }
    if (error.isValid()) {
        m_error = error;
        return result;
    }

    QString sql = QStringLiteral("update rankreg set fcertno = ?, fdate = ?, fprintdate = ?, fprinttime = ?,"
                                 " fprintedby = ? where fregno = ? and fcerttype = ? and fconvocode = ?"
                                 " and fdegree = ? and coalesce(trim(fcertno),'') = ''");
    QVariantList values{
        printed.certNo, printed.certificateDate,       printed.printDate, printed.printTime, printed.printedBy,
        r.fregno,       certificateType(printed.kind), m_convo,           r.fdegree};
    if (printed.kind == AwardKind::Rank) {
        sql += QStringLiteral(" and frank = ?");
        values << r.frank;
    } else if (r.subjectNull) {
        sql += QStringLiteral(" and fsubject is null");
    } else {
        sql += QStringLiteral(" and fsubject = ?");
        values << r.fsubject;
    }
    result.changed = Sql::executeCount(m_db, sql, values, &m_error);
    if (result.changed == 1 && !transaction.commit()) {
        m_error = transaction.error();
        result.changed = -1;
    }
    return result;
}
