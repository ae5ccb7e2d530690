/*
 * Maps names of files and folders to paths under the data folder or, for the shared names, under
 * an optional shared folder. Both roots live in two function-local statics that every static
 * method reads. setRoot fixes the data folder and forgets the share; setSharedRoot accepts a share
 * only after a trial write succeeds. Readers of shared names go through shared(), which refuses
 * while a set share has vanished, and ensureFolder creates folders without ever recreating a
 * dropped share. The remaining helpers check that a name taken from data is a single plain
 * component and find it in a folder regardless of letter case.
 */
#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString &rootPath()
{
    // The empty text means setRoot has not run yet.
    static QString path;
    return path;
}

QString &sharedPath()
{
    // The empty text means no shared folder is set, and sharedBase then falls back to the data
    // folder.
    static QString path;
    return path;
}

// Folders and pictures every operator of a shared folder reads and writes alike.
bool isSharedName(const QString &name)
{
    static const QStringList folders{QStringLiteral("Photos"), QStringLiteral("config"), QStringLiteral("fonts"),
                                     QStringLiteral("img")};
    static const QStringList pictures{QStringLiteral("seal.jpg"), QStringLiteral("vc.jpg"),
                                      QStringLiteral("vcm.jpg"), QStringLiteral("regsign.jpg"),
                                      QStringLiteral("ms.jpg"), QStringLiteral("backpic.jpg")};
    // cleanPath first, so "Photos/./x" and "Photos//x" are judged like "Photos/x". An empty name
    // has no parts and counts as not shared.
    const QStringList parts = QDir::cleanPath(name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    const QString &first = parts.first();
    // A shared top folder makes everything below it shared, for example "photos/123.jpg" whatever
    // its case.
    if (folders.contains(first, Qt::CaseInsensitive))
        return true;
    // The pictures are shared only at the top level, so "seal.jpg" is shared but "sub/seal.jpg" is
    // not.
    if (parts.size() == 1)
        return pictures.contains(first, Qt::CaseInsensitive);
    // Only the DCPDF folder inside CSV is shared: "CSV/DCPDF/x.pdf" is shared, while
    // "CSV/list.csv" stays this operator's own.
    return first.compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0
        && parts.at(1).compare(QLatin1String("DCPDF"), Qt::CaseInsensitive) == 0;
}

QString sharedBase()
{
    return sharedPath().isEmpty() ? rootPath() : sharedPath();
}

QString sharedFolderGone()
{
    return QStringLiteral("The shared folder %1 (SHAREDFOLDER in Quillora.INI) is not there")
        .arg(QDir::toNativeSeparators(sharedPath()));
}

// asCause recognises the full message by this exact suffix, so the two must stay in step.
const QString kNothingWritten = QStringLiteral(": nothing was written.");

// Where a name lies, without asking whether the shared folder is there.
QString located(const QString &name)
{
    return (isSharedName(name) ? sharedBase() : rootPath()) + QLatin1Char('/') + name;
}

} // namespace

QString DataFolder::resolve(const QStringList &arguments)
{
    // The value is the argument after "--home". A trailing "--home" with nothing after it is
    // ignored, and DQX_HOME is tried next.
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
    sharedPath().clear();
    if (QFileInfo(rootPath()).isDir())
        return;
    // mkpath makes the parents with the default mode; only the data folder itself is made with
    // owner-only rights by the next line.
    QDir().mkpath(QFileInfo(rootPath()).absolutePath());
    QDir().mkdir(rootPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString DataFolder::root()
{
    return rootPath();
}

bool DataFolder::setSharedRoot(const QString &path, QString *why)
{
    // Lets the body always write a reason, whether or not the caller asked for one.
    QString ignored;
    QString &reason = why ? *why : ignored;
    // A relative path is resolved against the data folder, so setRoot must run first.
    const QString folder = QDir::cleanPath(QDir(rootPath()).absoluteFilePath(path));
    if (!QFileInfo(folder).isDir()) {
        reason = QStringLiteral("does not exist");
        return false;
    }
    // A trial file, since the mode bits do not tell what a network share lets us write.
    QTemporaryFile trial(folder + QStringLiteral("/.dqx-write-test-XXXXXX"));
    if (!trial.open()) {
        reason = QStringLiteral("cannot be written");
        return false;
    }
    // The share is stored only after both checks pass, so a failed call leaves any earlier share
    // in place.
    sharedPath() = folder;
    return true;
}

QString DataFolder::path(const QString &name)
{
    // The assertion holds only in debug builds; a release build still returns the located path.
    Q_ASSERT_X(!isSharedName(name), "DataFolder::path", "a shared file's path comes from DataFolder::shared");
    return located(name);
}

std::optional<QString> DataFolder::shared(const QString &name, QString &missing)
{
    Q_ASSERT_X(name.isEmpty() || isSharedName(name), "DataFolder::shared", "not a shared file");
    // The check comes before building the path, so a caller never gets a path into a share that is
    // gone.
    if (const std::optional<QString> gone = sharedFolderMissing()) {
        missing = *gone;
        return std::nullopt;
    }
    return name.isEmpty() ? sharedBase() : sharedBase() + QLatin1Char('/') + name;
}

QString DataFolder::shownPath(const QString &name)
{
    return QDir::toNativeSeparators(located(name));
}

std::optional<QString> DataFolder::sharedFolderMissing()
{
    if (sharedPath().isEmpty() || QFileInfo(sharedPath()).isDir())
        return std::nullopt;
    return sharedFolderGone() + kNothingWritten;
}

QString DataFolder::asCause(const QString &message)
{
    if (!sharedPath().isEmpty() && message == sharedFolderGone() + kNothingWritten)
        return sharedFolderGone();
    return message;
}

QString DataFolder::ensureFolder(const QString &name, QString *why)
{
    const QString folder = located(name);
    // With no share set, shared names lie in the data folder too, and mkpath may make every
    // missing level there.
    if (sharedPath().isEmpty() || !isSharedName(name)) {
        QDir().mkpath(folder);
        return folder;
    }
    // One level at a time and never the shared folder itself, so that a share that drops meanwhile
    // is not made again on the local disk.
    QString level = sharedPath();
    // Each mkdir under a vanished share fails because its parent is missing. That is how nothing
    // appears at the old path. For "CSV/DCPDF", share/CSV is made first and then share/CSV/DCPDF.
    for (const QString &part : QDir::cleanPath(name).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        level += QLatin1Char('/') + part;
        QDir().mkdir(level);
    }
    // The share is checked after the attempts, so a share that dropped during them still gives the
    // empty text and the message.
    const std::optional<QString> missing = sharedFolderMissing();
    if (!missing)
        return folder;
    if (why)
        *why = *missing;
    return {};
}

bool DataFolder::isPlainName(const QString &name)
{
    // Rejects the NUL character as well, and any ".." anywhere in the name, not only a whole ".."
    // component.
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
    // Trying the exact spelling first avoids listing the folder when the name is already right.
    if (QFileInfo::exists(exact))
        return exact;
    // The whole folder is read again on every call that misses the exact spelling; the first entry
    // in list order that matches wins.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(folder) + QLatin1Char('/') + entry;
    }
    return {};
}
