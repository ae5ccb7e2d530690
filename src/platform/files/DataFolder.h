#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The data folder holds the settings file, marker files, the database, photos, reports and
// every other file the program reads or writes. Set once at start (or by a test).
class DataFolder
{
public:
    // --home DIR on the command line, else DQX_HOME, else ~/.local/share/dqx.
    static QString resolve(const QStringList &arguments);
    static void setRoot(const QString &path);
    static QString root();

    // Path of a file or folder directly under the data folder.
    static QString path(const QString &name);
    // Creates a sub-folder of the data folder when missing and returns its path.
    static QString ensureFolder(const QString &name);

    // True when the name is a plain file name: no '/', '\\' or "..", not empty.
    static bool isPlainName(const QString &name);
    // A file or folder named by data inside folder; nothing when the name would leave it.
    static std::optional<QString> childPath(const QString &folder, const QString &name);
    // Finds name in folder without regard to case; the empty text when absent.
    static QString findNoCase(const QString &folder, const QString &name);
};
