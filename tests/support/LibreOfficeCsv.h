#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// LibreOffice as a second reader of the written workbooks: each sheet converted to CSV.
namespace LibreOfficeCsv {

// The LibreOffice program, empty when it is not installed.
QString program();

// Converts every sheet of the workbook into outFolder as "<base>-<sheet>.csv"; false with the
// reason when LibreOffice fails.
bool convertSheets(const QString &workbook, const QString &outFolder, const QString &profileFolder, QString *error);
// Converts the workbook into an .xlsx of LibreOffice's own writing in outFolder.
bool convertToXlsx(const QString &workbook, const QString &outFolder, const QString &profileFolder, QString *error);

// Rows of a CSV text: fields split at commas, quoted fields may hold commas, quotes and line feeds.
QList<QStringList> parse(const QString &text);
// Without the trailing empty fields and rows, which say nothing about the contents.
QList<QStringList> trimmed(QList<QStringList> rows);

} // namespace LibreOfficeCsv
