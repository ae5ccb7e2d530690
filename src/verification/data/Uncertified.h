#pragma once

#include <QString>

// A candidate without a certificate number: a number of blanks counts as none, as the
// certificate runs read it.
inline const QString kUncertified = QStringLiteral("coalesce(trim(fcertno),'') = ''");
