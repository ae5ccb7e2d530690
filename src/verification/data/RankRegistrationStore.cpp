/*
 * Builds the queries behind rank registration for one degree: degree and register-number help, the
 * check for existing 'RC' registrations, their listing with the candidate's name, lookups against
 * CONVO, and the save. The save keeps RANKREG and CONVO in step. It writes each row's rank into
 * both tables and stamps the candidate's date only while the candidate is uncertified. The user
 * name given at construction is stored on each inserted registration.
 */
#include "RankRegistrationStore.h"

#include "core/forms/GridEntryWrite.h"
#include "platform/db/Sql.h"
#include "verification/data/Uncertified.h"

namespace {
QString code(const QString &text)
{
    return text.trimmed().toUpper();
}
} // namespace

RankRegistrationStore::RankRegistrationStore(QSqlDatabase db, QString convoCode, QString userName)
    : m_db(std::move(db)), m_convoCode(code(convoCode)), m_userName(std::move(userName))
{
}

QString RankRegistrationStore::timeText(const QTime &time)
{
    // Qt's "ap" gives a lower-case suffix, so 14:05 becomes "02:05 pm".
    return time.toString(QStringLiteral("hh:mm ap"));
}

HelpCondition RankRegistrationStore::degreeHelp(bool editMode) const
{
    // In edit mode only degrees with a non-empty frank are offered; coalesce makes a null frank
    // count as empty.
    const QString ranked = editMode ? QStringLiteral("coalesce(frank,'') <> '' and ") : QString();
    return {QStringLiteral("degree"),
            QStringLiteral("fdegree, fdescpn"),
            QStringLiteral("fdegree in (select fdegree from convo where ") + ranked + QStringLiteral("fconvocode = ?)"),
            {m_convoCode}};
}

HelpCondition RankRegistrationStore::regNoHelp(const QString &degree) const
{
    // Any candidate of the degree in the convocation, whether ranked or not and certified or not.
    return {QStringLiteral("convo"),
            QStringLiteral("fregno, fname"),
            QStringLiteral("fdegree = ? and fconvocode = ?"),
            {code(degree), m_convoCode}};
}

bool RankRegistrationStore::hasRegistrations(const QString &degree, QSqlError &error) const
{
    return anyRow(m_db,
                  QStringLiteral("select count(*) from rankreg where fdegree = ? and fconvocode = ? "
                                 "and fcerttype = 'RC'"),
                  {code(degree), m_convoCode}, error);
}

std::optional<GridEntryGroup> RankRegistrationStore::list(const QString &degree, QSqlError &error) const
{
    // The join to CONVO needs register number, degree and convocation to agree, so a registration
    // without its candidate row is left out of the list.
    const QString sql = QStringLiteral(
        "select rankreg.fregno, convo.fname, rankreg.frank, rankreg.fremarks, degree.fdescpn, rankreg.fdegree "
        "from rankreg join convo on convo.fregno = rankreg.fregno and convo.fdegree = rankreg.fdegree "
        "and convo.fconvocode = rankreg.fconvocode join degree on degree.fdegree = rankreg.fdegree "
        "where rankreg.fdegree = ? and rankreg.fconvocode = ? and rankreg.fcerttype = 'RC' "
        "order by rankreg.frank, rankreg.fregno");
    // {5, 4} are the positions of rankreg.fdegree and degree.fdescpn. The grid row takes the first
    // four columns as text.
    return listGridEntryGroup(
        m_db, sql, {code(degree), m_convoCode}, {5, 4},
        [](const QSqlQuery &query) {
            return QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                               query.value(3).toString()};
        },
        error);
}

RegNoLookup RankRegistrationStore::lookUp(const QString &degree, const QString &regNo) const
{
    RegNoLookup result;
    QSqlQuery query(m_db);
    if (!Sql::exec(query, QStringLiteral("select fname from convo where fregno = ? and fdegree = ? and fconvocode = ?"),
                   {code(regNo), code(degree), m_convoCode})) {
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

GridEntryOutcome RankRegistrationStore::save(const QString &degree, const QList<Registration> &rows,
                                             const QDateTime &now) const
{
    return writeGridEntry(m_db, [&](GridEntryOutcome &outcome) {
        const QString deg = code(degree);
        // The date and time are taken once, so every row of one save carries the same stamp.
        const QVariant today = Sql::toDbValue(m_db, now.date());
        const QString time = timeText(now.time());
        for (const Registration &r : rows) {
            const QString regNo = code(r.regNo);
            int n = 0;
            if (r.added) {
                // A new registration takes its grid row as fslno and the fixed type 'RC', which is
                // the same filter the list and the update use.
                n = Sql::executeCount(
                    m_db,
                    QStringLiteral("insert into rankreg (fdegree, fregno, frank, fdate, ftime, fremarks, "
                                   "fusername, fslno, fcerttype, fconvocode) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, 'RC', ?)"),
                    {deg, regNo, r.rank, today, time, r.remarks, m_userName, r.row, m_convoCode}, &outcome.error);
            } else {
                n = Sql::executeCount(m_db,
                                      QStringLiteral("update rankreg set frank = ?, fremarks = ? where fregno = ? "
                                                     "and fdegree = ? and fconvocode = ? and fcerttype = 'RC'"),
                                      {r.rank, r.remarks, regNo, deg, m_convoCode}, &outcome.error);
            }
            // A negative count ends the save with outcome.error set. A zero is not an error and is
            // reported further down.
            if (n < 0)
                return false;
            // Copies the rank into CONVO even where a certificate is printed, unlike the date
            // update that follows.
            const int candidate = Sql::executeCount(
                m_db, QStringLiteral("update convo set frank = ? where fregno = ? and fdegree = ? and fconvocode = ?"),
                {r.rank, regNo, deg, m_convoCode}, &outcome.error);
            if (candidate < 0)
                return false;
            // A printed certificate keeps its date.
            if (Sql::executeCount(m_db,
                                  QStringLiteral("update convo set fdate = ? where fregno = ? and fdegree = ? "
                                                 "and fconvocode = ? and ") +
                                      kUncertified,
                                  {today, regNo, deg, m_convoCode}, &outcome.error) < 0)
                return false;
            // A row counts as not changed when either its registration or its candidate row met
            // nothing. For example, an update whose 'RC' row is gone gives n equal to 0. The
            // changed total counts RANKREG rows only.
            if (n == 0 || candidate == 0)
                outcome.notChanged << r.regNo;
            outcome.changed += n;
        }
        return true;
    });
}
