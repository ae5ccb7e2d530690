#pragma once

#include <QString>

// The program's version: shown on the splash and in the status bar, stored in CONTROL.FVERSION.
struct ProgramVersion
{
    static constexpr int major = 3;
    static constexpr int minor = 3;
    static constexpr int revision = 5;

    // "3.3.5": plain decimals joined by ".".
    static QString text();
};

// Compares two version texts part by part as numbers (3.10.0 is newer than 3.9.0); a part that
// is not a number compares as text, a missing part as 0, and an empty version is older than any.
// Returns <0, 0 or >0.
int compareVersions(const QString &left, const QString &right);
