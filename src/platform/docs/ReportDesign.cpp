/*
 * Looks up labels by name and turns a report design into one A4 portrait document. The design's
 * margins become the page margins, and each label becomes a text box set with the label's font,
 * size, weight, alignment and single line spacing, placed at its offset plus the margin. The
 * cursor returns to the main text after each label.
 */
#include "ReportDesign.h"

#include "platform/docs/DocumentCursor.h"

const DesignLabel *ReportDesign::label(const QString &labelName) const
{
    // The first label whose name matches without regard to case is returned, so a duplicate name
    // behind it cannot be found.
    for (const DesignLabel &l : labels)
        if (l.name.compare(labelName, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

DesignLabel *ReportDesign::label(const QString &labelName)
{
    return const_cast<DesignLabel *>(std::as_const(*this).label(labelName));
}

Document designPage(const ReportDesign &design)
{
    Document document;
    DocumentCursor cursor(document);
    PageSetup &page = cursor.pageSetup();
    page.paper = PaperSize::A4;
    page.orientation = Orientation::Portrait;
    page.topMargin = pointsFromTwips(design.topMargin);
    page.leftMargin = pointsFromTwips(design.leftMargin);
    page.rightMargin = page.leftMargin;
    page.bottomMargin = page.topMargin;
    for (const DesignLabel &l : design.labels) {
        // Margin and offset are added as 64-bit numbers before conversion, so large twip values
        // cannot overflow int. A left margin of 1440 plus a left of 720 gives 2160 twips, which is
        // 108 pt.
        cursor.enterTextBox(QRectF(pointsFromTwips(design.leftMargin + qint64(l.left)),
                                   pointsFromTwips(design.topMargin + qint64(l.top)), pointsFromTwips(l.width),
                                   pointsFromTwips(l.height)),
                            false);
        CharFormat format;
        format.fontName = l.fontName;
        format.size = l.fontSize;
        format.bold = l.bold;
        cursor.setCharFormat(format);
        cursor.setAlignment(l.alignment);
        cursor.setLineSpacing(LineSpacing::lines(1));
        cursor.typeText(l.caption);
        cursor.enterMainText();
    }
    return document;
}
