#include "ColourText.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace ColourText {

namespace {

constexpr quint32 kSystemBit = 0x80000000u;

// The desktop's system colours by number, each taken from the palette role that plays its part.
std::optional<QColor> systemColour(quint32 n)
{
    using R = QPalette::ColorRole;
    using G = QPalette::ColorGroup;
    struct Role
    {
        G group;
        R role;
    };
    static constexpr std::array<Role, 30> roles{{
        {G::Active, R::Mid},             // 0 scroll bar
        {G::Active, R::Dark},            // 1 desktop
        {G::Active, R::Highlight},       // 2 active caption
        {G::Inactive, R::Mid},           // 3 inactive caption
        {G::Active, R::Window},          // 4 menu
        {G::Active, R::Base},            // 5 window
        {G::Active, R::Shadow},          // 6 window frame
        {G::Active, R::WindowText},      // 7 menu text
        {G::Active, R::Text},            // 8 window text
        {G::Active, R::HighlightedText}, // 9 caption text
        {G::Active, R::Button},          // 10 active border
        {G::Inactive, R::Button},        // 11 inactive border
        {G::Active, R::Dark},            // 12 application work space
        {G::Active, R::Highlight},       // 13 highlight
        {G::Active, R::HighlightedText}, // 14 highlighted text
        {G::Active, R::Button},          // 15 button face
        {G::Active, R::Dark},            // 16 button shadow
        {G::Disabled, R::Text},          // 17 grey text
        {G::Active, R::ButtonText},      // 18 button text
        {G::Inactive, R::WindowText},    // 19 inactive caption text
        {G::Active, R::Light},           // 20 button highlight
        {G::Active, R::Shadow},          // 21 3D dark shadow
        {G::Active, R::Midlight},        // 22 3D light
        {G::Active, R::ToolTipText},     // 23 tool tip text
        {G::Active, R::ToolTipBase},     // 24 tool tip back
        {G::Active, R::Link},            // 25 hot tracking (no desktop colour of its own)
        {G::Active, R::Highlight},       // 26 gradient active caption
        {G::Inactive, R::Highlight},     // 27 gradient inactive caption
        {G::Active, R::Highlight},       // 28 menu highlight
        {G::Active, R::Window},          // 29 menu bar
    }};
    if (n >= roles.size())
        return std::nullopt;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(roles[n].group, roles[n].role);
}

} // namespace

std::optional<quint32> value(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        // The digits are the bit pattern; more than eight of them do not fit.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        const quint32 v = digits.toUInt(&ok, 16);
        return ok ? std::optional<quint32>(v) : std::nullopt;
    }
    const qint64 v = t.toLongLong(&ok, 10);
    // A negative decimal is the same bit pattern read as signed.
    if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL)
        return std::nullopt;
    return quint32(v);
}

std::optional<QColor> colour(const QString &text)
{
    const std::optional<quint32> v = value(text);
    if (!v)
        return std::nullopt;
    if (*v & kSystemBit)
        return systemColour(*v & ~kSystemBit);
    return QColor(int(*v & 0xFF), int((*v >> 8) & 0xFF), int((*v >> 16) & 0xFF));
}

QString decimalText(const QColor &colour)
{
    const quint32 v = quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
    return QString::number(v);
}

} // namespace ColourText
