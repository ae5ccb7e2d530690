/*
 * Gives each test an empty temporary folder and points the program's data folder at it on
 * construction; files are then written beneath it by relative name.
 */
#include "TestDataFolder.h"

#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestDataFolder::TestDataFolder()
{
    DataFolder::setRoot(m_dir.path());
}

void TestDataFolder::write(const QString &name, const QByteArray &content) const
{
    const QString path = m_dir.filePath(name);
    // Creates parent folders first, for names like "a/b.txt".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QString TestDataFolder::sourceDir()
{
    const QString chosen = qEnvironmentVariable("DQX_SOURCE_DIR");
    return chosen.isEmpty() ? QStringLiteral(DQX_DEFAULT_SOURCE_DIR) : chosen;
}
