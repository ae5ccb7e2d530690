/*
 * Checks that a text is a bare or one-dot-qualified identifier, or a comma-separated list of such
 * identifiers, each optionally followed by ASC or DESC, in any letter case.
 */
#include "SqlNames.h"

#include <QRegularExpression>

bool isSqlIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return pattern.match(name).hasMatch();
}

bool isSqlOrderList(const QString &list)
{
    static const QRegularExpression item(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?(\\s+(asc|desc))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Each piece between commas must match on its own, so an empty piece, as in "a,,b" or a
    // trailing comma, refuses the whole list.
    const QStringList items = list.split(QLatin1Char(','));
    for (const QString &entry : items) {
        if (!item.match(entry).hasMatch())
            return false;
    }
    return !items.isEmpty();
}
