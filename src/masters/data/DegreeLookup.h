#pragma once

#include <QString>

// The degree look-up list: every code with its description, followed by the speciality in
// brackets when it has one ("B.Sc (Physics)"), as the look-up lists and registers show degrees.
namespace DegreeLookup {

inline QString table()
{
    return QStringLiteral("degree");
}

inline QString fields()
{
    return QStringLiteral("fdegree as fdegree, fdescpn || case when fspecial is not null and trim(fspecial) <> '' "
                          "then ' (' || fspecial || ')' else '' end as fdesc");
}

} // namespace DegreeLookup
