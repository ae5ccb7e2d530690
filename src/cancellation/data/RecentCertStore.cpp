/*
 * Lists the latest print run's certificates and releases the marked ones, deleting each one's
 * RECCERT row in the same transaction.
 */
#include "RecentCertStore.h"

#include "core/forms/GridEntryWrite.h"
#include "platform/db/Sql.h"

RecentCertStore::RecentCertStore(QSqlDatabase db, QString userName)
    : m_db(std::move(db)), m_userName(std::move(userName))
{
}

std::optional<QList<RecentCertStore::Entry>> RecentCertStore::list(QSqlError &error) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The join is on register number and degree only, so one RECCERT row yields one entry for each
    // convocation of that candidate and degree, each with its own key.
    if (!Sql::exec(query, QStringLiteral("select reccert.fregno, reccert.fdegree, convo.fconvocode, reccert.fcertno, "
                                         "convo.fname from reccert join convo on convo.fregno = reccert.fregno "
                                         "and convo.fdegree = reccert.fdegree order by reccert.fcertno, "
                                         "reccert.fregno, convo.fconvocode"))) {
        error = query.lastError();
        return std::nullopt;
    }
    QList<Entry> entries;
    while (query.next())
        entries << Entry{{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString()},
                         query.value(4).toString()};
    return entries;
}

GridEntryOutcome RecentCertStore::release(const QList<ReleaseKey> &entries, const QDateTime &now) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        const CertificateRelease release(m_db, m_userName, now);
        if (!release.lock(outcome.error))
            return false;
        // Each entry is released before its RECCERT row is deleted; a Failed release or a failed
        // delete returns false at once, and no later entry is touched.
        for (const ReleaseKey &key : entries) {
            if (!release.releaseInto(key, reason(), outcome))
                return false;
            if (!Sql::execute(m_db,
                              QStringLiteral("delete from reccert where fregno = ? and fdegree = ? and fcertno = ?"),
                              {key.regNo, key.degree, key.certNo}, &outcome.error))
                return false;
        }
        return true;
    });
}
