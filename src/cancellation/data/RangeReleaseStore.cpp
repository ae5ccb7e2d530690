/*
 * Reads and releases the printed certificates of one degree and college in the convocation fixed
 * at construction. groupExists and list serve the window's load. release runs inside
 * writeGridEntry: it takes CertificateRelease's lock, then releases the ticked rows in turn and
 * returns false at the first row that fails.
 */
#include "RangeReleaseStore.h"

#include "core/forms/GridEntryWrite.h"
#include "platform/db/Sql.h"

namespace {
// Codes are compared trimmed and upper-cased, so " ba " matches "BA"; the convocation code is
// normalised once, in the constructor.
QString code(const QString &text)
{
    return text.trimmed().toUpper();
}
} // namespace

RangeReleaseStore::RangeReleaseStore(QSqlDatabase db, QString convoCode, QString userName)
    : m_db(std::move(db)), m_convoCode(code(convoCode)), m_userName(std::move(userName))
{
}

bool RangeReleaseStore::groupExists(const QString &degree, const QString &college, QSqlError &error) const
{
    // Counts every candidate row of the group, printed or not, so a group with no printed
    // certificate still counts as existing.
    return anyRow(m_db,
                  QStringLiteral("select count(*) from convo where fdegree = ? and fcollcode = ? and fconvocode = ?"),
                  {code(degree), code(college), m_convoCode}, error);
}

std::optional<GridEntryGroup> RangeReleaseStore::list(const QString &degree, const QString &college,
                                                      QSqlError &error) const
{
    const QString sql = QStringLiteral(
        "select convo.fregno, convo.fname, convo.fcertno, convo.fdate, degree.fdescpn, college.fcollname, "
        "convo.fdegree, convo.fcollcode from convo join degree on convo.fdegree = degree.fdegree "
        "join college on convo.fcollcode = college.fcollcode where convo.fdegree = ? and convo.fcollcode = ? "
        "and coalesce(convo.fcertno,'') <> '' and convo.fconvocode = ? order by convo.fdate, convo.fregno");
    // The indices 6, 4, 7 and 5 point at the query's degree code, degree description, college code
    // and college name columns.
    return listGridEntryGroup(
        m_db, sql, {code(degree), code(college), m_convoCode}, {6, 4, 7, 5},
        [](const QSqlQuery &query) {
            // A null or unreadable date becomes an empty cell rather than an invalid date text.
            const QDate printed = Sql::toDate(query.value(3));
            return QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                               printed.isValid() ? printed.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                               QStringLiteral("0")};
        },
        error);
}

GridEntryOutcome RangeReleaseStore::release(const QString &degree, const QList<Row> &rows, const QDateTime &now) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        const CertificateRelease release(m_db, m_userName, now);
        if (!release.lock(outcome.error))
            return false;
        for (const Row &row : rows) {
            const ReleaseKey key{row.regNo, degree, m_convoCode, row.certNo};
            if (!release.releaseInto(key, reason(), outcome))
                return false;
        }
        return true;
    });
}
