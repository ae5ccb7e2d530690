/*
 * Builds the queries behind fee verification for one degree and college: help lists, the group
 * check and listing, register-number lookups, the fee write and deactivation. All of these except
 * deactivate filter through kOpen, so a candidate drops out of the window once certified or
 * activated. kOpen's convocation placeholder comes last, so each value list ends with m_convoCode.
 */
#include "FeeVerificationStore.h"

#include "core/forms/GridEntryWrite.h"
#include "platform/db/Sql.h"
#include "verification/data/Uncertified.h"

namespace {
// Uncertified, not activated, in the convocation; takes the convocation as its one value.
const QString kOpen = kUncertified + QStringLiteral(" and coalesce(factive,'') <> 'T' and fconvocode = ?");

QString code(const QString &text)
{
    // Trims and upper-cases a typed code, so " cs1" binds "CS1".
    return text.trimmed().toUpper();
}
} // namespace

FeeVerificationStore::FeeVerificationStore(QSqlDatabase db, QString convoCode)
    : m_db(std::move(db)), m_convoCode(code(convoCode))
{
}

HelpCondition FeeVerificationStore::degreeHelp() const
{
    // coalesce makes a null factive count as not activated, so degrees with such candidates are
    // still offered.
    return {QStringLiteral("degree"),
            QStringLiteral("fdegree, fdescpn"),
            QStringLiteral("fdegree in (select fdegree from convo where ") + kOpen + QLatin1Char(')'),
            {m_convoCode}};
}

HelpCondition FeeVerificationStore::collegeHelp(const QString &degree) const
{
    return {QStringLiteral("college"),
            QStringLiteral("fcollcode, fcollname"),
            QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and ") + kOpen +
                QLatin1Char(')'),
            {code(degree), m_convoCode}};
}

HelpCondition FeeVerificationStore::regNoHelp(const QString &degree, const QString &college) const
{
    // Matches one college exactly, not a range.
    return {QStringLiteral("convo"),
            QStringLiteral("fregno, fname"),
            QStringLiteral("fdegree = ? and fcollcode = ? and ") + kOpen,
            {code(degree), code(college), m_convoCode}};
}

bool FeeVerificationStore::groupExists(const QString &degree, const QString &college, QSqlError &error) const
{
    return anyRow(m_db, QStringLiteral("select count(*) from convo where fdegree = ? and fcollcode = ? and ") + kOpen,
                  {code(degree), code(college), m_convoCode}, error);
}

std::optional<GridEntryGroup> FeeVerificationStore::list(const QString &degree, const QString &college,
                                                         QSqlError &error) const
{
    const QString sql =
        QStringLiteral(
            "select convo.fregno, convo.fname, convo.ffeepaid, degree.fdescpn, college.fcollname, convo.fdegree, "
            "college.fcollcode from convo join degree on convo.fdegree = degree.fdegree "
            "join college on convo.fcollcode = college.fcollcode "
            "where convo.fdegree = ? and convo.fcollcode = ? and ") +
        kOpen + QStringLiteral(" order by convo.fregno");
    // {5, 3, 6, 4} are the select's positions of fdegree, fdescpn, fcollcode and fcollname. The
    // grid row keeps the register number, the name, and "1" for ffeepaid 'T' or "0" for anything
    // else.
    return listGridEntryGroup(
        m_db, sql, {code(degree), code(college), m_convoCode}, {5, 3, 6, 4},
        [](const QSqlQuery &query) {
            const bool paid = query.value(2).toString() == QLatin1String("T");
            return QStringList{query.value(0).toString(), query.value(1).toString(),
                               paid ? QStringLiteral("1") : QStringLiteral("0")};
        },
        error);
}

RegNoLookup FeeVerificationStore::lookUp(const QString &degree, const QString &college, const QString &regNo) const
{
    RegNoLookup result;
    QSqlQuery query(m_db);
    // Binds the college as well, so a number from another college comes back not found.
    if (!Sql::exec(query,
                   QStringLiteral("select fname from convo where fregno = ? and fdegree = ? and fcollcode = ? and ") +
                       kOpen,
                   {code(regNo), code(degree), code(college), m_convoCode})) {
        result.ok = false;
        result.error = query.lastError();
        return result;
    }
    if (query.next()) {
        result.found = true;
        result.cells << query.value(0).toString();
    }
    return result;
}

GridEntryOutcome FeeVerificationStore::save(const QString &degree, const QString &college, const QList<Fee> &fees) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        // Built once and run for each fee. The kOpen tail re-checks every row, so a candidate
        // certified or activated since the listing updates nothing.
        const QString sql = QStringLiteral("update convo set ffeepaid = ? where fregno = ? and fdegree = ? "
                                           "and fcollcode = ? and ") +
                            kOpen;
        for (const Fee &fee : fees) {
            const int n = Sql::executeCount(m_db, sql,
                                            {fee.paid ? QStringLiteral("T") : QStringLiteral("F"), code(fee.regNo),
                                             code(degree), code(college), m_convoCode},
                                            &outcome.error);
            // A negative count means the statement failed; the write stops here with outcome.error
            // set.
            if (n < 0)
                return false;
            // Zero rows means the candidate no longer matched. The number goes into notChanged and
            // the loop carries on instead of failing.
            if (n == 0)
                outcome.notChanged << fee.regNo;
            outcome.changed += n;
        }
        return true;
    });
}

GridEntryOutcome FeeVerificationStore::deactivate(const QString &degree, const QString &college) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        // Uses kUncertified rather than kOpen, so rows already activated are also set back to 'F'.
        // The convocation is bound separately because kUncertified has no placeholder of its own.
        outcome.changed = Sql::executeCount(m_db,
                                            QStringLiteral("update convo set factive = 'F' where fdegree = ? "
                                                           "and fcollcode = ? and fconvocode = ? and ") +
                                                kUncertified,
                                            {code(degree), code(college), m_convoCode}, &outcome.error);
        return outcome.changed >= 0;
    });
}
