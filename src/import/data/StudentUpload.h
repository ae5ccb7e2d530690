#pragma once

#include <QString>
#include <QStringList>

// The student list of a student file on its way to the online database. The folder import calls
// prepare() before its first file, start() once a file has rows, addLine() for every student row it
// keeps (the 13 fields in the online table's order) and finish() once its own commit has kept the
// file's rows: a finish that fails leaves the file imported here and not online, and the import says so.
class StudentUpload
{
public:
    virtual ~StudentUpload() = default;

    // Reads what the upload needs before anything is imported; false with *error, and the run
    // then imports nothing.
    virtual bool prepare(QString *error) = 0;
    // Each false with *error saying why; the import then stops the file.
    virtual bool start(QString *error) = 0;
    virtual bool addLine(const QStringList &fields, QString *error) = 0;
    // *uploaded counts the rows the online list took; rows it holds already are passed over and
    // counted in *alreadyOnline.
    virtual bool finish(int *uploaded, int *alreadyOnline, QString *error) = 0;
    // The file's import failed after start(): nothing of it may reach the online database.
    virtual void abandon() {}
};
