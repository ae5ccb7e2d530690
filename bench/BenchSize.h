#pragma once

#include <QByteArray>

// How much data a benchmark makes: its first argument when that is a number, else the environment
// variable DQX_BENCH_SIZE, else its own default (the size its figure is quoted for). CI runs each
// one small so none rots.
inline int benchSize(int argc, char **argv, int fallback)
{
    bool ok = false;
    int size = argc > 1 ? QByteArray(argv[1]).toInt(&ok) : 0;
    if (!ok || size <= 0)
        size = qgetenv("DQX_BENCH_SIZE").toInt(&ok);
    return ok && size > 0 ? size : fallback;
}
