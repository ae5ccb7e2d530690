/*
 * Joins the prefix and the serial padded to six digits: ("A", 42) gives "A000042".
 */
#include "CertificateSelection.h"

QString CertNo(const QString &prefix, qint64 serial)
{
    return prefix + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
}
