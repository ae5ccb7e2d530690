/*
 * Writes a DocumentLayout as the bytes of a PDF file. Writer first collects the glyphs each face
 * uses over every page and embeds each face once as a Type0 font. It then writes one page object
 * per layout page, each with a compressed content stream, and ends with the page tree, catalog,
 * info dictionary, cross-reference table and trailer. Object numbers are reserved or assigned in
 * order, and m_offsets records where each object starts so the xref can be built at the end.
 * Picture encodings are cached across files by encodeImage, behind a mutex.
 */
#include "PdfExport.h"

#include "DocumentFonts.h"
#include "FontEmbedder.h"
#include "PictureStore.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSaveFile>

namespace {

QByteArray num(double v)
{
    if (qAbs(v) < 0.0005)
        return "0";
    QByteArray s = QByteArray::number(v, 'f', 3);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

QByteArray compress(const QByteArray &data)
{
    // qCompress puts a 4-byte length before the zlib stream; dropping those bytes leaves data that
    // /FlateDecode can read.
    return qCompress(data, 6).mid(4);
}

QByteArray colour(const QColor &c)
{
    // Fill and stroke colours use the DeviceRGB operators, so the alpha channel is not written.
    return num(c.redF()) + ' ' + num(c.greenF()) + ' ' + num(c.blueF());
}

// A picture as an image object: its dictionary entries and its stream, encoded once.
struct EncodedImage
{
    QByteArray dict;
    QByteArray data;
    QByteArray maskDict; // empty without transparency
    QByteArray maskData;
};

std::shared_ptr<const EncodedImage> encodeImage(const PictureRef &picture, const PictureLook &look)
{
    struct Entry
    {
        PictureRef picture;
        PictureLook look;
        std::shared_ptr<const EncodedImage> encoded;
    };
    static QMutex mutex;
    // The list is kept as a small most-recently-used list: a hit moves to the end and, past eight
    // entries, the front one is dropped. The mutex lets several exports share it.
    static QList<Entry> cache; // the few pictures every certificate shows, newest last
    const QMutexLocker lock(&mutex);
    for (qsizetype i = 0; i < cache.size(); ++i)
        if (cache[i].picture == picture && cache[i].look == look) {
            cache.move(i, cache.size() - 1);
            return cache.last().encoded;
        }

    auto e = std::make_shared<EncodedImage>();
    // Only a JPEG with a plain look is copied as it is; any brightness or contrast change forces a
    // decode so the look can be applied.
    if (picture->isJpeg && look.isPlain()) {
        // A JPEG goes in as it is: no decoding, no loss.
        const int n = picture->jpegComponents;
        e->dict = "/Width " + QByteArray::number(picture->pixels.width()) + " /Height "
                  + QByteArray::number(picture->pixels.height()) + " /BitsPerComponent 8 /ColorSpace "
                  + (n == 1 ? "/DeviceGray" : n == 4 ? "/DeviceCMYK" : "/DeviceRGB") + " /Filter /DCTDecode";
        // With four components and an Adobe segment seen by the scanner, the Decode array reverses
        // each CMYK channel.
        if (n == 4 && picture->jpegAdobeInverted)
            e->dict += " /Decode [1 0 1 0 1 0 1 0]";
        e->data = picture->bytes;
    } else {
        const QImage img = PictureStore::image(*picture, look);
        // Decoded pictures are written as 8-bit RGB rows packed without scanline padding, which is
        // what the /Width and /Height entries describe.
        const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
        QByteArray raw;
        raw.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y)
            raw.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        e->dict = "/Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height())
                  + " /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode";
        e->data = compress(raw);
        // Transparency goes into a separate grey image that the page object links as /SMask.
        if (img.hasAlphaChannel()) {
            const QImage alpha = img.convertToFormat(QImage::Format_Alpha8);
            QByteArray a;
            for (int y = 0; y < alpha.height(); ++y)
                a.append(reinterpret_cast<const char *>(alpha.constScanLine(y)), alpha.width());
            e->maskDict = "/Width " + QByteArray::number(alpha.width()) + " /Height "
                          + QByteArray::number(alpha.height())
                          + " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode";
            e->maskData = compress(a);
        }
    }
    cache.append({picture, look, e});
    if (cache.size() > 8)
        cache.removeFirst();
    return e;
}

class Writer
{
public:
    QString error() const { return m_error; }

    // The file's bytes, or nothing (see error()) when a font cannot be embedded.
    QByteArray write(const DocumentLayout &layout)
    {
        // The object numbers for the catalog and the page tree are reserved first because the
        // pages must refer to their parent before the tree can list them.
        m_out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        const int catalog = reserve();
        const int pagesObj = reserve();

        // Glyphs of each face over the whole document, so each face is embedded once.
        QHash<QString, QSet<quint32>> used;
        // raw keeps one QRawFont per face key so embed and the error message have a font for each
        // key in used.
        QHash<QString, QRawFont> raw;
        for (const LaidOutPage &page : layout.pages)
            for (const PageItem &item : page.items)
                if (const auto *g = std::get_if<PageGlyphs>(&item)) {
                    const QRawFont font = g->glyphs.rawFont();
                    const QString key = FontEmbedder::faceKey(font);
                    raw.insert(key, font);
                    for (quint32 gid : g->glyphs.glyphIndexes())
                        used[key].insert(gid);
                }
        for (auto it = used.cbegin(); it != used.cend(); ++it) {
            const auto face = FontEmbedder::embed(raw.value(it.key()), it.value());
            // One face that cannot be embedded makes the whole file fail: the error is set and
            // empty bytes are returned, which callers take as failure.
            if (!face) {
                m_error = QStringLiteral("The font \"%1\" cannot be embedded in a PDF file.")
                              .arg(raw.value(it.key()).familyName());
                return {};
            }
            // The index is taken from the count before inserting, so faces get resource names /F0,
            // /F1 and so on in order of embedding.
            m_fonts.insert(it.key(), {face, writeFont(*face), int(m_fonts.size())});
        }

        QList<int> kids;
        for (const LaidOutPage &page : layout.pages)
            kids.append(writePage(page, pagesObj));

        QByteArray k;
        for (int id : kids)
            k += QByteArray::number(id) + " 0 R ";
        writeObject(pagesObj, "<< /Type /Pages /Kids [" + k + "] /Count " + QByteArray::number(kids.size()) + " >>");
        writeObject(catalog, "<< /Type /Catalog /Pages " + ref(pagesObj) + " >>");
        const int info = add("<< /Producer (DQX) /Creator (DQX) >>");

        // The xref counts one more object than were written, for the free object 0. Each entry is
        // a 10-digit offset, so an object at byte 1234 is listed as 0000001234.
        const qsizetype xref = m_out.size();
        m_out += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype off : m_offsets)
            m_out += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " + ref(catalog)
                 + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_out;
    }

private:
    struct FontUse
    {
        std::shared_ptr<const EmbeddedFace> face;
        int object = 0;
        int index = 0;
    };

    static QByteArray ref(int id) { return QByteArray::number(id) + " 0 R"; }

    int reserve()
    {
        m_offsets.append(0);
        // Object numbers start at 1, so object id is stored at m_offsets[id - 1].
        return int(m_offsets.size());
    }
    void writeObject(int id, const QByteArray &body)
    {
        m_offsets[id - 1] = m_out.size();
        m_out += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
    }
    int add(const QByteArray &body)
    {
        const int id = reserve();
        writeObject(id, body);
        return id;
    }
    // /Length is the byte count of data as given, so callers pass streams already compressed when
    // their dict names a filter.
    int addStream(const QByteArray &dict, const QByteArray &data)
    {
        const int id = reserve();
        m_offsets[id - 1] = m_out.size();
        m_out += QByteArray::number(id) + " 0 obj\n<< " + dict + " /Length " + QByteArray::number(data.size())
                 + " >>\nstream\n";
        m_out += data;
        m_out += "\nendstream\nendobj\n";
        return id;
    }

    int writeFont(const EmbeddedFace &face)
    {
        // TrueType outlines go in as /FontFile2; CFF outlines go in as /FontFile3 with /Subtype
        // /OpenType, and only the TrueType CID font gets an identity CIDToGIDMap.
        const int file = addStream(face.cff ? QByteArray("/Subtype /OpenType /Filter /FlateDecode")
                                             : QByteArray("/Filter /FlateDecode"),
                                   face.fontFile);
        const int descriptor = add("<< /Type /FontDescriptor /FontName /" + face.baseFont + ' ' + face.descriptor
                                   + (face.cff ? " /FontFile3 " : " /FontFile2 ") + ref(file) + " >>");
        const int cid = add("<< /Type /Font /Subtype " + QByteArray(face.cff ? "/CIDFontType0" : "/CIDFontType2")
                            + " /BaseFont /" + face.baseFont
                            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                            + " /FontDescriptor " + ref(descriptor) + " /DW 0 /W " + face.widths
                            + (face.cff ? "" : " /CIDToGIDMap /Identity") + " >>");
        const int toUnicode = addStream("/Filter /FlateDecode", face.toUnicode);
        // Identity-H lets the page content name glyph numbers directly as two-byte codes, which is
        // why glyphs() writes each id as four hex digits.
        return add("<< /Type /Font /Subtype /Type0 /BaseFont /" + face.baseFont
                   + " /Encoding /Identity-H /DescendantFonts [" + ref(cid) + "] /ToUnicode " + ref(toUnicode)
                   + " >>");
    }

    void glyphs(QByteArray &s, const PageGlyphs &g, double pageHeight)
    {
        const QString key = FontEmbedder::faceKey(g.glyphs.rawFont());
        const auto it = m_fonts.constFind(key);
        // write embeds every face it finds in the layout before any page is written, so a run is
        // skipped here only when its face key was not collected.
        if (it == m_fonts.constEnd())
            return;
        const EmbeddedFace &face = *it->face;
        const double size = g.glyphs.rawFont().pixelSize();
        const bool fakeBold = g.bold && !face.hasBold;
        const bool fakeItalic = g.italic && !face.hasItalic;
        const QList<quint32> ids = g.glyphs.glyphIndexes();
        const QList<QPointF> pos = g.glyphs.positions();
        s += "BT\n/F" + QByteArray::number(it->index) + ' ' + num(size) + " Tf\n" + colour(g.color) + " rg\n";
        // Bold that the face lacks is drawn by filling and stroking, with a stroke width of 3% of
        // the size: a 10 pt run gets a 0.3 pt outline in the same colour.
        if (fakeBold)
            s += "2 Tr " + num(size * 0.03) + " w " + colour(g.color) + " RG\n";
        const QByteArray skew = fakeItalic ? " 0.2126 " : " 0 ";
        QByteArray tj;
        double expectX = 0;
        double lineY = 0;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QPointF p = pos.value(i);
            // A new baseline starts a new text matrix, whose third entry carries the slant; y is
            // flipped because PDF measures up from the bottom of the page.
            if (i == 0 || qAbs(p.y() - lineY) > 0.001) {
                if (!tj.isEmpty())
                    s += '[' + tj + "] TJ\n";
                tj.clear();
                s += "1 0" + skew + "1 " + num(p.x()) + ' ' + num(pageHeight - p.y()) + " Tm\n";
                lineY = p.y();
            } else if (qAbs(p.x() - expectX) > 0.001) {
                // A gap between the expected and the actual x becomes a TJ adjustment in
                // thousandths of the size. At 10 pt, with a glyph at 100 and an advance of 500,
                // the next glyph is expected at 105; if it sits at 106, the run gets -100, which
                // moves it 1 pt to the right.
                tj += ' ' + num(-(p.x() - expectX) * 1000.0 / size) + ' ';
            }
            tj += '<' + QByteArray::number(ids[i], 16).rightJustified(4, '0') + '>';
            expectX = p.x() + face.advance.value(ids[i]) * size / 1000.0;
        }
        if (!tj.isEmpty())
            s += '[' + tj + "] TJ\n";
        // The render mode is reset so the next run does not stroke unless it asks for bold too.
        s += fakeBold ? "0 Tr\nET\n" : "ET\n";
    }

    int writePage(const LaidOutPage &page, int parent)
    {
        const double h = page.size.height();
        QByteArray s;
        QByteArray xobjects;
        int images = 0;
        for (const PageItem &item : page.items) {
            if (const auto *g = std::get_if<PageGlyphs>(&item)) {
                glyphs(s, *g, h);
            } else if (const auto *p = std::get_if<PagePicture>(&item)) {
                // The encoded bytes come from the shared cache, but each placement writes its own
                // image object into this file.
                const auto img = encodeImage(p->picture, p->look);
                QByteArray extra;
                if (!img->maskDict.isEmpty())
                    extra = " /SMask " + ref(addStream("/Type /XObject /Subtype /Image " + img->maskDict, img->maskData));
                const int id = addStream("/Type /XObject /Subtype /Image " + img->dict + extra, img->data);
                const QByteArray name = "/Im" + QByteArray::number(images++);
                xobjects += name + ' ' + ref(id) + ' ';
                // The cm matrix stretches the unit square of the image to the rectangle; its lower
                // edge is h - rect.bottom() in PDF coordinates.
                s += "q " + num(p->rect.width()) + " 0 0 " + num(p->rect.height()) + ' ' + num(p->rect.x()) + ' '
                     + num(h - p->rect.bottom()) + " cm " + name + " Do Q\n";
            } else {
                const auto &l = std::get<PageLine>(item);
                s += "q " + num(l.width) + " w " + colour(l.color) + " RG " + num(l.line.x1()) + ' '
                     + num(h - l.line.y1()) + " m " + num(l.line.x2()) + ' ' + num(h - l.line.y2()) + " l S Q\n";
            }
        }
        const int content = addStream("/Filter /FlateDecode", compress(s));
        QByteArray fonts;
        // Every page lists every embedded font in its resources, whether or not it uses them.
        for (const FontUse &f : std::as_const(m_fonts))
            fonts += "/F" + QByteArray::number(f.index) + ' ' + ref(f.object) + ' ';
        return add("<< /Type /Page /Parent " + ref(parent) + " /MediaBox [0 0 " + num(page.size.width()) + ' '
                   + num(h) + "] /Resources << /Font << " + fonts + ">> /XObject << " + xobjects
                   + ">> >> /Contents " + ref(content) + " >>");
    }

    QByteArray m_out;
    QString m_error;
    QList<qsizetype> m_offsets;
    QHash<QString, FontUse> m_fonts;
};

} // namespace

namespace PdfExport {

QByteArray toBytes(const DocumentLayout &layout)
{
    return Writer().write(layout);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any existing file as it was.
bool write(const DocumentLayout &layout, const QString &path, QString *error)
{
    Writer writer;
    const QByteArray bytes = writer.write(layout);
    if (bytes.isEmpty()) {
        if (error)
            *error = writer.error();
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeDocument(const Document &document, const QString &path, QString *error)
{
    // The fonts are checked before layout; if checkFonts fails, nothing is laid out or written,
    // and its message stays in *error.
    return DocumentFonts::checkFonts(document, error) && write(layoutDocument(document), path, error);
}

} // namespace PdfExport
