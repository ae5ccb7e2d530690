#pragma once

#include "import/data/CollegeFileImport.h"

#include <QStringList>

// The folder import: every "*.cnv" file of a folder, in name order without regard to case, each
// by the three characters in front of ".cnv" (COL, DEG, STU). A file whose kind text is none of
// them is passed over and named; the first file that fails stops the run, and the files before
// it stay imported. With the upload, its settings are read before the first file, and a run that
// cannot read them imports nothing. A student file imported here whose upload then fails does not
// stop the run: the closing message names it and how to upload it.
class FolderImport
{
public:
    struct Listener
    {
        CollegeFileImport::Listener file;
        std::function<void(const QString &)> caption;
        // The file about to be imported, as it stands in the list.
        std::function<void(int)> fileStarted;
    };

    struct Result
    {
        bool completed = true;
        bool refused = false; // stopped before the first file: the error alone says why
        int files = 0;
        int imported = 0; // files read and written
        int added = 0;
        int corrected = 0;
        bool withUpload = false; // the student lists were sent online
        int uploaded = 0;        // rows the online list took
        int alreadyOnline = 0;
        QList<ImportSkip> notUploaded; // files imported here whose upload failed: the file, why
        QList<ImportSkip> skipped; // "<file> record n"
        QStringList passedOver;
        QString error; // the failing file's message
    };

    static QString caption() { return QStringLiteral("Import Data Directorywise . . ."); }
    static QString captionDuring(int files, int done);

    // The folder's data files in the order the run takes them.
    static QStringList files(const QString &folder);

    static Result run(const QSqlDatabase &db, const QString &folder, const CollegeFileImport::Options &options,
                      const Listener &listener = {}, StudentUpload *upload = nullptr);

    static QString closingMessage(const Result &result);
    static QString successText() { return QStringLiteral("Imported data Successfully"); }
};
