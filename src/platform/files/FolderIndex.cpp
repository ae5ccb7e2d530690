/*
 * Lists one folder once, including hidden and system entries, into an exact-name set and a
 * case-folded map. find then answers like DataFolder::findNoCase without touching the disk again.
 */
#include "FolderIndex.h"

#include "DataFolder.h"

#include <QDir>
#include <QDirIterator>

FolderIndex::FolderIndex(const QString &folder) : m_folder(QDir::cleanPath(folder))
{
    QDirIterator entries(m_folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        m_names.insert(name);
        // Of two entries that differ only in case, the same one on every run.
        QString &kept = m_folded[name.toCaseFolded()];
        // Keeps the smaller name in UTF-16 order: "AB.jpg" and "Ab.jpg" both fold to "ab.jpg", and
        // "AB.jpg" wins because 'B' (66) sorts before 'b' (98).
        if (kept.isEmpty() || name < kept)
            kept = name;
    }
}

QString FolderIndex::find(const QString &name) const
{
    if (!DataFolder::isPlainName(name))
        return {};
    if (m_names.contains(name))
        return m_folder + QLatin1Char('/') + name;
    const auto folded = m_folded.constFind(name.toCaseFolded());
    return folded == m_folded.constEnd() ? QString() : m_folder + QLatin1Char('/') + *folded;
}
