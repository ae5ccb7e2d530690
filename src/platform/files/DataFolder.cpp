#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &rootPath()
{
    static QString path;
    return path;
}
} // namespace

QString DataFolder::resolve(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < arguments.size())
        return QDir::cleanPath(QDir::current().absoluteFilePath(arguments.at(at + 1)));
    const QString env = qEnvironmentVariable("DQX_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(env));
    return QDir::homePath() + QStringLiteral("/.local/share/dqx");
}

void DataFolder::setRoot(const QString &path)
{
    rootPath() = QDir::cleanPath(path);
    QDir().mkpath(rootPath());
}

QString DataFolder::root()
{
    return rootPath();
}

QString DataFolder::path(const QString &name)
{
    return rootPath() + QLatin1Char('/') + name;
}

QString DataFolder::ensureFolder(const QString &name)
{
    const QString folder = path(name);
    QDir().mkpath(folder);
    return folder;
}

bool DataFolder::isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
}

std::optional<QString> DataFolder::childPath(const QString &folder, const QString &name)
{
    if (!isPlainName(name))
        return std::nullopt;
    return QDir::cleanPath(folder) + QLatin1Char('/') + name;
}

QString DataFolder::findNoCase(const QString &folder, const QString &name)
{
    if (!isPlainName(name))
        return {};
    const QString exact = QDir::cleanPath(folder) + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(folder) + QLatin1Char('/') + entry;
    }
    return {};
}
