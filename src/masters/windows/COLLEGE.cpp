/*
 * Opens the college grid window: a GridMasterForm with the college texts, a name column 42.6 wide
 * and CodeTable::college(), then styled.
 */
#include "COLLEGE.h"

#include "core/admin/ApplyAppearance.h"

COLLEGE::COLLEGE(QWidget *parent)
    : GridMasterForm({QStringLiteral("COLLEGE"), QStringLiteral("Colleges . . ."), QStringLiteral("College Code"),
                      QStringLiteral("College Name"), 42.6, QStringLiteral("College")},
                     CodeTable::college(), parent)
{
    ApplyAppearance(this);
}
