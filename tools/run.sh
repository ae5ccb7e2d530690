#!/usr/bin/env bash
# Installs what is missing, builds the program in Release into build-release/ and starts it on the
# embedded database. Arguments go to dqx.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RELEASE_BUILD_DIR:-$root/build-release}
"$root/tools/setup.sh"
BUILD_DIR="$build" BUILD_TYPE=Release BUILD_TARGET=dqx "$root/tools/build.sh"
exec "$build/app/dqx" "$@"
