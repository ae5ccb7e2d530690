/*
 * Runs LibreOffice without a window to convert a workbook, and reads the CSV text it writes. Both
 * conversions go through run and differ only in their filter string. parse turns CSV text into
 * rows of fields, and trimmed drops the trailing empty fields and rows.
 */
#include "LibreOfficeCsv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace LibreOfficeCsv {

namespace {

bool run(const QString &workbook, const QString &filter, const QString &outFolder, const QString &profileFolder,
         QString *error)
{
    QProcess convert;
    convert.start(program(), {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder).toString(),
                              QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outFolder, workbook});
    // A separate profile folder is passed as a URL, so the conversion uses its own user profile.
    // When program() is empty, the start fails and this branch is taken. A timeout after 180
    // seconds or a non-zero exit puts the error output into *error, which must not be null.
    if (!convert.waitForFinished(180'000) || convert.exitCode() != 0) {
        *error = QString::fromLocal8Bit(convert.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
}

bool convertSheets(const QString &workbook, const QString &outFolder, const QString &profileFolder, QString *error)
{
    // UTF-8, every sheet to a file of its own.
    return run(workbook, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
               outFolder, profileFolder, error);
}

bool convertToXlsx(const QString &workbook, const QString &outFolder, const QString &profileFolder, QString *error)
{
    return run(workbook, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), outFolder, profileFolder, error);
}

QList<QStringList> parse(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Inside quotes, a doubled quote adds one quote, while commas, line feeds and carriage returns
    // are kept. Outside quotes, a comma ends a field, a line feed ends a row and a carriage return
    // is dropped. For example, a,"b,""c"" then CR LF gives the row a | b,"c".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // The last row is added only if the text does not end in a line feed and that row holds
    // something, so "x\n" gives one row and empty text gives none.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

QList<QStringList> trimmed(QList<QStringList> rows)
{
    // Trailing empty fields go first, so a row of only empty fields becomes empty and is then
    // dropped if it is at the end. Empty rows in the middle stay: [[a,"",""],["",""]] becomes
    // [[a]].
    for (QStringList &row : rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace LibreOfficeCsv
