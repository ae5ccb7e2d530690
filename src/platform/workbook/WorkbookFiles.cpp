/*
 * Saves a finished Workbook as a new .xlsx in the data folder's Workbooks folder and asks the
 * desktop to open it. saveAndOpen builds the base name with fileName, then tries " (2)", " (3)"
 * and so on until no file exists. It writes through WorkbookWriter and calls openForUser only when
 * the write succeeded. The opener is a process-wide pointer: install replaces it, and current
 * returns it or, when none is installed, a static desktop default.
 */
#include "WorkbookFiles.h"

#include "platform/files/DataFolder.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace {
class DesktopDefault final : public DesktopOpener
{
public:
    bool open(const QString &path) override
    {
        // In a GUI application, QDesktopServices handles the file. Without a QGuiApplication
        // instance, xdg-open is launched as a detached process.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    }
};

// The function-local static starts as nullptr on first use. Returning a reference lets install()
// overwrite it in place.
DesktopOpener *&installed()
{
    static DesktopOpener *opener = nullptr;
    return opener;
}
} // namespace

DesktopOpener *DesktopOpener::current()
{
    static DesktopDefault desktop;
    return installed() ? installed() : &desktop;
}

void DesktopOpener::install(DesktopOpener *opener)
{
    installed() = opener;
}

QString WorkbookFiles::folder()
{
    return DataFolder::ensureFolder(QStringLiteral("Workbooks"));
}

QString WorkbookFiles::fileName(const QString &what, const QDateTime &when)
{
    QString name;
    for (const QChar c : what.trimmed())
        name += c.isLetterOrNumber() || QStringLiteral(" -_.()").contains(c) ? c : QLatin1Char('_');
    // The loop repeats until no ".." is left. For example, "a...b" becomes "a..b" on the first
    // pass and "a.b" on the second.
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    // An empty name, or one that starts with a dot, is prefixed: ".x" becomes "Workbook.x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("Workbook"));
    return name + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".xlsx");
}

SavedWorkbook WorkbookFiles::saveAndOpen(const Workbook &workbook, const QString &what, const QDateTime &when)
{
    SavedWorkbook saved;
    const QString base = fileName(what, when);
    const QString dir = folder();
    saved.path = dir + QLatin1Char('/') + base;
    // Two runs within one second still get a file each.
    for (int n = 2; QFileInfo::exists(saved.path); ++n)
        saved.path = dir + QLatin1Char('/') + base.chopped(5) + QStringLiteral(" (%1).xlsx").arg(n);
    if (!WorkbookWriter::write(workbook, saved.path, &saved.error))
        return saved;
    // opened is false also when DQX_NO_OPEN is set or the opener fails; error stays empty, so ok()
    // still holds.
    saved.opened = openForUser(saved.path);
    return saved;
}

bool WorkbookFiles::openForUser(const QString &path)
{
    if (qEnvironmentVariableIsSet("DQX_NO_OPEN"))
        return false;
    return DesktopOpener::current()->open(path);
}
