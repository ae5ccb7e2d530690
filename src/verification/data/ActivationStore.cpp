/*
 * Builds the queries behind the activation window: help lists for degree, college and register
 * number, the group check and listing, single-number lookups, and the two writes. Every query
 * carries kReleasable, so it sees only fee-paid, uncertified candidates of the convocation.
 * Because kReleasable's one placeholder comes last, each value list ends with m_convoCode. Typed
 * codes pass through code() before binding, and the convocation code is normalised once in the
 * constructor.
 */
#include "ActivationStore.h"

#include "core/forms/GridEntryWrite.h"
#include "platform/db/Sql.h"
#include "verification/data/Uncertified.h"

#include <QSet>

namespace {
// Fee-paid, uncertified, in the convocation; takes the convocation as its one value.
const QString kReleasable =
    QStringLiteral("ffeepaid = 'T' and ") + kUncertified + QStringLiteral(" and fconvocode = ?");

QString code(const QString &text)
{
    // Trims and upper-cases a typed code, so " ba " and "BA" bind the same value.
    return text.trimmed().toUpper();
}
} // namespace

ActivationStore::ActivationStore(QSqlDatabase db, QString convoCode) : m_db(std::move(db)), m_convoCode(code(convoCode))
{
}

HelpCondition ActivationStore::degreeHelp() const
{
    // Offers only degrees that have at least one releasable candidate in the convocation.
    return {QStringLiteral("degree"),
            QStringLiteral("fdegree, fdescpn"),
            QStringLiteral("fdegree in (select fdegree from convo where ") + kReleasable + QLatin1Char(')'),
            {m_convoCode}};
}

HelpCondition ActivationStore::collegeHelp(const QString &degree) const
{
    // Colleges of the chosen degree that have a releasable candidate.
    return {QStringLiteral("college"),
            QStringLiteral("fcollcode, fcollname"),
            QStringLiteral("fcollcode in (select fcollcode from convo where fdegree = ? and ") + kReleasable +
                QLatin1Char(')'),
            {code(degree), m_convoCode}};
}

HelpCondition ActivationStore::regNoHelp(const QString &degree, const QString &fromCollege,
                                         const QString &toCollege) const
{
    // The college range is inclusive at both ends, as SQL between makes it.
    return {QStringLiteral("convo"),
            QStringLiteral("fregno, fname"),
            QStringLiteral("fdegree = ? and fcollcode between ? and ? and ") + kReleasable,
            {code(degree), code(fromCollege), code(toCollege), m_convoCode}};
}

bool ActivationStore::groupExists(const QString &degree, const QString &fromCollege, const QString &toCollege,
                                  QSqlError &error) const
{
    return anyRow(m_db,
                  QStringLiteral("select count(*) from convo where fdegree = ? and fcollcode between ? and ? and ") +
                      kReleasable,
                  {code(degree), code(fromCollege), code(toCollege), m_convoCode}, error);
}

std::optional<GridEntryGroup> ActivationStore::list(const QString &degree, const QString &fromCollege,
                                                    const QString &toCollege, QSqlError &error) const
{
    const QString sql =
        QStringLiteral(
            "select convo.fregno, convo.fname, convo.factive, degree.fdescpn, convo.fdegree from convo "
            "join degree on convo.fdegree = degree.fdegree join college on convo.fcollcode = college.fcollcode "
            "where convo.fdegree = ? and convo.fcollcode between ? and ? and ") +
        kReleasable + QStringLiteral(" order by convo.fregno");
    // The joins drop candidates whose degree or college is absent from its master table. {4, 3}
    // are the select's positions of convo.fdegree and degree.fdescpn. The row lambda turns factive
    // into the grid's check value: 'T' gives "1", and anything else, null included, gives "0".
    return listGridEntryGroup(
        m_db, sql, {code(degree), code(fromCollege), code(toCollege), m_convoCode}, {4, 3},
        [](const QSqlQuery &query) {
            return QStringList{query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString() == QLatin1String("T") ? QStringLiteral("1")
                                                                               : QStringLiteral("0")};
        },
        error);
}

RegNoLookup ActivationStore::lookUp(const QString &degree, const QString &regNo) const
{
    RegNoLookup result;
    QSqlQuery query(m_db);
    // Searches the degree with no college filter, so a number typed into the grid may belong to a
    // college outside the header range.
    if (!Sql::exec(query, QStringLiteral("select fname from convo where fregno = ? and fdegree = ? and ") + kReleasable,
                   {code(regNo), code(degree), m_convoCode})) {
        result.ok = false;
        result.error = query.lastError();
        return result;
    }
    // When no row comes back, found stays unset and ok is left as it was, which is how this case
    // differs from the failed query above.
    if (query.next()) {
        result.found = true;
        result.cells << query.value(0).toString();
    }
    return result;
}

GridEntryOutcome ActivationStore::save(const QString &degree, const QList<Mark> &marks) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        // Numbers go in bound batches: one pass over CONVO per batch rather than one per row.
        constexpr qsizetype kBatch = 500;
        const QString deg = code(degree);
        QSet<QString> matched;
        // Two passes: ticked marks first, then unticked ones. In each pass the numbers are bound
        // in chunks of kBatch. For example, 1200 ticked numbers go as chunks of 500, 500 and 200,
        // and each chunk runs a select and then an update with the same where clause.
        for (const bool active : {true, false}) {
            QStringList regNos;
            for (const Mark &mark : marks) {
                if (mark.active == active)
                    regNos << code(mark.regNo);
            }
            for (qsizetype from = 0; from < regNos.size(); from += kBatch) {
                const QStringList batch = regNos.mid(from, kBatch);
                const QString where =
                    QStringLiteral(" where fdegree = ? and ") + kReleasable + QStringLiteral(" and fregno in (") +
                    QStringList(batch.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
                QVariantList values{deg, m_convoCode};
                for (const QString &regNo : batch)
                    values << regNo;
                // The select runs before the update so that matched records which numbers still
                // meet the where clause; an update count alone could not say which numbers missed.
                const auto found =
                    Sql::firstColumn(m_db, QStringLiteral("select fregno from convo") + where, values, &outcome.error);
                if (!found)
                    return false;
                for (const QVariant &regNo : *found)
                    matched.insert(regNo.toString());
                // The 'T'/'F' value is put in front of the other values because the set
                // placeholder comes before the where placeholders.
                const int n = Sql::executeCount(
                    m_db, QStringLiteral("update convo set factive = ?") + where,
                    QVariantList{active ? QStringLiteral("T") : QStringLiteral("F")} + values, &outcome.error);
                if (n < 0)
                    return false;
                outcome.changed += n;
            }
        }
        for (const Mark &mark : marks) {
            // Compares upper-cased codes but reports each number as it was typed.
            if (!matched.contains(code(mark.regNo)))
                outcome.notChanged << mark.regNo;
        }
        return true;
    });
}

GridEntryOutcome ActivationStore::deactivate(const QString &degree, const QString &fromCollege,
                                             const QString &toCollege) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        // One update covers the whole range. A negative count from executeCount marks a failure
        // and fails the write.
        outcome.changed = Sql::executeCount(
            m_db,
            QStringLiteral("update convo set factive = 'F' where fdegree = ? and fcollcode between ? and ? and ") +
                kReleasable,
            {code(degree), code(fromCollege), code(toCollege), m_convoCode}, &outcome.error);
        return outcome.changed >= 0;
    });
}
