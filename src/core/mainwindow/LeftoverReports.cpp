/*
 * Deletes files in one folder whose names are rep, three digits and a .prn, .txt or .doc
 * extension, in any letter case, and returns the names it managed to delete.
 */
#include "LeftoverReports.h"

#include <QDir>
#include <QRegularExpression>

namespace LeftoverReports {

QStringList remove(const QString &folder)
{
    static const QRegularExpression reportName(QStringLiteral("^rep\\d{3}\\.(prn|txt|doc)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    QDir dir(folder);
    QStringList removed;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files) {
        // A matching file that cannot be deleted is skipped and left out of the result.
        if (reportName.match(name).hasMatch() && dir.remove(name))
            removed << name;
    }
    return removed;
}

} // namespace LeftoverReports
