/*
 * Convocation "027" takes its own pair of top margins; every other code takes the standard pair.
 */
#include "CertificateRunRules.h"

double CertificateRunRules::TopMargins::inches(bool headingLine, const QString &convoCode) const
{
    if (convoCode == QLatin1String("027"))
        return headingLine ? convocation027Heading : convocation027Plain;
    return headingLine ? heading : plain;
}
