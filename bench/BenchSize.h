#pragma once

#include <QByteArray>

// How much data a benchmark makes: its first argument, else the environment variable DQX_BENCH_SIZE,
// else its own default (the size its figure is quoted for). CI runs each one small so none rots.
inline int benchSize(int argc, char **argv, int fallback)
{
    const QByteArray text = argc > 1 ? QByteArray(argv[1]) : qgetenv("DQX_BENCH_SIZE");
    bool ok = false;
    const int size = text.toInt(&ok);
    return ok && size > 0 ? size : fallback;
}
