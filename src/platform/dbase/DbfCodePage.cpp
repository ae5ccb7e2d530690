/*
 * Turns the text bytes of a dBASE table into QString through the code page that the header's
 * language-driver byte names. Single-byte code pages decode through a 256-entry table.
 * windows-1252 is built in; any other single-byte table is filled once per name through iconv and
 * kept in a process-wide cache under a mutex. The four double-byte pages keep no table and open a
 * fresh iconv descriptor on each decode() call. A name that iconv cannot open gives the
 * windows-1252 page.
 */
#include "DbfCodePage.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <iconv.h>

struct DbfCodePage::Table
{
    // Indexed by the unsigned byte value. It stays zero-filled until a builder fills all 256
    // entries.
    std::array<char16_t, 256> chars{};
};

namespace {

// Language-driver ids of dBASE and FoxPro tables and the code pages they stand for.
QByteArray codePageOfDriver(quint8 driver)
{
    // Several driver ids share one code page. Any id not listed, zero included, gives CP1252.
    switch (driver) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18: case 0x19: case 0x1B:
        return "CP437";
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A: case 0x1D: case 0x25:
    case 0x37:
        return "CP850";
    case 0x03: case 0x57: case 0x58: case 0x59:
        return "CP1252";
    case 0x04:
        return "MACINTOSH";
    case 0x08: case 0x17: case 0x66:
        return "CP865";
    case 0x13: case 0x7B:
        return "CP932";
    case 0x1C: case 0x6C:
        return "CP863";
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: case 0x87:
        return "CP852";
    case 0x24:
        return "CP860";
    case 0x26: case 0x65:
        return "CP866";
    case 0x4D: case 0x7A:
        return "CP936";
    case 0x4E: case 0x79:
        return "CP949";
    case 0x4F: case 0x78:
        return "CP950";
    case 0x50: case 0x7C:
        return "CP874";
    case 0x67:
        return "CP861";
    case 0x6A: case 0x86:
        return "CP737";
    case 0x6B: case 0x88:
        return "CP857";
    case 0x7D:
        return "CP1255";
    case 0x7E:
        return "CP1256";
    case 0x96:
        return "MAC-CYRILLIC";
    case 0xC8:
        return "CP1250";
    case 0xC9:
        return "CP1251";
    case 0xCA:
        return "CP1254";
    case 0xCB:
        return "CP1253";
    case 0xCC:
        return "CP1257";
    default:
        return "CP1252";
    }
}

bool isDoubleByte(const QByteArray &name)
{
    // Only these names can take more than one byte per character, so a byte table cannot decode
    // them.
    return name == "CP932" || name == "CP936" || name == "CP949" || name == "CP950";
}

// windows-1252 without iconv: Latin-1 but for 0x80-0x9F (the five unassigned bytes keep their C1 value,
// as Windows maps them).
std::shared_ptr<DbfCodePage::Table> makeWindows1252()
{
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    auto table = std::make_shared<DbfCodePage::Table>();
    // Bytes below 0x80 and from 0xA0 up map to the same code point, e.g. 0x41 to U+0041 and 0xE9
    // to U+00E9. Only the 32 bytes in between come from high.
    for (int i = 0; i < 256; ++i)
        table->chars[i] = (i >= 0x80 && i < 0xA0) ? high[i - 0x80] : char16_t(i);
    return table;
}

// One byte at a time through iconv; nothing when iconv does not know the code page.
std::shared_ptr<const DbfCodePage::Table> iconvTable(const QByteArray &name)
{
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto table = std::make_shared<DbfCodePage::Table>();
    for (int i = 0; i < 256; ++i) {
        char in = char(i);
        char16_t out[4] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof(out);
        // Resets the conversion state so each byte converts on its own, unaffected by the byte
        // before it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A byte counts only when it yields exactly one UTF-16 unit, i.e. outLeft fell by 2. A
        // failed conversion, or one that gives no unit or two units, becomes U+FFFD.
        table->chars[i] = (done == size_t(-1) || outLeft != sizeof(out) - 2) ? char16_t(0xFFFD) : out[0];
    }
    iconv_close(cd);
    return table;
}

std::shared_ptr<const DbfCodePage::Table> windows1252Table()
{
    // Built once on first use as a function-local static and shared by every default-constructed
    // page.
    static const std::shared_ptr<const DbfCodePage::Table> table = makeWindows1252();
    return table;
}

// Built tables live for the whole run: a program meets few code pages.
std::shared_ptr<const DbfCodePage::Table> cachedTable(const QByteArray &name, bool *known)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const DbfCodePage::Table>> tables;
    QMutexLocker lock(&mutex);
    auto it = tables.constFind(name);
    if (it == tables.constEnd())
        it = tables.insert(name, iconvTable(name));
    *known = it.value() != nullptr;
    return it.value();
}

} // namespace

DbfCodePage::DbfCodePage()
    : m_name("CP1252")
    , m_table(windows1252Table())
{
}

DbfCodePage DbfCodePage::forLanguageDriver(quint8 driver)
{
    return byName(codePageOfDriver(driver));
}

DbfCodePage DbfCodePage::byName(const QByteArray &name)
{
    DbfCodePage page;
    // CP1252 uses the built-in table without touching iconv.
    if (name == "CP1252")
        return page;
    if (isDoubleByte(name)) {
        // Opened only to check that iconv knows the name. decode() opens its own descriptor on
        // each call.
        iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd == reinterpret_cast<iconv_t>(-1))
            return page;
        iconv_close(cd);
        page.m_name = name;
        // A null table sends decode() down the iconv path.
        page.m_table = nullptr;
        return page;
    }
    bool known = false;
    auto table = cachedTable(name, &known);
    // For a name iconv does not know, the default page is returned unchanged, still named CP1252.
    if (known) {
        page.m_name = name;
        page.m_table = std::move(table);
    }
    return page;
}

QString DbfCodePage::decode(const char *bytes, qsizetype size) const
{
    if (size <= 0)
        return {};
    if (m_table) {
        // Exactly one UTF-16 unit per byte, so the string is sized to the byte count up front and
        // filled in place.
        QString text(size, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto &chars = m_table->chars;
        for (qsizetype i = 0; i < size; ++i)
            out[i] = chars[static_cast<unsigned char>(bytes[i])];
        return text;
    }
    iconv_t cd = iconv_open("UTF-16LE", m_name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return DbfCodePage().decode(bytes, size);
    QString text;
    text.reserve(size);
    char *inPtr = const_cast<char *>(bytes);
    size_t inLeft = size_t(size);
    while (inLeft > 0) {
        char16_t out[64];
        char *outPtr = reinterpret_cast<char *>(out);
        size_t outLeft = sizeof(out);
        // The 64-unit buffer may fill before the input ends. iconv then stops with E2BIG, the loop
        // appends what was written and calls again on the remaining bytes.
        const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        text.append(reinterpret_cast<const QChar *>(out), qsizetype((sizeof(out) - outLeft) / 2));
        if (done == size_t(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: one replacement character, then go on after the byte.
            text.append(QChar(0xFFFD));
            ++inPtr;
            --inLeft;
            // Clears any half-read sequence so conversion restarts cleanly at the next byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return text;
}
