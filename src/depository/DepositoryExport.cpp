/*
 * Runs the two depository exports. Each one reads its rows through DepositoryStore, checks the row
 * counts against maxDataRows, builds the whole workbook with DepositoryWorkbooks and only then
 * saves it through WorkbookFiles. A failed read returns a Failed result carrying the store's last
 * error before any workbook exists. CDSL keeps only awards whose certificate PDF name can be
 * formed and is present in CSV/DCPDF, and after a successful save it lists the rest by reason.
 * NSDL adds the Data sheet only when there are results, giving each register number a picture file
 * name found in the data folder.
 */
#include "DepositoryExport.h"

#include "certificates/printing/CertificateRun.h"
#include "certificates/printing/DepositoryPdf.h"
#include "depository/DepositoryWorkbooks.h"
#include "platform/db/Sql.h"
#include "platform/files/DataFolder.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookFiles.h"

#include <QDir>
#include <QSet>

namespace {

using Result = DepositoryExport::Result;

// Only outcome and message are set, so path stays empty and rows stays 0.
Result failed(const QString &number, const QString &description)
{
    Result r;
    r.outcome = Result::Outcome::Failed;
    r.message = Sql::runtimeErrorMessage(number, description);
    return r;
}

Result failed(const QSqlError &error)
{
    return failed(Sql::errorNumber(error), Sql::errorDescription(error));
}

// The message carries both numbers, e.g. "1048576 rows do not fit on one sheet (at most 1048575)".
Result tooManyRows(qsizetype rows)
{
    return failed(QStringLiteral("6"), QStringLiteral("Overflow: %1 rows do not fit on one sheet (at most %2).")
                                           .arg(rows)
                                           .arg(DepositoryExport::maxDataRows));
}

// A failed save becomes a Failed result built from the saver's error text; a success records where
// the file went and how many data rows it holds.
Result save(const Workbook &book, const QString &what, const QDateTime &when, int rows)
{
    const SavedWorkbook saved = WorkbookFiles::saveAndOpen(book, what, when);
    if (!saved.ok())
        return failed(QStringLiteral("1004"), saved.error);
    Result r;
    r.outcome = Result::Outcome::Written;
    r.path = saved.path;
    r.rows = rows;
    return r;
}

// The plain files of a folder by case-folded name, listed once for the whole run.
QHash<QString, QString> plainFiles(const QString &folder)
{
    QHash<QString, QString> files;
    // Subfolders are not listed. The case-folded key lets "ABC.JPG" be found when looking up
    // "abc.jpg". When two names fold alike, the one listed later replaces the earlier one.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        files.insert(name.toCaseFolded(), name);
    return files;
}

} // namespace

bool DepositoryExport::passedOnly(const QString &answer)
{
    // For example " y " gives true, while "Yes" or an empty answer gives false.
    return answer.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

Result DepositoryExport::cdsl(const Context &context, const DepositoryStore::Range &range)
{
    DepositoryStore store(context.db);
    const std::optional<QList<DepositoryStore::Award>> awards = store.awards(range, context.convoCode);
    if (!awards)
        return failed(store.lastError());
    // Checked before nadId() is read, so an empty selection never touches CONTROL.
    if (awards->isEmpty()) {
        Result r;
        r.outcome = Result::Outcome::NothingSelected;
        r.message = QStringLiteral("No students found for the given range");
        return r;
    }
    const std::optional<QString> nadId = store.nadId();
    if (!nadId)
        return failed(store.lastError());

    const DepositoryPdf::Listing pdfs(QDir(context.dataFolder).filePath(QStringLiteral("CSV/DCPDF")));
    QList<DepositoryWorkbooks::AwardRow> rows;
    QList<std::pair<QString, QString>> left;
    // Awards keep the query's order. An award whose PDF name cannot be formed gets the reason from
    // unnamedReason, one whose file is absent gets a fixed reason, and only the others become
    // workbook rows.
    for (const DepositoryStore::Award &award : *awards) {
        const QString name = DepositoryPdf::fileName(context.unitCode, award.fregno, award.fyear, award.fexamtype);
        if (name.isEmpty())
            left.append({DepositoryPdf::unnamedReason(context.unitCode, award.fregno, award.fyear, award.fexamtype),
                         award.fregno});
        else if (!pdfs.contains(name))
            left.append({QStringLiteral("no certificate PDF file"), award.fregno});
        else
            rows.append({award, name});
    }
    // The limit applies after the filtering, so candidates left out do not count toward it.
    if (rows.size() > maxDataRows)
        return tooManyRows(rows.size());

    Workbook book;
    DepositoryWorkbooks::buildCdsl(book, *nadId, rows, context.unitCode);
    Result r = save(book, QStringLiteral("NAD CDSL"), context.when, int(rows.size()));
    // The left-out list is reported only when the file was written; a failed save keeps the save
    // error as its message.
    if (r.outcome == Result::Outcome::Written && !left.isEmpty()) {
        for (const auto &entry : left)
            r.skipped << entry.second;
        r.message = QStringLiteral("%1 candidate(s) left out of the workbook:\n").arg(left.size())
            + CertificateRun::listByReason(left);
    }
    return r;
}

Result DepositoryExport::nsdl(const Context &context, const QString &answer)
{
    DepositoryStore store(context.db);
    const std::optional<QList<DepositoryStore::Degree>> degrees = store.degrees();
    // Both reads run before the emptiness check, so a failing results read fails the export even
    // when there are no degrees.
    if (!degrees)
        return failed(store.lastError());
    const std::optional<QList<DepositoryStore::Result>> results = store.results(passedOnly(answer));
    if (!results)
        return failed(store.lastError());
    if (degrees->isEmpty()) {
        Result r;
        r.outcome = Result::Outcome::NoWorkbook;
        return r;
    }
    if (degrees->size() > maxDataRows)
        return tooManyRows(degrees->size());
    if (results->size() > maxDataRows)
        return tooManyRows(results->size());

    Workbook book;
    DepositoryWorkbooks::buildProgram(book, *degrees);
    // The folder is listed only when a Data sheet will be made.
    if (!results->isEmpty()) {
        const QHash<QString, QString> pictures = plainFiles(context.dataFolder);
        DepositoryWorkbooks::buildData(book, *results, [&pictures](const QString &regNo) {
            if (!DataFolder::isPlainName(regNo))
                return QString();
            // ".jpg" is tried before ".bmp". The returned name is the register number plus the
            // lower-case extension, not the spelling on disk: "R1.JPG" on disk gives "R1.jpg".
            for (const char *extension : {".jpg", ".bmp"}) {
                const QString name = regNo + QLatin1String(extension);
                if (pictures.contains(name.toCaseFolded()))
                    return name;
            }
            return QString();
        });
    }
    // With degrees but no results, the file holds only the Program sheet and reports 0 rows.
    return save(book, QStringLiteral("NAD NSDL"), context.when, int(results->size()));
}
