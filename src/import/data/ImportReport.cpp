/*
 * Builds the text of import reports: one line per row left out, lists cut to a limit with a count
 * of the rest, apostrophes made backquotes, and a check of a value's length against the width the
 * schema gives its text column.
 */
#include "ImportReport.h"

#include "core/startup/Schema.h"

#include <QHash>

// The key goes between place and reason only when there is one: "Record 7", "U1001", "no name"
// give "Record 7 U1001: no name"; with no key, "Record 7: no name".
QString ImportSkip::text() const
{
    QString line = where;
    if (!key.isEmpty())
        line += QLatin1Char(' ') + key;
    return line + QStringLiteral(": ") + why;
}

QString skipLines(const QList<ImportSkip> &skips, int limit)
{
    QStringList lines;
    for (qsizetype i = 0; i < skips.size() && i < limit; ++i)
        lines << skips.at(i).text();
    // With 25 skips and a limit of 20, the first 20 lines are shown, then "and 5 more".
    if (skips.size() > limit)
        lines << QStringLiteral("and %1 more").arg(skips.size() - limit);
    return lines.join(QLatin1Char('\r'));
}

QString backquoted(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

int columnWidth(const QString &table, const QString &column)
{
    // Built once, on the first call, from the text columns of every schema table; the column part
    // of each key is upper case, and lookups upper-case both names.
    static QHash<QString, int> widths = [] {
        QHash<QString, int> result;
        for (const QString &name : Schema::tableNames()) {
            for (const ColumnDefinition &definition : Schema::columns(name)) {
                if (definition.type && definition.type->kind == ColumnType::Kind::Text)
                    result.insert(name + QLatin1Char('.') + definition.name.toUpper(), definition.type->length);
            }
        }
        return result;
    }();
    return widths.value(table.toUpper() + QLatin1Char('.') + column.toUpper());
}

QString widthProblem(const QString &table, const QString &column, const QString &value, const QString &field)
{
    const int width = columnWidth(table, column);
    // A column with no known width (0) reports nothing; a 120-character value for a 100-wide
    // column reports "has 120 characters, at most 100".
    if (width <= 0 || value.size() <= width)
        return QString();
    return QStringLiteral("%1: \"%2\" has %3 characters, at most %4")
        .arg(field.isEmpty() ? column.toLower() : field, value)
        .arg(value.size())
        .arg(width);
}
