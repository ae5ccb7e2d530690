/*
 * Reads and writes the certificate cancellation log for one degree and college, always limited to
 * candidates of the store's convocation, since a log row has no convocation of its own. The read
 * methods count or list log rows, look up one candidate, and give the condition for the
 * register-number help. save runs all of a grid's changes inside one writeGridEntry call. Added
 * rows go through CertificateRelease, which is locked first and then logs the cancellation and
 * clears the candidate's number. Loaded rows only get their reason rewritten. Degree, college and
 * register codes are normalised before binding.
 */
#include "CertCanStore.h"

#include "core/forms/GridEntryWrite.h"
#include "platform/db/Sql.h"

namespace {
// Trims and upper-cases codes so that, for example, " bsc " matches "BSC"; certificate numbers and
// reasons are never passed through it.
QString code(const QString &text)
{
    return text.trimmed().toUpper();
}

// Log rows whose candidate is in the convocation (the log has no convocation of its own).
const QString kInConvocation = QStringLiteral(
    "exists (select 1 from convo where convo.fregno = certcan.fregno and convo.fdegree = certcan.fdegree "
    "and convo.fconvocode = ?)");
} // namespace

// The convocation code is normalised once here; every query binds it for the ? in kInConvocation.
CertCanStore::CertCanStore(QSqlDatabase db, QString convoCode, QString userName)
    : m_db(std::move(db)), m_convoCode(code(convoCode)), m_userName(std::move(userName))
{
}

// The bindings follow the order of the ? marks: degree, college, then the convocation used inside
// kInConvocation.
bool CertCanStore::hasCancellations(const QString &degree, const QString &college, QSqlError &error) const
{
    return anyRow(
        m_db, QStringLiteral("select count(*) from certcan where fdegree = ? and fcollcode = ? and ") + kInConvocation,
        {code(degree), code(college), m_convoCode}, error);
}

std::optional<GridEntryGroup> CertCanStore::list(const QString &degree, const QString &college, QSqlError &error) const
{
    // The name comes from a correlated subquery using max, so each log row yields one name even if
    // several candidate rows match, and a null name when none match.
    const QString sql =
        QStringLiteral("select certcan.fregno, (select max(convo.fname) from convo where convo.fregno = certcan.fregno "
                       "and convo.fdegree = certcan.fdegree and convo.fconvocode = ?), certcan.fcertno, "
                       "certcan.fremarks, degree.fdescpn, college.fcollname, certcan.fdegree, certcan.fcollcode "
                       "from certcan join degree on degree.fdegree = certcan.fdegree "
                       "join college on college.fcollcode = certcan.fcollcode "
                       "where certcan.fdegree = ? and certcan.fcollcode = ? and ") +
        kInConvocation + QStringLiteral(" order by certcan.fregno, certcan.fdate");
    // The convocation is bound twice: first for the name subquery, then for kInConvocation after
    // degree and college. The columns 6, 4, 7 and 5 are the degree code, degree description,
    // college code and college name.
    return listGridEntryGroup(
        m_db, sql, {m_convoCode, code(degree), code(college), m_convoCode}, {6, 4, 7, 5},
        [](const QSqlQuery &query) {
            return QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                               query.value(3).toString()};
        },
        error);
}

RegNoLookup CertCanStore::lookUp(const QString &degree, const QString &college, const QString &regNo) const
{
    RegNoLookup result;
    QSqlQuery query(m_db);
    // The lookup reads only the first matching row. An empty result leaves found false; a failed
    // query reports the error instead.
    if (!Sql::exec(query,
                   QStringLiteral("select fname, fcertno from convo where fregno = ? and fdegree = ? and fcollcode = ? "
                                  "and fconvocode = ?"),
                   {code(regNo), code(degree), code(college), m_convoCode})) {
        result.ok = false;
        result.error = query.lastError();
        return result;
    }
    if (query.next()) {
        result.found = true;
        result.cells << query.value(0).toString() << query.value(1).toString();
    }
    return result;
}

HelpCondition CertCanStore::regNoHelp(const QString &degree, const QString &college) const
{
    // coalesce turns a null number into '', so the help lists only candidates whose certificate
    // number is neither null nor empty.
    return {QStringLiteral("convo"),
            QStringLiteral("fregno, fname"),
            QStringLiteral("fdegree = ? and fcollcode = ? and fconvocode = ? and coalesce(fcertno,'') <> ''"),
            {code(degree), code(college), m_convoCode}};
}

GridEntryOutcome CertCanStore::save(const QString &degree, const QString &college, const QList<Row> &rows,
                                    const QDateTime &now) const
{
    // The lock is taken before any row is touched. Returning false from the callback hands
    // outcome.error back through writeGridEntry.
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        const CertificateRelease release(m_db, m_userName, now);
        if (!release.lock(outcome.error))
            return false;
        for (const Row &row : rows) {
            // An added row is released under the store's convocation. A number that has since
            // changed goes into notChanged and the loop continues, rather than failing.
            if (row.added) {
                const ReleaseKey key{row.regNo, degree, m_convoCode, row.certNo};
                if (!release.releaseInto(key, row.reason, outcome))
                    return false;
                continue;
            }
            // A loaded row only gets its reason updated. A count of 0 adds nothing, and a negative
            // count ends the save with the error.
            const int n = Sql::executeCount(
                m_db,
                QStringLiteral("update certcan set fremarks = ? where fregno = ? and fcertno = ? "
                               "and fdegree = ? and fcollcode = ?"),
                {row.reason, code(row.regNo), row.certNo, code(degree), code(college)}, &outcome.error);
            if (n < 0)
                return false;
            outcome.changed += n;
        }
        return true;
    });
}
