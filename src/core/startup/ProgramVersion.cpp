/*
 * Formats the program's version and orders version texts part by part.
 */
#include "ProgramVersion.h"

#include <QStringList>

QString ProgramVersion::text()
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

int compareVersions(const QString &left, const QString &right)
{
    const QString a = left.trimmed();
    const QString b = right.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    const qsizetype count = std::max(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Missing parts count as 0, so 3.3 equals 3.3.0, and 3.10 beats 3.9 because 10 > 9 as
        // numbers.
        const QString pa = i < partsA.size() ? partsA.at(i).trimmed() : QStringLiteral("0");
        const QString pb = i < partsB.size() ? partsB.at(i).trimmed() : QStringLiteral("0");
        bool okA = false;
        bool okB = false;
        const qulonglong na = pa.toULongLong(&okA);
        const qulonglong nb = pb.toULongLong(&okB);
        if (okA && okB) {
            if (na != nb)
                return na < nb ? -1 : 1;
            continue;
        }
        // If either part is not a number, both are compared as text, so 3.3a is older than 3.3b.
        const int text = pa.compare(pb);
        if (text != 0)
            return text < 0 ? -1 : 1;
    }
    return 0;
}
