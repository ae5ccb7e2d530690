/*
 * Chooses and keeps the REPnnn.Prn file of a report window. firstFreePath lists the folder once
 * and takes the lowest unused number, and path() keeps that choice until forget or remove clears
 * it.
 */
#include "ReportFile.h"

#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

QString ReportFile::fileName(int number)
{
    // Three digits with leading zeros: 7 gives REP007.Prn.
    return QStringLiteral("REP%1.Prn").arg(number, 3, 10, QLatin1Char('0'));
}

QString ReportFile::firstFreePath(const QString &folder)
{
    // One listing instead of up to 999 look-ups; rep001.prn counts as taken as well.
    QSet<QString> taken;
    // Hidden and system entries and folders count as taken too, so a name present in any form is
    // not chosen.
    const QStringList entries = QDir(folder).entryList({QStringLiteral("rep*.prn")}, QDir::AllEntries | QDir::NoDotAndDotDot
                                                                                        | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        taken.insert(entry.toLower());
    for (int number = 1; number <= LastNumber; ++number) {
        const QString name = fileName(number);
        if (!taken.contains(name.toLower()))
            return QDir(folder).filePath(name);
    }
    return {};
}

QString ReportFile::path()
{
    if (m_path.isEmpty())
        m_path = firstFreePath(DataFolder::root());
    return m_path;
}

void ReportFile::remove()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}
