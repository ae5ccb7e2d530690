#!/usr/bin/env bash
# Installs what is missing, builds, starts private database servers and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --tests
CMAKE_EXTRA_ARGS="-DDQX_WERROR=ON ${CMAKE_EXTRA_ARGS:-}" "$root/tools/build.sh"
source "$root/tools/services.sh"
start_services
cd "${BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen DQX_NO_OPEN=1
ctest --output-on-failure --parallel "$(nproc)" "$@"
