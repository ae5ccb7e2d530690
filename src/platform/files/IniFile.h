#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A Windows-style profile file ("[SECTION]" and "KEY=value" lines), read and written as plain
// text so values keep every character (no quoting or escaping). Keys and sections are found
// without regard to case. Files are read as UTF-8, or as Latin-1 when they are not valid UTF-8.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    bool exists() const;
    // The value of key in section; the empty text when either is missing.
    QString value(const QString &section, const QString &key) const;
    QStringList keys(const QString &section) const;
    // Sets one key and writes the file at once (created with mode 0600, kept at 0600).
    bool setValue(const QString &section, const QString &key, const QString &value);

    QString path() const { return m_path; }

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    void load();
    bool save() const;

    QString m_path;
    QList<Section> m_sections;
};
