#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The names in one folder, read once: for a run that looks up a file per candidate in a large
// folder (the photographs of a convocation), where DataFolder::findNoCase would read the whole
// folder again for every name it does not find as written.
class FolderIndex
{
public:
    // Reads the folder's entries now; a missing folder has none.
    explicit FolderIndex(const QString &folder);

    // DataFolder::findNoCase's answer from the entries read: the name as written, else an entry
    // whose name differs only in letter case; the empty text when absent or not a plain name.
    QString find(const QString &name) const;

private:
    QString m_folder;
    QSet<QString> m_names;
    QHash<QString, QString> m_folded; // case-folded name -> the entry's own name
};
