#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The rights string of MASUSER.FPERMISSION: granted menu names each followed by "*". A name
// counts as granted when it occurs anywhere in the text (so a menu is granted with any of its
// entries). Security (N43) and Restore Database (N45) are for ADMIN alone.
namespace Rights {

bool isAdministrator(const QString &userName);

// The enabled state of each name of the rights list (the work menus and their entries) for
// the user: ADMIN keeps every entry; anyone else gets exactly the granted ones, never N43/N45.
// A null rights text grants nothing.
QHash<QString, bool> enabledEntries(const QString &userName, const QString &rights, const QStringList &rightsNames);

// Every name of the list, each followed by "*": what the first ADMIN is given.
QString allOf(const QStringList &rightsNames);

// Entries that earlier versions left always enabled, now under the rights: granted to a
// rights string that names their menu, so existing users keep what they had.
QString withFormerlyOpenEntries(const QString &rights);

} // namespace Rights
