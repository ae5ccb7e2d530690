/*
 * Produces the depository PDF of one certificate. watermarkPath looks for the picture inside an
 * img subfolder of the pictures' folder. ExportCertificatePdf works on a local Document made from
 * the page, puts the watermark into the header layer when a path is given, adds the certificate
 * number in a small text box near the top right, and hands the result to PdfExport::writeDocument.
 */
#include "CertificatePdfExport.h"

#include "platform/docs/DocumentCursor.h"
#include "platform/docs/PdfExport.h"
#include "platform/files/DataFolder.h"

namespace CertificatePdfExport {

QString watermarkPath(const QString &pictureFolder)
{
    const QString img = DataFolder::findNoCase(pictureFolder, QStringLiteral("img"));
    // Two lookups, each ignoring case: the img folder first, then the picture inside it; empty
    // when either is missing.
    return img.isEmpty() ? QString() : DataFolder::findNoCase(img, QStringLiteral("mcwm.jpg"));
}

bool ExportCertificatePdf(const Document &page, const QString &path, const QString &certNo,
                          const QString &watermark, QString *error)
{
    Document document = page;
    DocumentCursor cursor(document);
    if (!watermark.isEmpty()) {
        // A full-width watermark behind every page, its proportions kept, centred on the page.
        cursor.enterHeader();
        if (!cursor.addFloatingPicture(watermark, {})) {
            *error = cursor.lastError();
            return false;
        }
        FloatingShape *shape = cursor.lastShape();
        const QSizeF natural = shape->rect.size();
        const double width = pointsFromInches(8.5);
        // The height follows the picture's proportions: a picture 600 × 800 points wide and high
        // becomes 612 × 816 at 8.5 in wide; a zero natural width gives height 0 instead of a
        // division by zero.
        shape->rect.setSize({width, natural.width() > 0 ? width * natural.height() / natural.width() : 0});
        shape->centerOnPage = true;
        cursor.enterMainText();
    }

    // The box starts 7 in from the left and 0.14 in from the top, 1.5 in wide and 30 points high.
    cursor.enterTextBox(QRectF(pointsFromInches(7.0), pointsFromInches(0.14), pointsFromInches(1.5), 30));
    ParagraphFormat paragraph;
    paragraph.alignment = Alignment::Left;
    paragraph.lineSpacing = LineSpacing::lines(1);
    cursor.setParagraphFormat(paragraph);
    CharFormat format;
    format.fontName = QStringLiteral("Cambria");
    format.size = 15;
    format.bold = true;
    format.italic = true;
    cursor.setCharFormat(format);
    cursor.typeText(certNo);
    // The cursor returns to the main text before the document is written out.
    cursor.enterMainText();

    return PdfExport::writeDocument(document, path, error);
}

} // namespace CertificatePdfExport
