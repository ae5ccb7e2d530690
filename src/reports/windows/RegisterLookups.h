#pragma once

#include <QString>

// The select lists of the register windows' look-ups.
namespace RegisterLookups {

// A degree's code and its description, with the speciality in parentheses when it has one.
inline QString degreeFields()
{
    return QStringLiteral("fdegree as fdegree, fdescpn || case when coalesce(fspecial,'')<>'' then "
                          "' (' || coalesce(fspecial,'') || ')' else '' end as fdesc");
}

inline QString collegeFields()
{
    return QStringLiteral("fcollcode, fcollname");
}

} // namespace RegisterLookups
