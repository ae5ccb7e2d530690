/*
 * Rebuilds the working copy from a source file: the old copy is removed, the folder is made, the
 * source is checked and copied, and the copy is made owner-writable so the next run can delete it.
 * Any step that fails stops make with a message in error.
 */
#include "DbfWorkingCopy.h"

#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString DbfWorkingCopy::path()
{
    return DataFolder::path(folderName()) + QLatin1Char('/') + fileName();
}

// The old copy has to go first, because QFile::copy does not overwrite a file that already exists.
bool DbfWorkingCopy::make(const QString &source, QString *error)
{
    const QString copy = path();
    QFile old(copy);
    if (old.exists() && !old.remove()) {
        *error = QStringLiteral("Cannot delete the working copy %1: %2").arg(copy, old.errorString());
        return false;
    }
    const QString folder = DataFolder::path(folderName());
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Cannot create the folder %1").arg(folder);
        return false;
    }
    if (!QFileInfo(source).isFile()) {
        *error = QStringLiteral("Cannot copy %1: no such file").arg(source);
        return false;
    }
    QFile file(source);
    if (!file.copy(copy)) {
        *error = QStringLiteral("Cannot copy %1 to %2: %3").arg(source, copy, file.errorString());
        return false;
    }
    // The copy is ours to replace next time, whatever the source's permissions were.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
