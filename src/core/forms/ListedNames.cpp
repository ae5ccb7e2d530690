/*
 * For example, 25 names with shown 20 give the first 20, then " and 5 more".
 */
#include "ListedNames.h"

QString listedNames(const QStringList &names, qsizetype shown)
{
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return text;
}
