#pragma once

#include <QStringList>

// Names for a message that may have to name many (register numbers a run left out or did not
// change): the first `shown` joined by ", ", then " and N more" for the rest.
QString listedNames(const QStringList &names, qsizetype shown = 20);
