/*
 * Sets up the class master window on the one-record master form, with a code, an English
 * description and a Kannada description. On each return to browse it withdraws the add command
 * unless the class table reads as empty.
 */
#include "MASCLASS.h"

#include "core/admin/ApplyAppearance.h"
#include "core/session/CommandHost.h"

namespace {

MasterFormSpec classSpec()
{
    using Font = MasterField::Font;
    return {QStringLiteral("MASCLASS"),
            QStringLiteral("Class . . ."),
            {{QStringLiteral("Class Code"), QStringLiteral("Class code"), 5, Font::SansSerif, 80},
             {QStringLiteral("Descpn."), QStringLiteral("Class Description"), 100, Font::SansSerif, 400},
             {QStringLiteral("Descpn. (Kannada)"), QStringLiteral("Class Description in Kannada"), 100, Font::Kannada, 400}},
            QStringLiteral("T0,T1,T2"),
            QStringLiteral("fclasscode, fclassdesc"),
            QStringLiteral("Invalid class")};
}

} // namespace

// afterAppearance runs after ApplyAppearance, so the sans-serif fields get their own font over the
// applied look before the window opens in browse mode.
MASCLASS::MASCLASS(QWidget *parent) : MasterRecordForm(classSpec(), RecordTable::classes(), parent)
{
    ApplyAppearance(this);
    afterAppearance();
}

void MASCLASS::restoreToolbar()
{
    MasterRecordForm::restoreToolbar();
    // A table that cannot be read offers no add either.
    const std::optional<bool> empty = store().isEmpty();
    // isEmpty gives no value when the table cannot be read, so only a definite true leaves add as
    // the base restoreToolbar set it.
    if (empty && *empty)
        return;
    if (CommandHost *h = host())
        h->setCommandEnabled(QStringLiteral("add"), false);
}
