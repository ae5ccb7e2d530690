#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh, empty data folder for one test; the program's data folder points at it while it lives.
class TestDataFolder
{
public:
    TestDataFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes a file (creating folders) below the data folder.
    void write(const QString &name, const QByteArray &content = {}) const;

    // The project's source folder (for sample configuration and fixtures): DQX_SOURCE_DIR when set,
    // else the folder the tests were built from.
    static QString sourceDir();

private:
    QTemporaryDir m_dir;
};
