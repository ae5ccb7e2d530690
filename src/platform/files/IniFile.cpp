/*
 * Loads the whole profile into an ordered list of sections with their key/value pairs when the
 * object is built. Lookups then search that list without regard to case. setValue changes or adds
 * one pair and writes every section back at once through a save file. Blank lines, comment lines
 * and pairs before the first section are not kept, so a save writes the file without them.
 */
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    load();
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void IniFile::load()
{
    // A file that is missing or cannot be opened leaves no sections, so every lookup gives the
    // empty text.
    m_sections.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Decoding is all or nothing: a single invalid UTF-8 sequence makes the whole file Latin-1.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // A repeated section header adds a second Section with the same name rather than
            // merging the two.
            m_sections.append({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || m_sections.isEmpty())
            continue;
        // The key is trimmed, but the value is everything after the first '=' as written. For
        // "Path = C:\x ", the value is " C:\x " with both spaces.
        m_sections.last().entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

QString IniFile::value(const QString &section, const QString &key) const
{
    // With duplicate sections or keys, the first match in file order wins.
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto &entry : s.entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return entry.second;
        }
    }
    return {};
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    // Gathers the keys of every section of that name, in file order, duplicates included.
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            for (const auto &entry : s.entries)
                result << entry.first;
        }
    }
    return result;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *target = nullptr;
    // Only the first section of that name is changed; a new one goes at the end of the file.
    for (Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            target = &s;
            break;
        }
    }
    if (!target) {
        m_sections.append({section, {}});
        target = &m_sections.last();
    }
    bool found = false;
    for (auto &entry : target->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            found = true;
            break;
        }
    }
    if (!found)
        target->entries.append({key, value});
    return save();
}

bool IniFile::save() const
{
    QByteArray out;
    for (const Section &s : m_sections) {
        // Always writes CRLF line ends and UTF-8, whatever the file was read as.
        out += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto &entry : s.entries)
            out += entry.first.toUtf8() + '=' + entry.second.toUtf8() + "\r\n";
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The mode is set on the save file before writing, so the file committed over the old one
    // keeps owner-only read and write rights.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(out);
    // Nothing replaces the existing file unless commit succeeds, so a failed write leaves the old
    // file whole.
    return file.commit();
}
