/*
 * Runs the start-up font check. It loads the data folder's fonts, then reports any required
 * Kannada family still missing both in the log and in a message box, and returns those families.
 */
#include "platform/kannada/KannadaFontCheck.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/kannada/KannadaFonts.h"

QStringList loadKannadaFontsAtStart()
{
    QString gone;
    // When the shared folder is gone, its message takes the place of the missing-fonts warning,
    // and every required family not already installed is returned as missing.
    if (!KannadaFonts::loadFromDataFolder(gone)) {
        qWarning("%s", qPrintable(gone));
        MsgBox(gone, MsgButtons::Ok, MsgIcon::Exclamation);
        return KannadaFonts::missingFamilies();
    }
    const QStringList missing = KannadaFonts::missingFamilies();
    if (!missing.isEmpty()) {
        const QString warning = KannadaFonts::missingFontsWarning(missing);
        qWarning("%s", qPrintable(warning));
        MsgBox(warning, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return missing;
}

bool requireKannadaFont(const QString &family)
{
    if (KannadaFonts::isInstalled(family))
        return true;
    MsgBox(KannadaFonts::missingFontMessage(family), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}
