/*
 * Loads picture files and applies a brightness and contrast look to them. load reads a file's
 * bytes once, finds a JPEG's size, components and resolution from its markers without decoding it,
 * decodes other formats through Qt to find their size, and works out the natural size in points.
 * Results are kept in a mutex-guarded cache of eight paths, checked against the file's
 * modification time and size and evicted by least recent use. image decodes the bytes on each call
 * and maps every colour channel through a 256-entry table.
 */
#include "PictureStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>

namespace {

quint16 be16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

// Reads size, components and resolution from a JPEG's markers without decoding it.
bool scanJpeg(PictureData &pic, double &dpiX, double &dpiY)
{
    const auto *p = reinterpret_cast<const uchar *>(pic.bytes.constData());
    const qsizetype n = pic.bytes.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    qsizetype i = 2;
    // The loop needs four bytes at i (marker and length) before reading a segment; running out of
    // data without a frame header counts as failure.
    while (i + 4 <= n) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const uchar marker = p[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone without a length field, so only the two marker bytes are
        // skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const int len = be16(p + i + 2);
        const uchar *seg = p + i + 4;
        // The length counts its own two bytes, so the segment ends at i + 2 + len, and the next
        // marker is searched for from there.
        if (i + 2 + len > n)
            return false;
        if (marker == 0xE0 && len >= 14 && memcmp(seg, "JFIF", 5) == 0) {
            const int units = seg[7];
            const double x = be16(seg + 8), y = be16(seg + 10);
            if (units == 1 && x > 0 && y > 0) {
                dpiX = x;
                dpiY = y;
            } else if (units == 2 && x > 0 && y > 0) {
                dpiX = x * 2.54;
                dpiY = y * 2.54;
            }
        } else if (marker == 0xEE && len >= 14 && memcmp(seg, "Adobe", 5) == 0) {
            pic.jpegAdobeInverted = true;
        } else if ((marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (len < 8)
                return false;
            // The frame header holds precision, then height and then width, so the QSize is filled
            // width first; scanning stops here, and markers after the first frame header are not
            // read.
            pic.pixels = QSize(be16(seg + 3), be16(seg + 1));
            pic.jpegComponents = seg[5];
            return pic.pixels.isValid() && !pic.pixels.isEmpty();
        }
        i += 2 + len;
    }
    return false;
}

struct CacheEntry
{
    QDateTime modified;
    qint64 size = 0;
    PictureRef picture;
    quint64 lastUse = 0;
};

constexpr int cacheLimit = 8;

} // namespace

namespace PictureStore {

PictureRef load(const QString &path, QString *error)
{
    static QMutex mutex;
    static QHash<QString, CacheEntry> cache;
    static quint64 clock = 0;
    const QMutexLocker lock(&mutex);

    const QFileInfo info(path);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return PictureRef();
    };
    if (!info.isFile())
        return fail(QStringLiteral("Picture file not found: %1").arg(path));
    auto it = cache.find(path);
    // A cached entry is reused only while the file's modification time and size match what was
    // stored, so a replaced file is read again.
    if (it != cache.end() && it->modified == info.lastModified() && it->size == info.size()) {
        it->lastUse = ++clock;
        return it->picture;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read the picture %1: %2").arg(path, file.errorString()));
    auto pic = std::make_shared<PictureData>();
    pic->path = path;
    pic->bytes = file.readAll();
    double dpiX = 96, dpiY = 96;
    // JPEGs with 1, 3 or 4 components can be passed straight into a PDF; any other JPEG is decoded
    // like other formats.
    pic->isJpeg = scanJpeg(*pic, dpiX, dpiY) && (pic->jpegComponents == 1 || pic->jpegComponents == 3
                                                 || pic->jpegComponents == 4);
    if (!pic->isJpeg) {
        // A failed scan may have set the flag before giving up, so it is cleared for pictures that
        // will be decoded.
        pic->jpegAdobeInverted = false;
        QBuffer buffer(&pic->bytes);
        QImageReader reader(&buffer);
        const QImage img = reader.read();
        if (img.isNull())
            return fail(QStringLiteral("Cannot read the picture %1: %2").arg(path, reader.errorString()));
        pic->pixels = img.size();
        // Qt reports its default when the file carries no resolution; only a stored one counts.
        const QString fmt = QString::fromLatin1(reader.format());
        if (fmt == QLatin1String("png") || fmt == QLatin1String("bmp")) {
            const int dpmX = img.dotsPerMeterX(), dpmY = img.dotsPerMeterY();
            if (dpmX > 0 && dpmY > 0 && dpmX != 3780 && dpmX != 2835) {
                dpiX = dpmX * 0.0254;
                dpiY = dpmY * 0.0254;
            }
        }
    }
    // The natural size is in points: 960 pixels at 96 dpi give 720 pt, and at 300 dpi they give
    // 230.4 pt.
    pic->natural = QSizeF(pic->pixels.width() * 72.0 / dpiX, pic->pixels.height() * 72.0 / dpiY);

    // When the cache is full, the entry with the smallest lastUse goes, which is the one used
    // longest ago.
    if (cache.size() >= cacheLimit) {
        auto oldest = cache.begin();
        for (auto c = cache.begin(); c != cache.end(); ++c)
            if (c->lastUse < oldest->lastUse)
                oldest = c;
        cache.erase(oldest);
    }
    cache.insert(path, CacheEntry{info.lastModified(), info.size(), pic, ++clock});
    return pic;
}

QImage image(const PictureData &picture, const PictureLook &look)
{
    QImage img = QImage::fromData(picture.bytes);
    if (img.isNull() || look.isPlain())
        return img;
    // The word processor's brightness and contrast: 0.5 leaves a value alone; contrast scales
    // around the middle grey, brightness shifts towards white or black.
    img = img.convertToFormat(QImage::Format_ARGB32);
    // Contrast 0.5 gives a factor of 1, lower values scale towards 0 (0.25 gives 0.5), higher ones
    // grow as 0.5/(1 - contrast) (0.75 gives 2), and 1 or more gives 255. Brightness adds
    // (brightness - 0.5) × 510, so 1.0 adds 255.
    const double c = look.contrast >= 1.0 ? 255.0 : (look.contrast <= 0.5 ? look.contrast * 2 : 0.5 / (1 - look.contrast));
    const double b = (look.brightness - 0.5) * 2 * 255;
    uchar table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(qBound(0.0, (v - 127.5) * c + 127.5 + b, 255.0));
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            line[x] = qRgba(table[qRed(px)], table[qGreen(px)], table[qBlue(px)], qAlpha(px));
        }
    }
    return img;
}

} // namespace PictureStore
