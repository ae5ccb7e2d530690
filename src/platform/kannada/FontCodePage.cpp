/*
 * Rewrites the character map of a single TrueType or OpenType font so that byte codes draw glyphs.
 * It reads the font's Unicode map (a format 12 subtable under platform 3 encoding 10 if present,
 * else a format 4 subtable under 3/1) into a code-point-to-glyph map, adds entries for bytes,
 * encodes that map back into new subtables and rebuilds the font around a new cmap table. Any
 * input it cannot read, or that gains no entry, comes back unchanged. Reader guards every read,
 * put16 and put32 write big-endian fields, and runsOf feeds both subtable writers.
 */
#include "platform/kannada/FontCodePage.h"

#include <QStringDecoder>
#include <QtEndian>
#include <map>
#include <optional>
#include <vector>

namespace FontCodePage {

namespace {

using CharMap = std::map<quint32, quint16>;

// Reads big-endian fields from the font data it refers to, so that data must outlive the Reader.
// u16 and u32 do no bounds check, so every read must first be covered by a passing fits call.
struct Reader
{
    const QByteArray &data;
    // The range may end exactly at the data's end: with 12 bytes of data, fits(0, 12) holds and
    // fits(1, 12) does not.
    bool fits(qint64 at, qint64 size) const { return at >= 0 && size >= 0 && at + size <= data.size(); }
    quint16 u16(qint64 at) const { return qFromBigEndian<quint16>(data.constData() + at); }
    quint32 u32(qint64 at) const { return qFromBigEndian<quint32>(data.constData() + at); }
};

// Only the low 16 bits of value are written.
void put16(QByteArray &out, quint32 value)
{
    char bytes[2];
    qToBigEndian<quint16>(static_cast<quint16>(value), bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

// The subtable has a 14-byte header whose field at offset 6 holds twice the segment count. It is
// followed by four parallel arrays of 16-bit entries (ends, starts, deltas, range offsets), with a
// 2-byte pad after the ends.
std::optional<CharMap> readFormat4(const Reader &r, qint64 at)
{
    if (!r.fits(at, 14))
        return std::nullopt;
    const int segCount = r.u16(at + 6) / 2;
    const qint64 ends = at + 14;
    const qint64 starts = ends + 2 * segCount + 2;
    const qint64 deltas = starts + 2 * segCount;
    const qint64 offsets = deltas + 2 * segCount;
    // This covers the four arrays and the pad. Glyph-array slots beyond them are checked one at a
    // time in the loop.
    if (!r.fits(ends, 8 * segCount + 2))
        return std::nullopt;
    CharMap map;
    for (int i = 0; i < segCount; ++i) {
        const quint32 end = r.u16(ends + 2 * i);
        const quint32 start = r.u16(starts + 2 * i);
        const quint16 delta = r.u16(deltas + 2 * i);
        const quint16 rangeOffset = r.u16(offsets + 2 * i);
        // Code point 0xFFFF, the closing segment, is never added.
        for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            if (rangeOffset == 0) {
                // The addition wraps modulo 65536: c 0x41 with delta 0xFFE0 gives glyph 0x21.
                glyph = static_cast<quint16>(c + delta);
            } else {
                // The range offset counts bytes from this segment's own entry in the offsets
                // array. For example, i 2, range offset 10 and c = start + 1 give offsets + 4 + 10
                // + 2.
                const qint64 slot = offsets + 2 * i + rangeOffset + 2 * (c - start);
                if (!r.fits(slot, 2))
                    return std::nullopt;
                glyph = r.u16(slot);
                if (glyph != 0)
                    glyph = static_cast<quint16>(glyph + delta);
            }
            // Glyph 0 means no glyph, so the map holds only code points that have one.
            if (glyph != 0)
                map[c] = glyph;
        }
    }
    return map;
}

// A 16-byte header with the group count at offset 12 is followed by 12-byte groups of start code,
// end code and first glyph.
std::optional<CharMap> readFormat12(const Reader &r, qint64 at)
{
    if (!r.fits(at, 16))
        return std::nullopt;
    const quint32 groups = r.u32(at + 12);
    if (!r.fits(at + 16, qint64(groups) * 12))
        return std::nullopt;
    CharMap map;
    for (quint32 g = 0; g < groups; ++g) {
        const qint64 group = at + 16 + qint64(g) * 12;
        const quint32 start = r.u32(group);
        const quint32 end = r.u32(group + 4);
        const quint32 glyph = r.u32(group + 8);
        // Rejecting reversed or oversized groups keeps the inner loop bounded.
        if (end < start || end - start > 0x10FFFF)
            return std::nullopt;
        for (quint32 c = start; c <= end; ++c) {
            // Glyph ids above 0xFFFF do not fit the 16-bit map and are dropped.
            if (glyph + (c - start) <= 0xFFFF && glyph + (c - start) != 0)
                map[c] = static_cast<quint16>(glyph + (c - start));
        }
    }
    return map;
}

// Runs of consecutive code points whose glyphs are consecutive too.
struct Run
{
    quint32 start;
    quint32 end;
    quint16 glyph;
};

// std::map yields codes in ascending order. A code joins the last run when it follows that run's
// end and its glyph continues the run's sequence. For example, 0x41→5, 0x42→6 and 0x44→7 give the
// runs 0x41–0x42 (glyph 5) and 0x44 (glyph 7). The walk stops at the first code above limit.
std::vector<Run> runsOf(const CharMap &map, quint32 limit)
{
    std::vector<Run> runs;
    for (const auto &[code, glyph] : map) {
        if (code > limit)
            break;
        if (!runs.empty() && runs.back().end + 1 == code && runs.back().glyph + (code - runs.back().start) == glyph)
            runs.back().end = code;
        else
            runs.push_back({code, code, glyph});
    }
    return runs;
}

// Each run becomes one segment that uses the delta only, so every range offset is 0. searchRange
// is twice the largest power of two not above segCount: 5 segments give 8, entrySelector 2 and a
// last field of 2.
QByteArray format4(const CharMap &map)
{
    std::vector<Run> runs = runsOf(map, 0xFFFE);
    runs.push_back({0xFFFF, 0xFFFF, 1}); // the closing segment maps to glyph 0
    const int segCount = int(runs.size());
    int searchRange = 1, entrySelector = 0;
    while (searchRange * 2 <= segCount) {
        searchRange *= 2;
        ++entrySelector;
    }
    searchRange *= 2;
    QByteArray out;
    put16(out, 4);
    // This is the 14-byte header, the 2-byte pad and four arrays of 2 * segCount bytes each. The
    // field is 16 bits wide, which is why the caller checks bmp.size() against 0xFFFF.
    put16(out, 16 + 8 * segCount);
    put16(out, 0);
    put16(out, 2 * segCount);
    put16(out, searchRange);
    put16(out, entrySelector);
    put16(out, 2 * segCount - searchRange);
    for (const Run &run : runs)
        put16(out, run.end);
    put16(out, 0);
    for (const Run &run : runs)
        put16(out, run.start);
    for (const Run &run : runs)
        put16(out, (run.start == 0xFFFF ? 1u : quint32(run.glyph) - run.start) & 0xFFFF);
    for (int i = 0; i < segCount; ++i)
        put16(out, 0);
    return out;
}

// Each run becomes one group, and the length counts the 16-byte header plus 12 bytes per group.
QByteArray format12(const CharMap &map)
{
    const std::vector<Run> runs = runsOf(map, 0x10FFFF);
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, 16 + 12 * quint32(runs.size()));
    put32(out, 0);
    put32(out, quint32(runs.size()));
    for (const Run &run : runs) {
        put32(out, run.start);
        put32(out, run.end);
        put32(out, run.glyph);
    }
    return out;
}

} // namespace

// Pads with zeros to a multiple of 4 and sums the big-endian words with unsigned wrap-around. A
// 5-byte table is padded to 8 bytes and two words are summed.
quint32 tableChecksum(const QByteArray &table)
{
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    quint32 sum = 0;
    for (qint64 at = 0; at < padded.size(); at += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + at);
    return sum;
}

QByteArray addByteCodePoints(const QByteArray &fontData)
{
    const Reader r{fontData};
    if (!r.fits(0, 12))
        return fontData;
    const quint32 version = r.u32(0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)
        return fontData; // font collections and unknown data stay as they are
    const int numTables = r.u16(4);
    if (!r.fits(12, 16 * numTables))
        return fontData;

    int cmapIndex = -1;
    for (int i = 0; i < numTables; ++i) {
        // Every table's range is checked here because the copy below reads the ranges without
        // checks.
        if (!r.fits(r.u32(12 + 16 * i + 8), r.u32(12 + 16 * i + 12)))
            return fontData;
        if (r.u32(12 + 16 * i) == 0x636D6170 /* cmap */)
            cmapIndex = i;
    }
    if (cmapIndex < 0)
        return fontData;
    const qint64 cmap = r.u32(12 + 16 * cmapIndex + 8);
    const qint64 cmapLength = r.u32(12 + 16 * cmapIndex + 12);
    if (!r.fits(cmap, 4) || !r.fits(cmap, cmapLength))
        return fontData;

    // The Unicode map FreeType would choose: full repertoire first, then the BMP one.
    std::optional<CharMap> map;
    qint64 bmpAt = -1, fullAt = -1;
    const int subtables = r.u16(cmap + 2);
    if (!r.fits(cmap + 4, 8 * subtables))
        return fontData;
    for (int i = 0; i < subtables; ++i) {
        const quint16 platform = r.u16(cmap + 4 + 8 * i);
        const quint16 encoding = r.u16(cmap + 4 + 8 * i + 2);
        // The subtable offset counts from the start of the cmap table.
        const qint64 at = cmap + r.u32(cmap + 4 + 8 * i + 4);
        if (platform == 3 && encoding == 0)
            return fontData; // symbol fonts map bytes themselves
        if (!r.fits(at, 2))
            continue;
        if (platform == 3 && encoding == 10 && r.u16(at) == 12)
            fullAt = at;
        else if (platform == 3 && encoding == 1 && r.u16(at) == 4)
            bmpAt = at;
    }
    if (fullAt >= 0)
        map = readFormat12(r, fullAt);
    else if (bmpAt >= 0)
        map = readFormat4(r, bmpAt);
    if (!map)
        return fontData;

    bool added = false;
    QStringDecoder cp1252("windows-1252");
    // Only bytes missing from the map are filled. Each takes the glyph of the character it decodes
    // to in windows-1252, when that character lies above 0xFF and has a glyph.
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        if (map->count(quint32(byte)))
            continue;
        const char raw = static_cast<char>(byte);
        const QString mapped = cp1252.decode(QByteArrayView(&raw, 1));
        if (mapped.size() != 1 || mapped.at(0).unicode() <= 0xFF)
            continue;
        if (const auto found = map->find(mapped.at(0).unicode()); found != map->end()) {
            (*map)[quint32(byte)] = found->second;
            added = true;
        }
    }
    // Every byte also at U+F000 + byte (as symbol fonts have it): text engines drop DEL, the
    // C1 codes and the soft hyphen from what they draw, but draw private-use characters.
    for (quint32 byte = 0x20; byte <= 0xFF; ++byte) {
        const auto found = map->find(byte);
        // An existing entry at the private-use code point wins, and bytes without a glyph are
        // skipped. Because this loop runs after the one above, bytes added there are copied too.
        if (found != map->end() && !map->count(privateUseBase + byte)) {
            (*map)[privateUseBase + byte] = found->second;
            added = true;
        }
    }
    if (!added)
        return fontData;

    // A new cmap with the BMP map (3,1) and, when the font had one, the full map (3,10).
    const QByteArray bmp = format4(*map);
    // The full map is written when the font had one, or when a format 4 table would be too long
    // for its 16-bit length field. In that case the BMP subtable is left out.
    const bool withFull = fullAt >= 0 || bmp.size() > 0xFFFF;
    const QByteArray full = withFull ? format12(*map) : QByteArray();
    const bool withBmp = bmp.size() <= 0xFFFF;
    QByteArray newCmap;
    put16(newCmap, 0);
    put16(newCmap, int(withBmp) + int(withFull));
    // Subtable offsets count from the cmap start: a 4-byte header plus 8 bytes per record. With
    // both subtables, the BMP one starts at 12 and the full one at 12 + bmp.size().
    quint32 offset = 4 + 8 * (int(withBmp) + int(withFull));
    if (withBmp) {
        put16(newCmap, 3);
        put16(newCmap, 1);
        put32(newCmap, offset);
        offset += bmp.size();
    }
    if (withFull) {
        put16(newCmap, 3);
        put16(newCmap, 10);
        put32(newCmap, offset);
    }
    if (withBmp)
        newCmap += bmp;
    newCmap += full;

    // Same tables in the same order, each 4-byte aligned, the cmap replaced.
    QByteArray out = fontData.left(12 + 16 * numTables);
    for (int i = 0; i < numTables; ++i) {
        const qint64 record = 12 + 16 * i;
        QByteArray table = i == cmapIndex ? newCmap : fontData.mid(r.u32(record + 8), r.u32(record + 12));
        // Only the cmap checksum is recomputed, since every other table's bytes are copied
        // unchanged.
        const quint32 checksum = i == cmapIndex ? tableChecksum(table) : r.u32(record + 4);
        qToBigEndian<quint32>(checksum, out.data() + record + 4);
        qToBigEndian<quint32>(quint32(out.size()), out.data() + record + 8);
        qToBigEndian<quint32>(quint32(table.size()), out.data() + record + 12);
        out += table;
        out.append(QByteArray((4 - out.size() % 4) % 4, '\0'));
    }
    return out;
}

} // namespace FontCodePage
