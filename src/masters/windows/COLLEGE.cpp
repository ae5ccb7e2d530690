#include "COLLEGE.h"

COLLEGE::COLLEGE(QWidget *parent)
    : GridMasterForm({QStringLiteral("COLLEGE"), QStringLiteral("Colleges . . ."), QStringLiteral("College Code"),
                      QStringLiteral("College Name"), 42.6, QStringLiteral("College")},
                     CodeTable::college(), parent)
{
}
