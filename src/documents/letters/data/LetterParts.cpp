/*
 * Builds the pieces every covering letter shares: the page layout, the opening block that ends at
 * "To,", the salutation with its subject and body paragraph, and the text of a degree cell.
 * Callers set up the page and type the letterhead into the header first, then call
 * typeLetterStart, type the addressee lines, call typeSubject, and add a table with the templates
 * in LetterParts.h.
 */
#include "LetterParts.h"

#include "Letterhead.h"

namespace LetterParts {

CharFormat newDocumentFormat()
{
    CharFormat format;
    format.fontName = QStringLiteral("Calibri");
    format.size = 11;
    return format;
}

void setUpPage(DocumentCursor &cursor)
{
    PageSetup &page = cursor.pageSetup();
    page.paper = PaperSize::A4;
    page.orientation = Orientation::Portrait;
    page.leftMargin = page.rightMargin = pointsFromInches(0.8);
    page.topMargin = page.bottomMargin = pointsFromInches(0.5);
    page.headerDistance = pointsFromInches(0.3);
}

QString referenceLine(const Letterhead &letterhead)
{
    return QStringLiteral("Ref : ") + letterhead.referencePrefix() + tenTabs + QStringLiteral("Date: ");
}

void typeLetterStart(DocumentCursor &cursor, const Letterhead &letterhead)
{
    // The letterhead leaves the cursor in the header, so the letter must enter the main text
    // before it types anything.
    cursor.enterMainText();
    cursor.setLineSpacing(LineSpacing::lines(1));
    cursor.setSpaceBefore(0);
    cursor.setSpaceAfter(0);
    cursor.setFontSize(11);
    cursor.setBold(true);
    cursor.setFontName(QStringLiteral("Calibri"));
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Left);
    cursor.typeText(referenceLine(letterhead));
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.typeText(QStringLiteral("To,"));
    cursor.typeParagraph();
}

void typeSubject(DocumentCursor &cursor, const QString &subject, const QString &paragraph)
{
    cursor.setBold(true);
    cursor.typeText(QStringLiteral("Sir / Madam,"));
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Left);
    cursor.typeText(QStringLiteral("\tSubject: "));
    // Only the salutation and the "Subject:" label are bold; the subject and the body paragraph
    // are typed plain.
    cursor.setBold(false);
    cursor.typeText(subject);
    cursor.typeParagraph();
    cursor.typeParagraph();
    cursor.setAlignment(Alignment::Justify);
    cursor.setFontSize(11);
    cursor.typeText(QLatin1Char('\t') + paragraph);
    cursor.typeParagraph();
    cursor.typeParagraph();
}

QString degreeCell(const QVariant &description, const QVariant &special)
{
    // The speciality is added after the cut, so the cell can run past 30 characters: a
    // 30-character description with speciality "CS" gives 35.
    QString degree = description.toString().left(cutLength);
    if (!special.toString().isEmpty())
        degree += QStringLiteral(" (") + special.toString() + QLatin1Char(')');
    return degree;
}

} // namespace LetterParts
