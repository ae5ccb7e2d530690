/*
 * Cancels one printed certificate. Under a lock held until the surrounding transaction ends, it
 * finds the one candidate row still carrying the number. It then logs that row in certcan with
 * date, time, user and printer, and clears the row's certificate number and date. lock must come
 * first in the same transaction; release or releaseInto then runs once per key. release tells a
 * number that is no longer there apart from real failures, and releaseInto turns the former into a
 * notChanged line instead of an error.
 */
#include "CertificateRelease.h"

#include "platform/db/Sql.h"
#include "platform/db/SqlDialect.h"

#include <QSqlQuery>

namespace {
// Every release waits on this key until the releasing transaction ends (PostgreSQL).
constexpr qint64 releaseLockKey = 0x445158524c53; // "DQXRLS"

QString code(const QString &text)
{
    return text.trimmed().toUpper();
}
} // namespace

CertificateRelease::CertificateRelease(QSqlDatabase db, QString userName, QDateTime now)
    : m_db(std::move(db)), m_userName(std::move(userName)), m_now(std::move(now))
{
}

// Gives 12-hour text, so 14:05 becomes "02:05 pm".
QString CertificateRelease::timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm ap"));
}

// For example "R00000042 - A0000007"; notReleasedMessage joins these lines one per row.
QString CertificateRelease::notReleasedLine(const ReleaseKey &key)
{
    return key.regNo + QStringLiteral(" - ") + key.certNo;
}

QString CertificateRelease::notReleasedMessage(const QStringList &lines)
{
    return QStringLiteral("Not released, the number has changed:\n") + lines.join(QLatin1Char('\n'));
}

bool CertificateRelease::lock(QSqlError &error) const
{
    return SqlDialect::of(m_db).lockUntilEnd(m_db, releaseLockKey, &error);
}

CertificateRelease::Result CertificateRelease::release(const ReleaseKey &key, const QString &reason,
                                                       QSqlError &error) const
{
    // The same where clause and values serve both the select and the update. The certificate
    // number is matched exactly as given, without trimming or case change.
    const QString where = QStringLiteral(" where fregno = ? and fdegree = ? and fconvocode = ? and fcertno = ?");
    const QVariantList keyValues{code(key.regNo), code(key.degree), code(key.convoCode), key.certNo};
    QSqlQuery rows(m_db);
    if (!Sql::exec(rows, QStringLiteral("select fcollcode, fprintedby from convo") + where, keyValues)) {
        error = rows.lastError();
        return Result::Failed;
    }
    // No row means the number no longer sits on that candidate. The result is NumberChanged and
    // nothing is written.
    if (!rows.next())
        return Result::NumberChanged;
    const QString college = rows.value(0).toString();
    const QVariant printedBy = rows.value(1);
    // A second matching row fails the release before anything is written.
    if (rows.next()) {
        error = QSqlError(QStringLiteral("More than one candidate row carries certificate ") + key.certNo +
                              QStringLiteral(" of ") + key.regNo,
                          {}, QSqlError::TransactionError);
        return Result::Failed;
    }
    // The select is finished before the insert, so the connection has no open result set while it
    // writes.
    rows.finish();
    // College and printer are copied from the candidate row. The date goes through toDbValue to
    // match the database's date form.
    if (!Sql::execute(m_db,
                      QStringLiteral("insert into certcan (fdegree, fcollcode, fregno, fcertno, fdate, ftime, "
                                     "fremarks, fusername, fprintedby) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {code(key.degree), college, code(key.regNo), key.certNo, Sql::toDbValue(m_db, m_now.date()),
                       timeText(m_now.time()), reason, m_userName, printedBy},
                      &error))
        return Result::Failed;
    // Exactly one row must be cleared. A count of 0 or more than 1 becomes a transaction error
    // here, while a negative count already carries the error from executeCount.
    const int n = Sql::executeCount(m_db, QStringLiteral("update convo set fcertno = null, fdate = null") + where,
                                    keyValues, &error);
    if (n == 1)
        return Result::Released;
    if (n >= 0)
        error = QSqlError(QStringLiteral("The release of ") + key.regNo + QStringLiteral(" changed ") +
                              QString::number(n) + QStringLiteral(" rows"),
                          {}, QSqlError::TransactionError);
    return Result::Failed;
}

bool CertificateRelease::releaseInto(const ReleaseKey &key, const QString &reason, GridEntryOutcome &outcome) const
{
    // Released counts one change. NumberChanged still returns true so the grid save goes on.
    // Failed returns false with the error left in the outcome.
    switch (release(key, reason, outcome.error)) {
    case Result::Released:
        ++outcome.changed;
        return true;
    case Result::NumberChanged:
        outcome.notChanged << notReleasedLine(key);
        return true;
    case Result::Failed:
        break;
    }
    return false;
}
