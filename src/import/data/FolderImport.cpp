/*
 * Runs the folder import and turns its outcome into the closing text. run lists the folder's files
 * and, when there is an upload, prepares it before the first file. It then passes every file to
 * one shared CollegeFileImport in list order, adding each file's counts, skips and upload failures
 * to Result. It stops at the first file that fails. closingMessage builds the lines shown at the
 * end from that Result alone.
 */
#include "FolderImport.h"

#include "import/data/StudentUpload.h"

#include <QDir>

// done is the index of the file about to start, which counts passed-over files too; with 5 files
// and done 2 the caption shows 2 imported and 3 remaining.
QString FolderImport::captionDuring(int files, int done)
{
    return QStringLiteral("Import Data Directorywise . . . Total Files Selected: %1, Imported Files : %2, "
                          "Remaining Files : %3")
        .arg(files)
        .arg(done)
        .arg(files - done);
}

// Only the names are returned, not paths, and run joins each one with the folder. Unreadable files
// are filtered out here, so they are not counted in files and never appear as passed over.
QStringList FolderImport::files(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.cnv")});
    // The pattern matches any case of the extension.
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

FolderImport::Result FolderImport::run(const QSqlDatabase &db, const QString &folder,
                                       const CollegeFileImport::Options &options, const Listener &listener,
                                       StudentUpload *upload)
{
    Result result;
    const QStringList names = files(folder);
    result.files = int(names.size());
    // This is set before prepare, so a refused run still records that it was meant to upload.
    result.withUpload = upload != nullptr;
    if (upload && !upload->prepare(&result.error)) {
        result.completed = false;
        result.refused = true;
        return result;
    }
    // One importer serves every file, and the listener's file part goes straight to it, so each
    // file's status and percent reach the caller directly.
    CollegeFileImport import(db, options, listener.file, upload);
    for (int i = 0; i < result.files; ++i) {
        const QString &name = names.at(i);
        if (listener.caption)
            listener.caption(captionDuring(result.files, i));
        if (listener.fileStarted)
            listener.fileStarted(i);
        // The percent is reset before every file, including one that is then passed over.
        if (listener.file.percent)
            listener.file.percent(0);
        const CnvFolderKind kind = CnvFile::folderKind(name, options.onlineOnly);
        // A file with no known kind is named in passedOver and is not counted in imported.
        if (!kind.listed || !kind.kind) {
            result.passedOver << name;
            continue;
        }
        if (listener.file.status)
            listener.file.status(QStringLiteral("Importing %1 Data").arg(kind.kindText));
        const CnvImportResult file = import.importFile(QDir(folder).filePath(name), *kind.kind);
        // Returning at once keeps the counts of the files before this one; the failing file adds
        // nothing, and the closing caption is not sent.
        if (file.outcome == CnvImportResult::Outcome::Failed) {
            result.completed = false;
            result.error = file.error;
            return result;
        }
        ++result.imported;
        result.added += file.added;
        result.corrected += file.corrected;
        result.uploaded += file.uploaded;
        result.alreadyOnline += file.alreadyOnline;
        // An upload failure is recorded with an empty middle field, and the run goes on to the
        // next file.
        if (!file.notUploaded.isEmpty())
            result.notUploaded.append({name, QString(), file.notUploaded});
        for (ImportSkip skip : file.skipped) {
            skip.where = name + QLatin1Char(' ') + skip.where.toLower();
            result.skipped.append(skip);
        }
        if (listener.file.status)
            listener.file.status(QString());
    }
    if (listener.caption)
        listener.caption(caption());
    return result;
}

// A refused run answers only its error, with no counts.
QString FolderImport::closingMessage(const Result &result)
{
    if (result.refused)
        return result.error;
    QStringList lines;
    if (!result.completed) {
        lines << result.error;
        // For example, one file imported before the failure gives "1 file before it stays
        // imported."
        if (result.imported > 0)
            lines << (result.imported == 1
                          ? QStringLiteral("1 file before it stays imported.")
                          : QStringLiteral("%1 files before it stay imported.").arg(result.imported));
    } else if (result.notUploaded.isEmpty()) {
        lines << successText();
    }
    for (const ImportSkip &file : result.notUploaded)
        lines << QStringLiteral("%1 was imported here but not uploaded: %2").arg(file.where, file.why);
    if (!result.notUploaded.isEmpty()) {
        const bool one = result.notUploaded.size() == 1;
        // "Online only ?" sends every student file of the folder; that matches the local tables
        // only once every file is imported here.
        lines << (result.completed
                      ? QStringLiteral("To upload %1, tick \"Upload to Online\" and \"Online only ?\" and import "
                                       "this folder again: rows already online are passed over.")
                            .arg(one ? QStringLiteral("it") : QStringLiteral("them"))
                      : QStringLiteral("%1 uploaded when this folder is imported again with \"Upload to Online\" "
                                       "ticked: rows already online are passed over.")
                            .arg(one ? QStringLiteral("It is") : QStringLiteral("They are")));
    }
    // The empty line separates the messages from the counts; the upload counts follow only when
    // the run uploaded.
    lines << QString() << QStringLiteral("Added: %1").arg(result.added)
          << QStringLiteral("Corrected: %1").arg(result.corrected);
    if (result.withUpload)
        lines << QStringLiteral("Uploaded: %1").arg(result.uploaded)
              << QStringLiteral("Already online: %1").arg(result.alreadyOnline);
    lines << QStringLiteral("Skipped: %1").arg(result.skipped.size());
    if (!result.skipped.isEmpty())
        lines << skipLines(result.skipped);
    for (const QString &name : result.passedOver)
        lines << QStringLiteral("Passed over: %1").arg(name);
    // The lines are joined with '\r', not '\n'.
    return lines.join(QLatin1Char('\r'));
}
