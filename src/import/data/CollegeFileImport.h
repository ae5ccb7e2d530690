#pragma once

#include "import/data/CnvFile.h"
#include "import/data/ImportReport.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class Session;
class StudentUpload;

// How one college data file went.
struct CnvImportResult
{
    enum class Outcome { Imported, Failed };
    Outcome outcome = Outcome::Imported;
    int total = 0; // rows of the file, skipped ones included
    int added = 0;
    int corrected = 0;
    int uploaded = 0;      // rows the online list took
    int alreadyOnline = 0; // rows sent that the online list held already
    QList<ImportSkip> skipped;
    QString error;       // Failed: what, where and why; nothing of the file was written
    QString notUploaded; // Imported here, but the upload that follows the commit failed: why
};

// Imports one college data file (colleges, degrees or students) into the main database: every row
// is read and checked first, then the rows are planned (add, correct, skip with the reason, or ask),
// the questions are asked, and everything is written in one transaction, so a bad row or a failure
// leaves the file's rows all unwritten. A student file's upload follows that commit, so a file the
// database refuses never reaches the online list.
class CollegeFileImport
{
public:
    // The folder import looks candidates up in every convocation, asks before it moves one, and
    // has the institutions' variants; the single-file import looks in the signed-in convocation.
    enum class Run { Folder, SingleFile };

    struct Options
    {
        Run run = Run::Folder;
        QString unitCode;
        QString convoCode;
        QString userName;
        bool onlineOnly = false; // the upload alone: the local tables stay unchanged

        // The signed-in operator's institution, convocation and name.
        static Options of(const Session &session, Run run);
    };

    struct Listener
    {
        std::function<void(const QString &)> status;
        std::function<void(int)> percent;
        // The improvement question; true for Yes. Unset answers No.
        std::function<bool(const QString &)> ask;
    };

    CollegeFileImport(const QSqlDatabase &db, const Options &options, const Listener &listener = {},
                      StudentUpload *upload = nullptr);

    CnvImportResult importFile(const QString &path, DbfKind kind);

    static QString improvementQuestion(const QString &regNo, const QString &convoCode, const QString &previous);
    static QString nothingImported() { return QStringLiteral("Nothing of this file was imported."); }

private:
    CnvImportResult importCodes(const CnvFile &file, const QString &fileName, DbfKind kind);
    CnvImportResult importStudents(const CnvFile &file, const QString &fileName);

    void status(const QString &text) const;

    QSqlDatabase m_db;
    Options m_options;
    Listener m_listener;
    StudentUpload *m_upload;
};
