/*
 * Holds the queries and writes the certificate runs share for one convocation: the candidates of a
 * range with their master rows joined outer, counts, and lookups of degree, college, register
 * number and convocation dates. Each range query takes its WHERE from rangeWhere and adds the
 * numbered or unnumbered condition; withMasters and masterColumns are reused by other stores, and
 * masterRows turns those nine columns into a MasterRows whose refusal names the first missing
 * master. Certificate numbers are checked by numberHolder against live rows and the cancelled log;
 * writeBack repeats that check under the certificate-number lock and commits only when exactly one
 * row changed. Failures are kept in m_error.
 */
#include "CertPrintStore.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Null, empty or all-blank fcertno counts as unnumbered; numberedCondition is its exact opposite.
const QString unnumbered = QStringLiteral("coalesce(trim(convo.fcertno),'') = ''");
const QString numberedCondition = QStringLiteral("coalesce(trim(convo.fcertno),'') <> ''");

QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

} // namespace

CertPrintStore::CertPrintStore(QSqlDatabase db, QString convoCode)
    : m_db(std::move(db))
    , m_convo(std::move(convoCode))
{
}

// Appends its six values in placeholder order, so a caller must add any later placeholders after
// these; both the college and register bounds include their ends.
QString CertPrintStore::rangeWhere(const CertificateSelection &selection, QVariantList &values) const
{
    values << selection.degree << selection.fromCollege << selection.toCollege << selection.fromRegNo
           << selection.toRegNo << m_convo;
    return QStringLiteral("convo.fdegree = ? and convo.fcollcode between ? and ? and convo.fregno between ? and ?"
                          " and convo.factive = 'T' and convo.fconvocode = ?");
}

// Numbered::No and Numbered::Yes add their condition; any other value counts the whole range.
std::optional<int> CertPrintStore::countInRange(const CertificateSelection &selection, Numbered numbered)
{
    QVariantList values;
    // Counts convo alone, without the master joins.
    QString sql = QStringLiteral("select count(*) from convo where ") + rangeWhere(selection, values);
    if (numbered == Numbered::No)
        sql += QStringLiteral(" and ") + unnumbered;
    else if (numbered == Numbered::Yes)
        sql += QStringLiteral(" and ") + numberedCondition;
    const std::optional<QVariant> count = Sql::scalar(m_db, sql, values, &m_error);
    if (!count)
        return std::nullopt;
    return count->toInt();
}

QString CertPrintStore::numberHolderStatement()
{
    // In the terms of the unique index CONVO_CERTNO (its keys and its WHERE as written there) and
    // of CERTCAN_CERTNO, so that both databases look the number up instead of reading every row.
    // The convocation is compared as that index compares it, in both halves: a number it holds
    // for the convocation cannot be written again. (A plain "fconvocode = ?" beside it would keep
    // SQLite from the index: it puts the value in place of the column.) The number asked for is
    // trimmed as the stored ones are, so a typed blank does not hide a holder. The cancelled
    // half's convocation is worked out once ("select upper(trim(?))"): worked out per row, it
    // would make PostgreSQL plan the statement again for every number.
    return QStringLiteral("select fregno, fcertno, 0 as cancelled from convo"
                          " where upper(trim(fconvocode)) = upper(trim(?)) and trim(fcertno) = trim(?)"
                          " and coalesce(trim(fcertno), '') <> ''"
                          " union all select fregno, fcertno, 1 as cancelled from certcan"
                          " where trim(fcertno) = trim(?) and exists (select 1 from convo"
                          " where convo.fregno = certcan.fregno"
                          " and upper(trim(convo.fconvocode)) = (select upper(trim(?))))"
                          " order by 3, 1");
}

std::optional<QString> CertPrintStore::numberHolder(const QString &certNo)
{
    // Prepared once for the store: a run asks for each of its numbers three times.
    if (!m_holderQuery) {
        m_holderQuery.emplace(m_db);
        m_holderQuery->setForwardOnly(true);
        if (!m_holderQuery->prepare(numberHolderStatement())) {
            m_error = Sql::failure(*m_holderQuery);
            // A failed prepare drops the query so the next call prepares it again.
            m_holderQuery.reset();
            return std::nullopt;
        }
    }
    QSqlQuery &query = *m_holderQuery;
    // A number logged as cancelled for a candidate of the convocation was printed once: it is
    // as used as one a row holds.
    const QStringList values{m_convo, certNo, certNo, m_convo};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        m_error = Sql::failure(query);
        // After a failed run the query is dropped and prepared afresh on the next call.
        m_holderQuery.reset();
        return std::nullopt;
    }
    QString holder;
    // Only the first row is read: ordered by the cancelled flag, then register number, a live
    // holder comes before a cancelled one. A cancelled hit reads "fregno - fcertno (cancelled)";
    // an empty string means the number is free.
    if (query.next())
        holder = text(query, 0) + QStringLiteral(" - ") + text(query, 1) +
                 (query.value(2).toInt() == 1 ? QStringLiteral(" (cancelled)") : QString());
    // A statement left on a row would keep SQLite's read lock until the next number.
    query.finish();
    return holder;
}

// Checks count consecutive serials from firstSerial with the prefix: count 3 from serial 100 asks
// for 100, 101 and 102 and lists each held one. Any failed lookup fails the whole check, and a
// count of zero or less gives an empty list.
std::optional<QStringList> CertPrintStore::numberClashes(const QString &prefix, qint64 firstSerial, int count)
{
    QStringList lines;
    for (int offset = 0; offset < count; ++offset) {
        const std::optional<QString> holder = numberHolder(CertNo(prefix, firstSerial + offset));
        if (!holder)
            return std::nullopt;
        if (!holder->isEmpty())
            lines << *holder;
    }
    return lines;
}

// The class is checked first with its own message, then college, degree and convocation in that
// order, so only the first missing master is named.
std::optional<QString> MasterRows::refusal() const
{
    if (!classRow)
        return checkClassDescription(fclasscode);
    const auto missing = [this](const char *what, const QString &code, const char *master) {
        return QStringLiteral("Reg. No. %1: %2 %3 is not in the %4 master. The run is stopped.")
            .arg(fregno, QLatin1String(what), code, QLatin1String(master));
    };
    if (!collegeRow)
        return missing("college", fcollcode, "College");
    if (!degreeRow)
        return missing("degree", fdegree, "Degree");
    if (!convocationRow)
        return missing("convocation", fconvocode, "Convocation");
    return std::nullopt;
}

QString MasterRows::checkClassDescription(const QString &classCode)
{
    return QStringLiteral("Please check class description for ") + classCode;
}

// Left joins keep a convo row whose codes match no master row; masterRows reads those gaps.
QString CertPrintStore::withMasters()
{
    return QStringLiteral("convo left join college on convo.fcollcode = college.fcollcode"
                          " left join degree on convo.fdegree = degree.fdegree"
                          " left join class on convo.fclasscode = class.fclasscode"
                          " left join masconvo on convo.fconvocode = masconvo.fconvocode");
}

// The register number, then four pairs of convo's own code and the master's code; masterRows
// relies on this exact order.
QString CertPrintStore::masterColumns()
{
    return QStringLiteral("convo.fregno, convo.fclasscode, class.fclasscode, convo.fcollcode, college.fcollcode,"
                          " convo.fdegree, degree.fdegree, convo.fconvocode, masconvo.fconvocode");
}

MasterRows CertPrintStore::masterRows(const QSqlQuery &query, int firstColumn)
{
    // A master's own code reads back null only where the outer join found no row.
    const auto code = [&](int offset) { return text(query, firstColumn + offset); };
    // Tests null before any text conversion, because an empty string would not tell a missing row
    // from a blank code.
    const auto found = [&](int offset) { return !query.value(firstColumn + offset).isNull(); };
    MasterRows rows;
    rows.fregno = code(0);
    rows.fclasscode = code(1);
    rows.classRow = found(2);
    rows.fcollcode = code(3);
    rows.collegeRow = found(4);
    rows.fdegree = code(5);
    rows.degreeRow = found(6);
    rows.fconvocode = code(7);
    rows.convocationRow = found(8);
    return rows;
}

std::optional<QList<CertPrintStore::Candidate>> CertPrintStore::candidates(const CertificateSelection &selection,
                                                                           Numbered numbered)
{
    QVariantList values;
    // Columns 0 to 24 are the data read below, and the master columns start at 25; sorted by
    // college, then register number.
    const QString sql =
        QStringLiteral("select convo.fregno, convo.fname, convo.fnamekan, convo.fcollcode, college.fcollname,"
                       " degree.fdescpn, degree.fdescpnkan, convo.fyear, convo.fclasscode, convo.funivcode,"
                       " class.fclassdesc, class.fclassdesckan, degree.fspecial, degree.fspecialkan,"
                       " convo.fexamdate, convo.fexamdatekan, masconvo.fdate, masconvo.fdatekan,"
                       " convo.fconvocode, masconvo.fconvoname, masconvo.fconvonamekan, convo.fdegree,"
                       " convo.fexamtype, convo.fcertno, convo.fdate as fprinteddate, ")
        + masterColumns() + QStringLiteral(" from ") + withMasters() + QStringLiteral(" where ")
        + rangeWhere(selection, values)
        + (numbered == Numbered::Yes      ? QStringLiteral(" and ") + numberedCondition
               : numbered == Numbered::No ? QStringLiteral(" and ") + unnumbered
                                          : QString())
        + QStringLiteral(" order by convo.fcollcode, convo.fregno");
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!Sql::exec(query, sql, values)) {
        m_error = query.lastError();
        return std::nullopt;
    }
    QList<Candidate> rows;
    while (query.next()) {
        Candidate row;
        CertificateCandidate &c = row.candidate;
        c.fregno = text(query, 0);
        c.fname = text(query, 1);
        c.fnamekan = text(query, 2);
        c.fcollcode = text(query, 3);
        c.fcollname = text(query, 4);
        c.fdescpn = text(query, 5);
        c.fdescpnkan = text(query, 6);
        c.fyear = text(query, 7);
        c.fclasscode = text(query, 8);
        c.funivcode = text(query, 9);
        c.fclassdesc = text(query, 10);
        c.fclassdesckan = text(query, 11);
        c.fspecial = text(query, 12);
        c.fspecialkan = text(query, 13);
        c.fexamdate = text(query, 14);
        c.fexamdatekan = text(query, 15);
        c.convoFdate = text(query, 16);
        c.convoFdatekan = text(query, 17);
        c.fconvocode = text(query, 18);
        c.fconvoname = text(query, 19);
        c.fconvonamekan = text(query, 20);
        c.fdegree = text(query, 21);
        c.fexamtype = text(query, 22);
        c.fcertno = text(query, 23);
        // The print date is converted through Sql::toDate; every other column is read as text.
        c.fprinteddate = Sql::toDate(query.value(24));
        row.masters = masterRows(query, 25);
        rows << row;
    }
    return rows;
}

CertPrintStore::WriteBack CertPrintStore::writeBack(const Printed &printed)
{
    WriteBack result;
    // Every writer of certificate numbers waits here until the one before has committed, so the
    // check below sees its number.
    Transaction transaction(m_db, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        m_error = transaction.error();
        return result;
    }
    if (!SqlDialect::of(m_db).lockUntilEnd(m_db, certificateNumberLockKey, &m_error))
        return result;
    const std::optional<QString> holder = numberHolder(printed.certNo);
    if (!holder)
        return result;
    // A held number returns changed 0 with the holder and commits nothing.
    if (!holder->isEmpty()) {
        result.changed = 0;
        result.holder = *holder;
        return result;
    }
    // Values follow the placeholders: number and certificate date, then the three print details
    // only when printDetails is set, then the row's keys.
    QVariantList values{printed.certNo, printed.certificateDate};
    if (printed.printDetails)
        values << printed.printDate << printed.printTime << printed.printedBy;
    values << printed.fregno << printed.fdegree << m_convo;
    result.changed = Sql::executeCount(
        m_db,
        QStringLiteral("update convo set fcertno = ?, fdate = ?")
            + (printed.printDetails ? QStringLiteral(", fprintdate = ?, fprinttime = ?, fprintedby = ?") : QString())
            + QStringLiteral(" where fregno = ? and fdegree = ? and fconvocode = ? and coalesce(trim(fcertno),'') = ''"),
        values, &m_error);
    // Only a change of exactly one row is committed; any other count is returned uncommitted, and
    // a failed commit turns changed into -1.
    if (result.changed == 1 && !transaction.commit()) {
        m_error = transaction.error();
        result.changed = -1;
    }
    return result;
}

bool CertPrintStore::canWriteBackNow()
{
    // Asks only about convo, the table writeBack changes.
    return Transaction::canWriteNow(m_db, {QStringLiteral("convo")}, &m_error);
}

QString CertPrintStore::degreeInKannada()
{
    // Trimmed; a failed read gives an empty string with m_error set.
    const std::optional<QVariant> value = Sql::scalar(m_db, QStringLiteral("select fdegkan from control"), {}, &m_error);
    return value ? value->toString().trimmed() : QString();
}

std::optional<QString> CertPrintStore::degreeDescription(const QString &degree, bool numbered)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The degree's description only when some active candidate of the convocation, numbered or not
    // as asked, holds it; otherwise nothing, with m_error taken from the query even when it merely
    // found no row.
    const QString sql = QStringLiteral("select fdescpn from degree where fdegree = ? and fdegree in"
                                       " (select fdegree from convo where ")
        + (numbered ? numberedCondition : unnumbered)
        + QStringLiteral(" and factive = 'T' and convo.fconvocode = ?)");
    if (!Sql::exec(query, sql, {degree.trimmed(), m_convo}) || !query.next()) {
        m_error = query.lastError();
        return std::nullopt;
    }
    return text(query, 0);
}

std::optional<QString> CertPrintStore::collegeName(const QString &college, const QString &degree, bool numbered)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Same pattern as degreeDescription, further limited to candidates of the given degree.
    const QString sql = QStringLiteral("select fcollname from college where fcollcode = ? and fcollcode in"
                                       " (select fcollcode from convo where ")
        + (numbered ? numberedCondition : unnumbered)
        + QStringLiteral(" and factive = 'T' and fdegree = ? and convo.fconvocode = ?)");
    if (!Sql::exec(query, sql, {college.trimmed(), degree, m_convo}) || !query.next()) {
        m_error = query.lastError();
        return std::nullopt;
    }
    return text(query, 0);
}

std::optional<CertPrintStore::RegNoRow> CertPrintStore::candidateByRegNo(const QString &regNo)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Only the signed-in convocation: a register number of another convocation is no candidate here.
    if (!Sql::exec(query,
                   QStringLiteral("select convo.fregno, convo.fcollcode, college.fcollname, college.ftown,"
                                  " convo.factive, convo.fcertno from convo"
                                  " left join college on convo.fcollcode = college.fcollcode where convo.fregno = ?"
                                  " and convo.fconvocode = ? order by convo.fdegree"),
                   {regNo, m_convo})
        || !query.next()) {
        m_error = query.lastError();
        return std::nullopt;
    }
    return RegNoRow{text(query, 0), text(query, 1), text(query, 2), text(query, 3), text(query, 4), text(query, 5)};
}

std::optional<QStringList> CertPrintStore::convocationDates()
{
    // Every date row of the convocation as trimmed text; an empty list when the convocation has no
    // master row.
    const std::optional<QVariantList> dates =
        Sql::firstColumn(m_db, QStringLiteral("select fdate from masconvo where fconvocode = ?"), {m_convo}, &m_error);
    if (!dates)
        return std::nullopt;
    QStringList texts;
    for (const QVariant &date : *dates)
        texts << date.toString().trimmed();
    return texts;
}
