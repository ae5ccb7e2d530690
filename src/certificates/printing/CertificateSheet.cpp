#include "CertificateSheet.h"

#include "platform/docs/DocumentLayout.h"
#include "platform/kannada/KannadaFonts.h"

#include <QFileInfo>

namespace CertificateSheet {

namespace {

// Long enough to find the line, short enough for a message.
constexpr int shownCharacters = 40;

// What left the sheet, in the words of the message: "the text "Date of Issue" in "Arial"".
QString what(const SheetOverflow &overflow)
{
    if (!overflow.text.isEmpty()) {
        // Kannada glyph codes read as nonsense in a message: the font says enough.
        if (KannadaFonts::requiredFamilies().contains(overflow.fontName, Qt::CaseInsensitive))
            return QStringLiteral("Kannada text in \"%1\"").arg(overflow.fontName);
        const QString text = overflow.text.size() > shownCharacters
                                 ? overflow.text.left(shownCharacters) + QStringLiteral("...")
                                 : overflow.text;
        return QStringLiteral("the text \"%1\" in \"%2\"").arg(text, overflow.fontName);
    }
    if (!overflow.fontName.isEmpty())
        return QStringLiteral("text in \"%1\"").arg(overflow.fontName);
    if (!overflow.picture.isEmpty())
        return QStringLiteral("the picture ") + QFileInfo(overflow.picture).fileName();
    return overflow.offPaper ? QStringLiteral("a ruled line") : QStringLiteral("empty lines");
}

} // namespace

std::optional<QString> refusal(const Document &certificate, const QString &regNo)
{
    const std::optional<SheetOverflow> overflow = layoutDocument(certificate).firstOverflow();
    if (!overflow)
        return std::nullopt;
    return QStringLiteral("Certificate of Reg. No. %1 does not fit on one sheet (%2). Nothing was printed for it.")
        .arg(regNo,
             what(*overflow) + (overflow->offPaper ? QStringLiteral(" off the paper") : QStringLiteral(" on page 2")));
}

} // namespace CertificateSheet
