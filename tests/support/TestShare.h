#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A network share: the shared folder lies inside its mount point. Unmounted, the shared folder is
// gone and the empty mount point stays behind; mounted again, it comes back with its files.
struct TestShare
{
    QTemporaryDir mountPoint;
    QTemporaryDir away;
    const QString folder = mountPoint.filePath(QStringLiteral("dqx"));

    TestShare() { QDir().mkdir(folder); }
    bool unmount() const { return QDir().rename(folder, away.filePath(QStringLiteral("dqx"))); }
    bool mount() const { return QDir().rename(away.filePath(QStringLiteral("dqx")), folder); }
    // Nothing was made under the mount point while the share was away.
    bool mountPointEmpty() const { return QDir(mountPoint.path()).isEmpty(); }
    QString file(const QString &name) const { return folder + QLatin1Char('/') + name; }
    bool write(const QString &name, const QByteArray &content = {}) const
    {
        QDir().mkpath(QFileInfo(file(name)).path());
        QFile out(file(name));
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    }
    QString missing() const
    {
        return QStringLiteral("The shared folder %1 (SHAREDFOLDER in Quillora.INI) is not there: nothing was written.")
            .arg(folder);
    }
    // A run whose share dropped after its first sheets: it names the sheet it stopped before.
    QString stoppedBefore(const QString &certNo, const QString &regNo) const
    {
        return QStringLiteral("Certificate No. %1 for Reg. No. %2: The shared folder %3 (SHAREDFOLDER in "
                              "Quillora.INI) is not there: the run is stopped before this certificate.")
            .arg(certNo, regNo, folder);
    }
};
