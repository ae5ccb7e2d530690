/*
 * Converts glyph-code text to and from bytes and hex lists, and routes database fields by column
 * name. Kannada columns go byte for code point; other columns go through a Qt code-page decoder or
 * encoder, which falls back to windows-1252 when the named page is unknown.
 */
#include "platform/kannada/KannadaText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace KannadaText {

bool isKannadaColumn(QStringView column)
{
    return column.trimmed().endsWith(u"KAN", Qt::CaseInsensitive);
}

bool isGlyphText(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QString fromBytes(QByteArrayView bytes)
{
    // Latin-1 maps each byte to the code point of the same value, e.g. 0xBA to U+00BA.
    return QString::fromLatin1(bytes);
}

std::optional<QByteArray> toBytes(QStringView text)
{
    if (!isGlyphText(text))
        return std::nullopt;
    return text.toLatin1();
}

std::optional<QString> fromHex(QStringView hex)
{
    QString digits;
    for (QChar c : hex) {
        // Blanks anywhere are skipped, so "BAC9" and "B A C9" both give U+00BA U+00C9.
        if (c.isSpace())
            continue;
        const char16_t u = c.unicode();
        const bool hexDigit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hexDigit)
            return std::nullopt;
        digits.append(c);
    }
    // An odd digit count leaves no whole last byte, so the text is rejected; empty input gives an
    // empty string.
    if (digits.size() % 2 != 0)
        return std::nullopt;
    return fromBytes(QByteArray::fromHex(digits.toLatin1()));
}

QString toHex(QStringView text)
{
    const auto bytes = toBytes(text);
    // Text that is not all glyph codes gives an empty string, the same as empty input.
    return bytes ? QString::fromLatin1(bytes->toHex(' ').toUpper()) : QString();
}

namespace {
QByteArray usableCodePage(const QByteArray &codePage)
{
    return QStringDecoder(codePage.constData()).isValid() ? codePage : QByteArray(defaultCodePage);
}
} // namespace

QString decodeField(QStringView column, QByteArrayView raw, const QByteArray &codePage)
{
    if (isKannadaColumn(column))
        return fromBytes(raw);
    QStringDecoder decoder(usableCodePage(codePage).constData());
    return decoder.decode(raw);
}

std::optional<QByteArray> encodeField(QStringView column, QStringView text, const QByteArray &codePage)
{
    if (isKannadaColumn(column))
        return toBytes(text);
    QStringEncoder encoder(usableCodePage(codePage).constData());
    QByteArray bytes = encoder.encode(text);
    // An error means some character has no byte in the code page.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace KannadaText
