#pragma once

#include <QDateTime>
#include <QString>

class Workbook;

// Hands a finished file to the desktop's default application. Tests install their own.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    virtual bool open(const QString &path) = 0;

    // The opener in force; the desktop one unless a test installed another.
    static DesktopOpener *current();
    // Installs an opener (nullptr restores the desktop one); the caller keeps ownership.
    static void install(DesktopOpener *opener);
};

struct SavedWorkbook
{
    QString path;
    QString error;
    bool opened = false;
    bool ok() const { return error.isEmpty(); }
};

// Where finished workbooks go: the data folder's Workbooks/, one new file per run, left open for
// the user as a spreadsheet program would leave it.
class WorkbookFiles
{
public:
    static QString folder();
    // "<what> yyyy-MM-dd HH-mm-ss.xlsx"; characters that do not belong in a file name become '_'.
    static QString fileName(const QString &what, const QDateTime &when);
    // Writes the workbook under a new name in folder() and opens it (see openForUser).
    static SavedWorkbook saveAndOpen(const Workbook &workbook, const QString &what,
                                     const QDateTime &when = QDateTime::currentDateTime());
    // Opens a file with the desktop's default application, unless DQX_NO_OPEN is set.
    static bool openForUser(const QString &path);
};
