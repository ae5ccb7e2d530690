/*
 * Hashes and checks user passwords. hash and the hash branch of verify use libsodium's
 * crypto_pwhash_str functions on the normalised text. The legacy branch rebuilds the old shifted
 * form: toByte maps each character to its windows-1252 byte, the byte is raised, and fromByte maps
 * it back, so the result can be compared with the stored text.
 */
#include "UserPassword.h"

#include <sodium.h>

namespace UserPassword {

namespace {

bool sodiumReady()
{
    // sodium_init runs once, on the first call. If it fails, hash returns an empty text and verify
    // refuses every stored hash.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their own code.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<int> toByte(QChar c)
{
    const char16_t u = c.unicode();
    // Bytes below 0x80 and from 0xA0 to 0xFF share their Unicode code. Only the 0x80..0x9F range
    // is looked up in the table, and a character found in neither gives nothing.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    for (int i = 0; i < 32; ++i) {
        if (cp1252High[i] == u)
            return 0x80 + i;
    }
    return std::nullopt;
}

QChar fromByte(int byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(cp1252High[byte - 0x80]) : QChar(char16_t(byte));
}

} // namespace

QString normalise(const QString &typed)
{
    return typed.trimmed().toUpper();
}

QString hash(const QString &typed)
{
    if (!sodiumReady())
        return {};
    const QByteArray password = normalise(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.constData(), quint64(password.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

std::optional<QString> legacyEncode(const QString &typed)
{
    const QString upper = normalise(typed);
    // The shift counts the characters as typed, before trimming. Example: "AB" gives shift 2, so
    // 'A' (0x41) becomes 0x43 'C' and 'B' becomes 'D', encoding to "CD".
    const int shift = int(typed.size());
    // Blanks at the ends leave positions the old form had no character for.
    if (upper.size() != typed.size())
        return std::nullopt;
    QString encoded;
    for (QChar c : upper) {
        const std::optional<int> byte = toByte(c);
        if (!byte || *byte + shift > 0xFF)
            return std::nullopt;
        encoded += fromByte(*byte + shift);
    }
    return encoded;
}

Match verify(const QString &stored, const QString &typed)
{
    // An empty or all-blank password never matches, whatever is stored.
    if (normalise(typed).isEmpty())
        return Match::No;
    if (isHash(stored)) {
        if (!sodiumReady())
            return Match::No;
        const QByteArray hashText = stored.toLatin1();
        const QByteArray password = normalise(typed).toUtf8();
        return crypto_pwhash_str_verify(hashText.constData(), password.constData(), quint64(password.size())) == 0
                   ? Match::Hash
                   : Match::No;
    }
    // The old server compared without regard to case or trailing blanks.
    const std::optional<QString> encoded = legacyEncode(typed);
    if (!encoded)
        return Match::No;
    QString kept = stored;
    // Trailing blanks of the stored text are dropped, then the rest is compared with the encoded
    // form without regard to case.
    while (kept.endsWith(QLatin1Char(' ')))
        kept.chop(1);
    return kept.compare(*encoded, Qt::CaseInsensitive) == 0 ? Match::Legacy : Match::No;
}

} // namespace UserPassword
