/*
 * Turns a rights string into per-entry enabled flags, and builds or widens rights strings. Every
 * test is a plain substring search, so the "*" separators are never parsed.
 */
#include "Rights.h"

namespace Rights {

bool isAdministrator(const QString &userName)
{
    return userName.toUpper() == QLatin1String("ADMIN");
}

QHash<QString, bool> enabledEntries(const QString &userName, const QString &rights, const QStringList &rightsNames)
{
    const bool admin = isAdministrator(userName);
    QHash<QString, bool> enabled;
    for (const QString &name : rightsNames) {
        // Each entry starts at the administrator flag, so ADMIN has everything even when his text
        // omits it. A name found in the text is on for anyone except N43 and N45, which stay equal
        // to the admin flag.
        bool on = admin;
        if (rights.contains(name, Qt::CaseSensitive))
            on = (name == QLatin1String("N43") || name == QLatin1String("N45")) ? admin : true;
        enabled.insert(name, on);
    }
    return enabled;
}

QString allOf(const QStringList &rightsNames)
{
    QString text;
    for (const QString &name : rightsNames)
        text += name + QLatin1Char('*');
    return text;
}

QString withFormerlyOpenEntries(const QString &rights)
{
    static const QList<std::pair<QString, QStringList>> formerlyOpen{
        {QStringLiteral("N1"), {QStringLiteral("N14"), QStringLiteral("N15")}},
        {QStringLiteral("N2"),
         {QStringLiteral("N2A"), QStringLiteral("N2B"), QStringLiteral("N2C"), QStringLiteral("N2D"),
          QStringLiteral("N2E"), QStringLiteral("N2F")}},
        {QStringLiteral("N3"), {QStringLiteral("N3A")}},
    };
    QString result = rights;
    for (const auto &[menu, names] : formerlyOpen) {
        // The menu test reads the original text, not result, so added entries never pull in
        // another menu. Example: "N1*" becomes "N1*N14*N15*". A name already present as a
        // substring is not added again.
        if (!rights.contains(menu))
            continue;
        for (const QString &name : names) {
            if (!result.contains(name))
                result += name + QLatin1Char('*');
        }
    }
    return result;
}

} // namespace Rights
