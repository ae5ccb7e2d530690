#!/usr/bin/env bash
# Installs what is missing, builds, starts private database servers and runs the whole test suite.
# The tests run on a Debug build made with AddressSanitizer and UndefinedBehaviorSanitizer, so a memory
# error or undefined behaviour fails the test that reaches it (DQX_SANITIZE=OFF builds it without); the
# whole tree is also compiled in Release (build-release/), so an error of one build type fails too, and
# each benchmark runs once there on a small input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
debug=${BUILD_DIR:-$root/build}
release=${RELEASE_BUILD_DIR:-$root/build-release}
"$root/tools/setup.sh" --tests
CMAKE_EXTRA_ARGS="-DDQX_WERROR=ON -DDQX_SANITIZE=${DQX_SANITIZE:-ON} ${CMAKE_EXTRA_ARGS:-}" BUILD_DIR="$debug" \
  "$root/tools/build.sh"
CMAKE_EXTRA_ARGS="-DDQX_WERROR=ON -DDQX_SANITIZE=OFF ${CMAKE_EXTRA_ARGS:-}" BUILD_DIR="$release" BUILD_TYPE=Release \
  "$root/tools/build.sh"
source "$root/tools/services.sh"
start_services
export QT_QPA_PLATFORM=offscreen DQX_NO_OPEN=1
(cd "$debug" && ctest --output-on-failure --parallel "$(nproc)" "$@")
# The figures are only shown here; a benchmark that fails to run fails the suite.
while IFS= read -r bench; do
  echo "== ${bench##*/}"
  DQX_BENCH_SIZE=${DQX_BENCH_SIZE:-100} "$bench"
done < <(find "$release/bench" -type f -name 'bench_*' -perm -u+x | sort)
