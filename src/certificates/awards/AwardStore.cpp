/*
 * Reads and numbers the award registrations in RANKREG for the one convocation code the store
 * holds. registrations joins each unnumbered registration of a kind to its candidate, degree and
 * convocation rows for a range of register numbers. writeBack numbers one of them inside a writing
 * transaction under a lock held to its end: it first refuses a number already held, then updates
 * only a row still unnumbered whose key columns match what was read. holderOf serves both
 * writeBack and numberClashes, which checks a run of serials ahead of printing. A failure keeps
 * its error in m_error.
 */
#include "AwardStore.h"

#include "certificates/printing/CertificateSelection.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace {

// Makes two operators' write-backs of award certificates wait for each other.
constexpr qint64 awardNumberLockKey = 0x4451'5841'5744; // "DQXAWD"

// A null column becomes an empty string, so null and empty cannot be told apart afterwards; that
// is why the null flags are read separately.
QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

// The invalid QVariant makes match write "is null" instead of "= ?".
QVariant nullable(const QString &value, bool isNull)
{
    return isNull ? QVariant() : QVariant(value);
}

// " and column = ?" with its value, or " and column is null".
void match(QString &sql, QVariantList &values, const QString &column, const QVariant &value)
{
    // "column = ?" with a null value matches no row in SQL, so a null needs its own "is null"
    // test.
    if (value.isNull()) {
        sql += QStringLiteral(" and ") + column + QStringLiteral(" is null");
        return;
    }
    sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
    values << value;
}

} // namespace

AwardStore::AwardStore(QSqlDatabase db, QString convoCode) : m_db(std::move(db)), m_convo(std::move(convoCode))
{
}

// These codes are the values of rankreg.fcerttype for the three kinds.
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

// Unnumbered means fcertno is null or blank after trimming. The register range is inclusive
// through between. Rank rows are ordered by degree, then fslno with null taken as 0, then register
// number; the others by degree, college and register number. A failed query gives nothing and
// leaves its error in m_error.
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
        // The exam date, subject, amount and donor flags keep the nulls that text() turns into
        // empty strings.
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
        r.donorNull = query.isNull(13);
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
    // The lock is taken after the transaction starts and is held until it ends, so two write-backs
    // do the holder check and the update one at a time.
    if (!SqlDialect::of(m_db).lockUntilEnd(m_db, awardNumberLockKey, &m_error))
        return result;
    const AwardRegistration &r = printed.registration;
    const std::optional<QString> holder = holderOf(printed.certNo);
    if (!holder)
        return result;
    // A number already held stops the write with no update: changed is 0 and the holder's register
    // number is returned.
    if (!holder->isEmpty()) {
        result.changed = 0;
        result.holder = *holder;
        return result;
    }

    QString sql = QStringLiteral("update rankreg set fcertno = ?, fdate = ?, fprintdate = ?, fprinttime = ?,"
                                 " fprintedby = ? where fregno = ? and fcerttype = ? and fconvocode = ?"
                                 " and fdegree = ? and coalesce(trim(fcertno),'') = ''");
    QVariantList values{
        printed.certNo, printed.certificateDate,       printed.printDate, printed.printTime, printed.printedBy,
        r.fregno,       certificateType(printed.kind), m_convo,           r.fdegree};
    // Register number and degree are already in the where clause from r, so the loop matches the
    // key from index 2 on: for a cash row, fsubject, fdonername and famount against key[2], key[3]
    // and key[4].
    const QVariantList key = writeBackKey(printed.kind, r);
    const QStringList columns =
        printed.kind == AwardKind::Rank
            ? QStringList{QStringLiteral("frank")}
            : QStringList{QStringLiteral("fsubject"), QStringLiteral("fdonername"), QStringLiteral("famount")};
    for (qsizetype i = 0; i < columns.size(); ++i)
        match(sql, values, columns.at(i), key.at(i + 2));
    result.changed = Sql::executeCount(m_db, sql, values, &m_error);
    // Only exactly one changed row is committed; a failed commit turns the count into -1, and any
    // other count leaves the transaction uncommitted.
    if (result.changed == 1 && !transaction.commit()) {
        m_error = transaction.error();
        result.changed = -1;
    }
    return result;
}

bool AwardStore::canWriteBackNow()
{
    return Transaction::canWriteNow(m_db, {QStringLiteral("rankreg")}, &m_error);
}

QVariantList AwardStore::writeBackKey(AwardKind kind, const AwardRegistration &r)
{
    // Register number and degree first; the columns of the match after them, in order.
    if (kind == AwardKind::Rank)
        return {r.fregno, r.fdegree, r.frank};
    return {r.fregno, r.fdegree, nullable(r.fsubject, r.subjectNull), nullable(r.fdonername, r.donorNull),
            nullable(r.famount, r.amountNull)};
}

// Gives the lowest register number holding the number in this convocation, comparing the trimmed
// fcertno; an empty string when none holds it, and nothing, with m_error set, when the query
// fails.
std::optional<QString> AwardStore::holderOf(const QString &certNo)
{
    QSqlError error;
    const std::optional<QVariant> holder =
        Sql::scalar(m_db,
                    QStringLiteral("select fregno from rankreg where trim(fcertno) = ? and fconvocode = ?"
                                   " order by fregno"),
                    {certNo, m_convo}, &error);
    if (holder)
        return holder->toString();
    if (error.isValid()) {
        m_error = error;
        return std::nullopt;
    }
    return QString();
}

// Checks count serials from firstSerial on (41 with a count of 3 checks 41, 42 and 43), listing
// each holder as "regno - certNo". A count of zero or less gives an empty list, and the first
// failed look-up gives nothing.
std::optional<QStringList> AwardStore::numberClashes(const QString &prefix, qint64 firstSerial, int count)
{
    QStringList lines;
    for (int offset = 0; offset < count; ++offset) {
        const QString certNo = CertNo(prefix, firstSerial + offset);
        const std::optional<QString> holder = holderOf(certNo);
        if (!holder)
            return std::nullopt;
        if (!holder->isEmpty())
            lines << *holder + QStringLiteral(" - ") + certNo;
    }
    return lines;
}
