/*
 * Paints one laid-out page by walking its items in order: glyph runs in their colour, pictures
 * through a small cache of decoded images, and lines with flat caps. Italic runs whose face is
 * upright get a shear. The painter's state is saved before the page and restored after it, so the
 * caller's transform, pen and hints come back unchanged.
 */
#include "PagePainter.h"

#include "FontEmbedder.h"
#include "PictureStore.h"

#include <QCache>
#include <QPainter>

namespace {

// Decoded pictures, so that turning preview pages does not decode them again.
QImage decoded(const PagePicture &picture)
{
    // QCache gives each insert here a cost of 1, so it holds up to eight images and owns the
    // QImage copies put into it.
    static QCache<QString, QImage> cache(8);
    // The key joins the picture's address, path, brightness and contrast, so a change in either
    // look value makes a new entry and a new decode.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(quintptr(picture.picture.get()))
                            .arg(picture.picture->path)
                            .arg(picture.look.brightness)
                            .arg(picture.look.contrast);
    if (QImage *hit = cache.object(key))
        return *hit;
    const QImage img = PictureStore::image(*picture.picture, picture.look);
    cache.insert(key, new QImage(img));
    return img;
}

} // namespace

void paintPage(QPainter &painter, const LaidOutPage &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageItem &item : page.items) {
        if (const auto *g = std::get_if<PageGlyphs>(&item)) {
            painter.setPen(g->color);
            if (g->italic && !FontEmbedder::isItalicFace(g->glyphs.rawFont())) {
                // Slants an upright face about its baseline, as the PDF writer does.
                const double baseline = g->glyphs.positions().value(0).y();
                painter.save();
                painter.translate(0, baseline);
                painter.shear(-0.2126, 0);
                painter.translate(0, -baseline);
                painter.drawGlyphRun(QPointF(0, 0), g->glyphs);
                painter.restore();
            } else {
                painter.drawGlyphRun(QPointF(0, 0), g->glyphs);
            }
        } else if (const auto *p = std::get_if<PagePicture>(&item)) {
            painter.drawImage(p->rect, decoded(*p));
        } else {
            const auto &l = std::get<PageLine>(item);
            painter.setPen(QPen(l.color, l.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(l.line);
        }
    }
    painter.restore();
}
