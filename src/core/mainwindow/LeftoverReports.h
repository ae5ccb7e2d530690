#pragma once

#include <QString>
#include <QStringList>

// Report files a run left behind (REP001.Prn .. REP999.Prn and their .txt/.doc copies) are
// deleted when the main window loads. Files of any other name stay.
namespace LeftoverReports {

// Deletes them in folder and returns the names deleted.
QStringList remove(const QString &folder);

} // namespace LeftoverReports
