/*
 * Parses column definitions written as a name followed by a declared type, and tests for plain SQL
 * identifiers. ColumnType::parse matches the whole text against one case-insensitive pattern, then
 * applies the rules of the matched word. ColumnDefinition::parse splits off the name at a blank
 * and hands the rest to it.
 */
#include "ColumnType.h"

#include <QRegularExpression>

std::optional<ColumnType> ColumnType::parse(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(VARCHAR|CHARACTER VARYING|DATETIME|TIMESTAMP|DECIMAL|NUMERIC)\s*)"
                       R"((?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString word = match.captured(1).toUpper();
    ColumnType type;
    if (word == QLatin1String("VARCHAR") || word == QLatin1String("CHARACTER VARYING")) {
        // VARCHAR needs a length and takes no scale, so "VARCHAR" and "VARCHAR(10,2)" both give no
        // type, and a length of 0 is refused below.
        if (match.captured(2).isEmpty() || !match.captured(3).isEmpty())
            return std::nullopt;
        type.kind = Kind::Text;
        type.length = match.captured(2).toInt();
        if (type.length <= 0)
            return std::nullopt;
    } else if (word == QLatin1String("DATETIME") || word == QLatin1String("TIMESTAMP")) {
        // A date type takes no size, so "DATETIME(3)" gives no type.
        if (!match.captured(2).isEmpty())
            return std::nullopt;
        type.kind = Kind::DateTime;
    } else {
        type.kind = Kind::Decimal;
        // Without a size the precision defaults to 18 and the scale to 0. "NUMERIC(5)" gives 5,0,
        // and "DECIMAL(4,6)" is refused because the scale exceeds the precision.
        type.precision = match.captured(2).isEmpty() ? 18 : match.captured(2).toInt();
        type.scale = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
        if (type.precision <= 0 || type.scale > type.precision)
            return std::nullopt;
    }
    return type;
}

ColumnDefinition ColumnDefinition::parse(const QString &definition)
{
    ColumnDefinition result;
    // The search starts at index 1 to skip a leading blank. For " FREGNO VARCHAR(10)" the blank is
    // found at 7, the name is "FREGNO" and the type is "VARCHAR(10)".
    const qsizetype blank = definition.indexOf(QLatin1Char(' '), 1);
    // With no blank the whole text is the name, and both typeText and type stay empty.
    if (blank < 0) {
        result.name = definition.trimmed();
        return result;
    }
    result.name = definition.left(blank + 1).trimmed();
    result.typeText = definition.mid(blank + 1).trimmed();
    result.type = ColumnType::parse(result.typeText);
    return result;
}

bool isPlainIdentifier(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(text).hasMatch();
}
