/*
 * Builds the university grid master window over the university code table, naming its window,
 * caption, column headers and noun.
 */
#include "MASUNIV.h"

#include "core/admin/ApplyAppearance.h"

MASUNIV::MASUNIV(QWidget *parent)
    : GridMasterForm({QStringLiteral("MASUNIV"), QStringLiteral("University / Autonomous Colleges . . ."), QStringLiteral("Univ Code"),
                      QStringLiteral("Univ. Name"), 64.12, QStringLiteral("University")},
                     CodeTable::university(), parent)
{
    ApplyAppearance(this);
}
