#pragma once

#include "support/TestDataFolder.h"

#include <QFile>

// A stand-in for lp in the test's data folder: writes its arguments one a line to "args", copies
// its last argument to "printed", and with a non-zero code says "refused" and fails.
inline QString fakeLp(const TestDataFolder &home, int exitCode)
{
    const QString script = home.file(QStringLiteral("fake-lp"));
    home.write(QStringLiteral("fake-lp"),
               QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; last=\"$a\"; done > \"%1\"\n"
                              "cat \"$last\" > \"%2\"\n[ %3 -eq 0 ] || echo refused >&2\nexit %3\n")
                   .arg(home.file(QStringLiteral("args")), home.file(QStringLiteral("printed")))
                   .arg(exitCode)
                   .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}
