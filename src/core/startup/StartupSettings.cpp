/*
 * Reads and writes the APATH and INSTITUTIONS sections of the settings file through IniFile,
 * trimming values and applying defaults on read (a user name and unit code "9999"). Passwords go
 * through a shift keyed by their length: encodePassword on write and decodePassword on read. The
 * file also parses the server address text and strips group and other rights from the file. Each
 * function opens the file itself, and no state is kept between calls.
 */
#include "StartupSettings.h"

#include "platform/files/DataFolder.h"
#include "platform/files/IniFile.h"

#include <QFile>

#include <algorithm>

namespace StartupSettings {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

QString sectionName()
{
    return QStringLiteral("APATH");
}

} // namespace

QString iniPath()
{
    return DataFolder::path(QStringLiteral("Quillora.INI"));
}

bool restrictToOwner(const QString &path)
{
    // Covers every group and other bit; the owner's bits are never touched.
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions now = QFile::permissions(path);
    // Example: mode 0644 has group and other read set, so it is rewritten as 0600. A file that
    // already has none of these bits returns true without any write.
    return !(now & others) || QFile::setPermissions(path, now & ~others);
}

std::optional<QString> encodePassword(const QString &typed)
{
    // Each character maps to exactly one character, so the stored text has the same length n and
    // decodePassword can use its own length.
    const qsizetype n = typed.size();
    QString result;
    result.reserve(n);
    for (const QChar c : typed) {
        const int code = c.unicode() + int(n);
        // Example: "abc" has n = 3 and becomes "def"; a character at 0xFE with n = 3 would reach
        // 0x101, so nothing is returned.
        if (code > 0xFF)
            return std::nullopt;
        result.append(QChar(code));
    }
    return result;
}

QString decodePassword(const QString &stored)
{
    const qsizetype n = stored.size();
    QString result;
    result.reserve(n);
    for (const QChar c : stored)
        result.append(QChar(std::max(0, int(c.unicode()) - int(n))));
    return result;
}

Values read(const QString &path)
{
    const IniFile ini(path);
    Values values;
    values.dbPath = ini.value(sectionName(), key("DBASEPATH"));
    values.server = ini.value(sectionName(), key("SERVERNAME"));
    values.user = ini.value(sectionName(), key("USERNAME"));
    // A blank or whitespace-only user name is replaced by the default name.
    if (values.user.trimmed().isEmpty())
        values.user = QStringLiteral("dqx");
    values.password = decodePassword(ini.value(sectionName(), key("PASSWORD")));
    // Example: " ab1" becomes "AB1". A missing code becomes "9999", the one four-character value
    // isValidUnitCode accepts.
    values.unitCode = ini.value(sectionName(), key("UNITCODE")).trimmed().toUpper();
    if (values.unitCode.isEmpty())
        values.unitCode = QStringLiteral("9999");
    return values;
}

QString sharedFolder(const QString &path)
{
    return IniFile(path).value(sectionName(), key("SHAREDFOLDER")).trimmed();
}

bool isValidUnitCode(const QString &code)
{
    if (code == QLatin1String("9999"))
        return true;
    // The ASCII check rejects non-ASCII letters that isLetterOrNumber accepts: "A1B" passes, while
    // "AB" and "ÉAB" fail.
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

bool write(const QString &path, const QString &dbPath, const QString &server, const QString &user,
           const QString &typedPassword)
{
    // The password is encoded first, so one that cannot be encoded writes nothing, also when the
    // type is not PGSQL.
    const std::optional<QString> encoded = encodePassword(typedPassword);
    if (!encoded)
        return false;
    IniFile ini(path);
    if (!ini.setValue(sectionName(), key("DBASEPATH"), dbPath.trimmed()))
        return false;
    // For any other type the server, user and password keys keep what the file had.
    if (dbPath.trimmed() != QLatin1String("PGSQL"))
        return true;
    // && stops at the first failed write, and the values written before it stay in the file.
    return ini.setValue(sectionName(), key("SERVERNAME"), server.trimmed()) &&
           ini.setValue(sectionName(), key("USERNAME"), user.trimmed()) &&
           ini.setValue(sectionName(), key("PASSWORD"), *encoded);
}

std::optional<ServerAddress> parseServer(const QString &server)
{
    ServerAddress address;
    QString text = server.trimmed();
    QString port;
    // Bracketed form: "[::1]:5433" gives host "::1" and port "5433"; any text after ']' that does
    // not start with ':' is refused.
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        address.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        port = rest.mid(1);
    } else {
        // The split is at the first colon, so an unbracketed "::1" gives an empty host and is
        // refused below; "db:" is refused here, and "db" keeps the default port.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        address.host = colon < 0 ? text : text.left(colon);
        port = colon < 0 ? QString() : text.mid(colon + 1);
        if (colon >= 0 && port.isEmpty())
            return std::nullopt;
    }
    if (address.host.isEmpty())
        return std::nullopt;
    // An empty port keeps the default, which includes the bracketed "[::1]:".
    if (!port.isEmpty()) {
        bool ok = false;
        address.port = port.toInt(&ok);
        // Example: "db:70000" or "db:x" gives nothing.
        if (!ok || address.port <= 0 || address.port > 65535)
            return std::nullopt;
    }
    return address;
}

QHash<QString, QString> institutionNames(const QString &path)
{
    const IniFile ini(path);
    QHash<QString, QString> names;
    const QString institutions = QStringLiteral("INSTITUTIONS");
    // Keys and values are trimmed; two codes that are equal after trimming leave the value
    // inserted last.
    for (const QString &code : ini.keys(institutions))
        names.insert(code.trimmed(), ini.value(institutions, code).trimmed());
    return names;
}

} // namespace StartupSettings
