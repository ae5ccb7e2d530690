#pragma once

#include <QString>

// The working copy of a college data file: "convo.dbf" in the data folder's DBFS folder. Each run
// deletes the copy of the run before, copies its data file in and reads the copy; the copy stays
// after the run.
class DbfWorkingCopy
{
public:
    static QString folderName() { return QStringLiteral("DBFS"); }
    static QString fileName() { return QStringLiteral("convo.dbf"); }
    static QString path();

    // Deletes the old copy, creates DBFS when missing and copies source in; false with an error
    // naming what failed.
    static bool make(const QString &source, QString *error);
};
