/*
 * Builds the select for the covering papers from the caller's columns, the optional join of
 * applications and the chosen order. It binds the print-day window, the trimmed upper-case code
 * ranges and the convocation, in the order of the placeholders. selectFirstRow then runs it and
 * leaves the first row current.
 */
#include "CoveringQuery.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace {
// Normalises a typed code before it is bound, e.g. " ab12 " becomes "AB12".
QString code(const QString &typed)
{
    return typed.trimmed().toUpper();
}
} // namespace

bool selectCovering(QSqlQuery &query, const QSqlDatabase &db, const QString &columns, const CoveringSelection &s,
                    ReportOutcome &outcome, CoveringOrder order, CoveringJoin join)
{
    // Print days compare as days: from the first day up to the day after the last.
    const QString sql = QStringLiteral("select ") + columns
                        + QStringLiteral(
                            " from convo c join college g on g.fcollcode = c.fcollcode join degree d on d.fdegree = c.fdegree")
                        + (join == CoveringJoin::Applications ? QStringLiteral(" join convofee f on f.fregno = c.fregno")
                                                              : QString())
                        + QStringLiteral(" where c.factive = 'T' and coalesce(c.fcertno, '') <> '' and c.fprintdate >= ?"
                            " and c.fprintdate < ? and c.fdegree between ? and ? and c.fcollcode between ? and ?"
                            " and c.fconvocode = ? order by ")
                        + (order == CoveringOrder::ByCollege ? QStringLiteral("c.fcollcode, c.fdegree, c.fregno")
                                                             : QStringLiteral("c.fcertno"));
    // The end day is bound as the next day and compared with "<", so prints at any time on the
    // last day are included.
    const QVariantList values{Sql::toDbValue(db, s.fromDate), Sql::toDbValue(db, s.toDate.addDays(1)),
                              code(s.ranges.fromDegree), code(s.ranges.toDegree), code(s.ranges.fromCollege),
                              code(s.ranges.toCollege), s.convoCode};
    return selectFirstRow(query, sql, values, outcome);
}
