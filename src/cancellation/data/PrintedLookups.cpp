/*
 * Builds the look-up conditions of the cancellation windows' degree and college boxes: each names
 * a table, the columns shown and a filter that keeps only codes with a non-blank certificate
 * number in the convocation.
 */
#include "PrintedLookups.h"

namespace PrintedLookups {

HelpCondition degrees(const QString &convoCode)
{
    return {
        QStringLiteral("degree"),
        QStringLiteral("fdegree, fdescpn"),
        QStringLiteral("fdegree in (select fdegree from convo where coalesce(fcertno,'') <> '' and fconvocode = ?)"),
        {convoCode.trimmed().toUpper()}};
}

HelpCondition colleges(const QString &degree, const QString &convoCode)
{
    return {QStringLiteral("college"),
            QStringLiteral("fcollcode, fcollname"),
            QStringLiteral("fcollcode in (select fcollcode from convo where coalesce(fcertno,'') <> '' "
                           "and fdegree = ? and fconvocode = ?)"),
            {degree.trimmed().toUpper(), convoCode.trimmed().toUpper()}};
}

} // namespace PrintedLookups
