#pragma once

#include "core/forms/GridEntryRows.h"

// The look-up lists of the cancellation windows: codes with a printed certificate in the convocation.
namespace PrintedLookups {

HelpCondition degrees(const QString &convoCode);
HelpCondition colleges(const QString &degree, const QString &convoCode);

} // namespace PrintedLookups
