/*
 * Implements CellFormat's merging, its cache key and its chaining setters. apply overlays only the
 * fields that are set in a patch. key joins the eleven optional fields into one text separated by
 * "|". Each with... setter sets its fields and returns the format, so calls can be chained.
 */
#include "CellFormat.h"

#include <QStringList>

namespace {
template <typename T>
void take(std::optional<T> &field, const std::optional<T> &patch)
{
    // An unset patch field keeps the current value, so an empty patch changes nothing.
    if (patch)
        field = patch;
}

template <typename T>
QString part(const std::optional<T> &field)
{
    // An unset field is written "-", while set texts are quoted, so an unset name and a name "-"
    // give different keys.
    if (!field)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return QLatin1Char('"') + *field + QLatin1Char('"');
    else if constexpr (std::is_same_v<T, double>)
        return QString::number(*field, 'g', 17);
    else if constexpr (std::is_same_v<T, bool>)
        return *field ? QStringLiteral("1") : QStringLiteral("0");
    else
        return QString::number(int(*field));
}
} // namespace

CellFormat &CellFormat::apply(const CellFormat &patch)
{
    take(fontName, patch.fontName);
    take(fontSize, patch.fontSize);
    take(bold, patch.bold);
    take(horizontal, patch.horizontal);
    take(vertical, patch.vertical);
    take(wrap, patch.wrap);
    take(numberFormat, patch.numberFormat);
    take(left, patch.left);
    take(top, patch.top);
    take(right, patch.right);
    take(bottom, patch.bottom);
    return *this;
}

QString CellFormat::key() const
{
    const QStringList parts{part(fontName), part(fontSize),     part(bold), part(horizontal),
                            part(vertical), part(wrap),         part(numberFormat), part(left),
                            part(top),      part(right),        part(bottom)};
    // A format with only bold set gives "-|-|1|-|-|-|-|-|-|-|-".
    return parts.join(QLatin1Char('|'));
}

CellFormat &CellFormat::withFont(const QString &name, double size)
{
    fontName = name;
    fontSize = size;
    return *this;
}

CellFormat &CellFormat::withFontName(const QString &name)
{
    fontName = name;
    return *this;
}

CellFormat &CellFormat::withFontSize(double size)
{
    fontSize = size;
    return *this;
}

CellFormat &CellFormat::withBold(bool on)
{
    bold = on;
    return *this;
}

CellFormat &CellFormat::withHorizontal(HAlign align)
{
    horizontal = align;
    return *this;
}

CellFormat &CellFormat::withVertical(VAlign align)
{
    vertical = align;
    return *this;
}

CellFormat &CellFormat::withWrap(bool on)
{
    wrap = on;
    return *this;
}

CellFormat &CellFormat::withNumberFormat(const QString &format)
{
    numberFormat = format;
    return *this;
}

CellFormat &CellFormat::withBorders(BorderLine line)
{
    left = top = right = bottom = line;
    return *this;
}
