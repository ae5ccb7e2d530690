#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR, BUILD_TYPE and BUILD_TARGET override).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
type=${BUILD_TYPE:-Debug}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# A clone in another folder (CI's) reuses the objects of this one: debug builds would otherwise
# hash the build folder in.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" --parallel "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
