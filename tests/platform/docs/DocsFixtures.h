#pragma once

#include "platform/docs/DocumentCursor.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

// Pictures and helpers the document tests share.
namespace DocsFixtures {

// A solid JPEG of the given pixels and resolution (0: no resolution stored).
inline QString solidJpeg(const QTemporaryDir &dir, const QString &name, QSize pixels, QColor colour, int dpi = 0)
{
    QImage img(pixels, QImage::Format_RGB32);
    img.fill(colour);
    if (dpi > 0) {
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    const QString path = dir.filePath(name);
    img.save(path, "JPEG", 95);
    return path;
}

// The bounding box, in image pixels, of the pixels close to a colour.
inline QRect colourBox(const QImage &image, QColor colour, int tolerance = 60)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                < tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Runs a poppler tool; its standard output, or nothing when it failed.
inline std::optional<QByteArray> run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// The text pdftotext finds, its lines without empty ones.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), args).value_or(QByteArray()));
    text.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('\n')).trimmed();
}

// A certificate-like test page: seal at 3.65 in / 10.1 in at its own size (red, 96 x 96 px, no
// resolution stored, so 72 x 72 pt), a 90 x 40 pt blue picture at 6.2 in / 10.7 in.
inline Document sealPage(const QTemporaryDir &dir)
{
    Document doc;
    DocumentCursor c(doc);
    c.setFontName(QStringLiteral("Liberation Serif"));
    c.setAlignment(Alignment::Center);
    c.typeText(QStringLiteral("Given under the seal of the University."));
    c.typeParagraph();
    c.addFloatingPicture(solidJpeg(dir, QStringLiteral("seal.jpg"), {96, 96}, Qt::red),
                         {pointsFromInches(3.65), pointsFromInches(10.1)});
    c.addFloatingPicture(solidJpeg(dir, QStringLiteral("vc.jpg"), {200, 100}, Qt::blue, 300),
                         {pointsFromInches(6.2), pointsFromInches(10.7)}, {90, 40});
    return doc;
}

} // namespace DocsFixtures
