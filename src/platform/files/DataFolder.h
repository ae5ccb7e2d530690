#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The data folder holds the settings file, marker files, the database, photos, reports and
// every other file the program reads or writes, except what a shared folder takes. Set once at
// start (or by a test).
class DataFolder
{
public:
    // --home DIR on the command line, else DQX_HOME, else ~/.local/share/dqx.
    static QString resolve(const QStringList &arguments);
    // Sets the data folder and forgets any shared folder. A folder made here is its owner's alone
    // (0700), as it holds candidates' data; an existing one keeps its mode.
    static void setRoot(const QString &path);
    static QString root();

    // Several operators share one set of photographs, depository PDFs, pictures, config/ and fonts/
    // in the folder "[APATH] SHAREDFOLDER" names; without one they lie in the data folder. A relative
    // path is taken from the data folder. False, with why, when the folder is missing or cannot be
    // written: nothing is changed then.
    static bool setSharedRoot(const QString &path, QString *why = nullptr);

    // Path of a file or folder of this operator's own (the settings, the database, reports, CSV,
    // Workbooks, ...). The shared files come from shared() alone.
    static QString path(const QString &name);
    // Path of a shared file or folder: Photos, CSV/DCPDF, config, fonts, img and the pictures
    // (seal.jpg, vc.jpg, ...) with what lies below them; the empty name gives the folder of the
    // pictures itself. Nothing while the shared folder is gone, `missing` then holding the message
    // that names it: a reader refuses rather than take a dropped share for an empty folder.
    [[nodiscard]] static std::optional<QString> shared(const QString &name, QString &missing);
    // Where a file or folder lies, shared or not, for a message to name it; never read from it.
    static QString shownPath(const QString &name);
    // Nothing while the shared folder (when one is set) is there; else the message that names it.
    // A share that drops during the day takes that folder with it.
    static std::optional<QString> sharedFolderMissing();
    // A message as the cause inside a text that says itself what was done and what not: the
    // shared folder's message without its "nothing was written"; any other message unchanged.
    static QString asCause(const QString &message);
    // Creates the folder when missing and returns its path. Below the shared folder only the
    // folders inside it are made: when the shared folder itself is gone, nothing is made (not
    // even on the local disk under its old path) and the empty text is returned, *why saying so.
    static QString ensureFolder(const QString &name, QString *why = nullptr);

    // True when the name is a plain file name: no '/', '\\' or "..", not empty.
    static bool isPlainName(const QString &name);
    // A file or folder named by data inside folder; nothing when the name would leave it.
    static std::optional<QString> childPath(const QString &folder, const QString &name);
    // Finds name in folder without regard to case; the empty text when absent.
    static QString findNoCase(const QString &folder, const QString &name);
};
