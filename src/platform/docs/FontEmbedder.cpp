/*
 * Turns a Qt raw font and a set of glyph indices into the parts of a PDF font: a compressed subset
 * font program, a ToUnicode CMap, a /W widths array and font descriptor entries. embed keeps one
 * FaceState per face key in a static table guarded by a mutex. On a key's first call it rebuilds
 * an sfnt from the face's tables and derives the glyph-to-character map and descriptor text once.
 * Later calls add the requested glyphs to the covered set and build a new subset only when a
 * request falls outside it. isItalicFace caches its own per-key style reading.
 */
#include "FontEmbedder.h"

#include "platform/kannada/FontCodePage.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <algorithm>

#include <hb-subset.h>
#include <hb.h>

namespace {

quint32 tag(const char *t)
{
    // Packs a four-character table tag big-endian into one number, so "head" becomes 0x68656164.
    return (quint32(uchar(t[0])) << 24) | (quint32(uchar(t[1])) << 16) | (quint32(uchar(t[2])) << 8) | uchar(t[3]);
}

// Puts the face's tables back together into a font file the subsetter can read.
QByteArray rebuildSfnt(const QRawFont &font, bool &cff)
{
    // Only these outline, metric and hinting tables are copied, and a table the face lacks is
    // skipped.
    static const char *const tags[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                       "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};
    QList<QPair<quint32, QByteArray>> tables;
    for (const char *t : tags) {
        const QByteArray data = font.fontTable(t);
        if (!data.isEmpty())
            tables.append({tag(t), data});
    }
    // The sfnt table directory must list its tables in ascending tag order.
    std::sort(tables.begin(), tables.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    cff = std::any_of(tables.begin(), tables.end(), [](const auto &t) { return t.first == tag("CFF "); });
    const bool glyf = std::any_of(tables.begin(), tables.end(), [](const auto &t) { return t.first == tag("glyf"); });
    // A face with neither CFF nor TrueType outlines yields an empty array, which initFace treats
    // as failure.
    if (!cff && !glyf)
        return {};

    const quint16 n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    // power becomes the largest power of two not above the table count, and log2 its exponent.
    // With 11 tables that gives power 8 and log2 3, so searchRange is 128, entrySelector 3 and
    // rangeShift 176 - 128 = 48.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out(12 + 16 * n, '\0');
    char *h = out.data();
    // The sfnt version is 'OTTO' for CFF outlines and 1.0 for TrueType outlines.
    qToBigEndian<quint32>(cff ? tag("OTTO") : 0x00010000u, h);
    qToBigEndian<quint16>(n, h + 4);
    qToBigEndian<quint16>(quint16(power * 16), h + 6);
    qToBigEndian<quint16>(log2, h + 8);
    qToBigEndian<quint16>(quint16(n * 16 - power * 16), h + 10);
    for (int i = 0; i < n; ++i) {
        const QByteArray &data = tables[i].second;
        char *e = out.data() + 12 + 16 * i;
        qToBigEndian<quint32>(tables[i].first, e);
        qToBigEndian<quint32>(FontCodePage::tableChecksum(data), e + 4);
        // The offset is read before the table is appended, so each table starts where the output
        // ends. Padding to four bytes keeps every later offset aligned: a 54-byte table gets 2
        // zero bytes.
        qToBigEndian<quint32>(quint32(out.size()), e + 8);
        qToBigEndian<quint32>(quint32(data.size()), e + 12);
        out.append(data);
        out.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    }
    return out;
}

QByteArray subset(const QByteArray &sfnt, const QSet<quint32> &glyphs)
{
    // The blob borrows sfnt's bytes without copying, so sfnt has to outlive blob and face, which
    // it does inside this call.
    hb_blob_t *blob = hb_blob_create(sfnt.constData(), unsigned(sfnt.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    QByteArray result;
    if (input) {
        hb_set_t *set = hb_subset_input_glyph_set(input);
        // Glyph 0, the missing-glyph glyph, is always kept.
        hb_set_add(set, 0);
        for (quint32 g : glyphs)
            hb_set_add(set, g);
        // Retaining glyph IDs keeps each glyph at its original index, so the glyph numbers in the
        // layout, the /W array and the ToUnicode entries still match the subset.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char *t : {"GSUB", "GPOS", "GDEF", "kern", "gasp", "name", "post"})
            hb_set_add(drop, HB_TAG(t[0], t[1], t[2], t[3]));
        if (hb_face_t *sub = hb_subset_or_fail(face, input)) {
            hb_blob_t *outBlob = hb_face_reference_blob(sub);
            unsigned len = 0;
            const char *data = hb_blob_get_data(outBlob, &len);
            // The bytes are copied out before the blob is destroyed; a failed subset leaves result
            // empty, and build turns that into null.
            result = QByteArray(data, qsizetype(len));
            hb_blob_destroy(outBlob);
            hb_face_destroy(sub);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return result;
}

QByteArray compress(const QByteArray &data)
{
    // qCompress puts a four-byte big-endian length before the zlib stream; dropping it leaves the
    // plain stream a FlateDecode filter reads.
    return qCompress(data, 6).mid(4); // a zlib stream, without Qt's length prefix
}

QByteArray num(double v)
{
    // Three decimals, then trailing zeros and a bare point are trimmed: 12.500 gives "12.5" and
    // 3.000 gives "3". The dot check keeps "120" whole, and -0.0004 prints "-0.000", trims to "-0"
    // and becomes "0".
    QByteArray s = QByteArray::number(v, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s == "-0" ? QByteArray("0") : s;
}

QByteArray hex4(quint32 v)
{
    // Four uppercase hex digits, zero-padded, so 65 gives "0041".
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

QByteArray toUnicodeCMap(const QList<quint32> &glyphs, const QHash<quint32, char32_t> &unicode)
{
    QList<QByteArray> entries;
    for (quint32 g : glyphs) {
        // A glyph with no known character gets no CMap entry.
        const char32_t u = unicode.value(g, 0);
        if (!u)
            continue;
        QByteArray utf16;
        // A character beyond the BMP becomes a surrogate pair written as two 4-digit units, so
        // U+1F600 gives D83DDE00.
        for (QChar c : QString::fromUcs4(&u, 1))
            utf16 += hex4(c.unicode());
        entries.append('<' + hex4(g) + "> <" + utf16 + '>');
    }
    QByteArray s = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Entries go out in bfchar sections of at most 100 each, the CMap limit per section: 250
    // entries give sections of 100, 100 and 50.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, entries.size() - i);
        s += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j)
            s += entries[j] + '\n';
        s += "endbfchar\n";
    }
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return s;
}

// Per-face cache kept across embed calls: the sfnt, name, descriptor text and character map are
// built once, while covered grows and current is rebuilt from it.
struct FaceState
{
    QRawFont font1000; // the face at 1000 units, so advances are /W values
    QByteArray sfnt;
    bool cff = false;
    QByteArray name;
    QByteArray descriptorBase;
    bool bold = false;
    bool italic = false;
    QHash<quint32, char32_t> unicode;
    // Every glyph any call has asked for; it only grows.
    QSet<quint32> covered;
    // The last subset built from covered, handed back while requests stay inside it.
    std::shared_ptr<const EmbeddedFace> current;
    // Set when no sfnt could be rebuilt, so later calls return null without trying again.
    bool failed = false;
};

QByteArray postscriptName(const QRawFont &font)
{
    QByteArray n;
    // Only ASCII letters, digits and hyphens from "Family-Style" are kept: "Noto Sans-Bold Italic"
    // gives "NotoSans-BoldItalic".
    for (QChar c : font.familyName() + QLatin1Char('-') + font.styleName())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            n += char(c.unicode());
        else if (c == QLatin1Char('-'))
            n += '-';
    return n.isEmpty() ? QByteArray("Font") : n;
}

// What the face itself is, whatever was asked for: a bold cut, a slanted cut.
void faceStyle(const QRawFont &font, bool &bold, bool &italic, double &italicAngle)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray post = font.fontTable("post");
    const QByteArray os2 = font.fontTable("OS/2");
    // post's italicAngle is a 16.16 fixed-point number at offset 4, so 0xFFF40000 gives -12
    // degrees.
    italicAngle = post.size() >= 8 ? qFromBigEndian<qint32>(post.constData() + 4) / 65536.0 : 0;
    // usWeightClass at offset 4 of OS/2, or 400 when the table is too short.
    const int weightClass = os2.size() >= 6 ? qFromBigEndian<quint16>(os2.constData() + 4) : 400;
    // macStyle at offset 44 of head: bit 0 is bold and bit 1 is italic.
    const quint16 macStyle = head.size() >= 46 ? qFromBigEndian<quint16>(head.constData() + 44) : 0;
    bold = weightClass >= 600 || (macStyle & 1);
    italic = italicAngle != 0 || (macStyle & 2);
}

void initFace(FaceState &face, const QRawFont &font)
{
    face.font1000 = font;
    // Advances and metrics at pixel size 1000 come out in the thousandths of an em that the PDF
    // width and descriptor values use.
    face.font1000.setPixelSize(1000);
    face.sfnt = rebuildSfnt(font, face.cff);
    if (face.sfnt.isEmpty()) {
        face.failed = true;
        return;
    }
    face.name = postscriptName(font);
    // Which character each glyph shows, for text extraction: the lowest code point wins.
    QList<QChar> chars;
    chars.reserve(0xFFE0);
    // Every BMP code point from space up, except surrogates and U+FFFE/U+FFFF, is looked up in a
    // single call.
    for (uint u = 0x20; u < 0xFFFE; ++u)
        if (u < 0xD800 || u > 0xDFFF)
            chars.append(QChar(char16_t(u)));
    QList<quint32> glyphs(chars.size());
    int count = int(glyphs.size());
    font.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &count);
    // Walking code points upward and skipping glyphs already present keeps the lowest code point
    // per glyph; glyph 0 means no glyph and is skipped.
    for (int i = 0; i < count && i < chars.size(); ++i)
        if (glyphs[i] && !face.unicode.contains(glyphs[i]))
            face.unicode.insert(glyphs[i], chars[i].unicode());

    const QByteArray head = font.fontTable("head");
    double italicAngle = 0;
    faceStyle(font, face.bold, face.italic, italicAngle);
    // Used when head is shorter than the 54 bytes read below.
    QByteArray bbox = "[0 -250 1000 1000]";
    if (head.size() >= 54) {
        // unitsPerEm sits at offset 18, floored at 16. The box's xMin, yMin, xMax and yMax at
        // offsets 36 to 42 are scaled to 1000 units, so with 2048 units a yMin of -512 gives -250.
        const double upem = qMax<quint16>(16, qFromBigEndian<quint16>(head.constData() + 18));
        auto v = [&](int off) { return num(qFromBigEndian<qint16>(head.constData() + off) * 1000.0 / upem); };
        bbox = '[' + v(36) + ' ' + v(38) + ' ' + v(40) + ' ' + v(42) + ']';
    }
    // Flag 4 is the descriptor's Symbolic bit, and 64 adds Italic. Descent is negated because
    // QRawFont reports it as a positive distance.
    face.descriptorBase = "/Flags " + QByteArray::number(4 + (face.italic ? 64 : 0)) + " /FontBBox " + bbox
                          + " /ItalicAngle " + num(italicAngle) + " /Ascent " + num(face.font1000.ascent())
                          + " /Descent " + num(-face.font1000.descent()) + " /CapHeight "
                          + num(face.font1000.capHeight() > 0 ? face.font1000.capHeight() : face.font1000.ascent())
                          + " /StemV " + QByteArray(face.bold ? "140" : "80");
}

std::shared_ptr<const EmbeddedFace> build(const FaceState &face)
{
    const QByteArray font = subset(face.sfnt, face.covered);
    if (font.isEmpty())
        return nullptr;
    auto e = std::make_shared<EmbeddedFace>();
    // The glyphs are sorted so the CMap and the /W array list them in ascending order.
    QList<quint32> glyphs(face.covered.begin(), face.covered.end());
    std::sort(glyphs.begin(), glyphs.end());
    // The subset tag names the glyph set, so two subsets of a face never share a name.
    QByteArray digest = QCryptographicHash::hash(font, QCryptographicHash::Md5);
    QByteArray tagText;
    for (int i = 0; i < 6; ++i)
        tagText += char('A' + uchar(digest[i]) % 26);
    e->baseFont = tagText + '+' + face.name;
    e->cff = face.cff;
    e->fontFile = compress(font);
    e->toUnicode = compress(toUnicodeCMap(glyphs, face.unicode));
    e->descriptor = face.descriptorBase;
    e->hasBold = face.bold;
    e->hasItalic = face.italic;
    const QList<QPointF> adv = face.font1000.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QByteArray w = "[";
    for (int i = 0; i < glyphs.size(); ++i) {
        e->advance.insert(glyphs[i], adv.value(i).x());
        // Each glyph gets its own "glyph [width]" entry, such as "36 [556] ".
        w += QByteArray::number(glyphs[i]) + " [" + num(adv.value(i).x()) + "] ";
    }
    w += ']';
    e->widths = w;
    return e;
}

} // namespace

namespace FontEmbedder {

QString faceKey(const QRawFont &font)
{
    // The face's own tables name its file: a bold or slanted form the outputs make of an upright
    // face at some size is still that face, and gets no subset of its own.
    const QByteArray head = font.fontTable("head");
    // Without a head table the key falls back to family, style name, weight and style.
    if (head.isEmpty())
        return font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|') +
               QString::number(font.weight()) + QLatin1Char('|') + QString::number(int(font.style()));
    return font.familyName() + QLatin1Char('|') +
           QString::fromLatin1(
               QCryptographicHash::hash(head + font.fontTable("OS/2"), QCryptographicHash::Sha1).toHex());
}

// Caches per face key whether the face itself is italic; the mutex lets concurrent callers share
// one table.
bool isItalicFace(const QRawFont &font)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    const QString key = faceKey(font);
    auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    bool bold = false, italic = false;
    double angle = 0;
    faceStyle(font, bold, italic, angle);
    known.insert(key, italic);
    return italic;
}

std::shared_ptr<const EmbeddedFace> embed(const QRawFont &font, const QSet<quint32> &glyphs)
{
    static QMutex mutex;
    static QHash<QString, FaceState> faces;
    const QMutexLocker lock(&mutex);
    // operator[] creates an empty FaceState the first time a key is seen.
    FaceState &face = faces[faceKey(font)];
    if (face.sfnt.isEmpty() && !face.failed)
        initFace(face, font);
    if (face.failed)
        return nullptr;
    // A request inside the covered set reuses the last subset; a null current, left by a failed
    // build, forces a rebuild.
    if (face.current && face.covered.contains(glyphs))
        return face.current;
    // Glyphs only accumulate, so each new subset holds every glyph asked for so far. An
    // EmbeddedFace handed out earlier is never changed, and a caller holding one keeps a
    // consistent, smaller subset.
    face.covered.unite(glyphs);
    face.current = build(face);
    return face.current;
}

} // namespace FontEmbedder
