#!/usr/bin/env bash
# Installs what is missing, builds and starts DQX on the embedded database. Arguments go to dqx.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
exec "${BUILD_DIR:-$root/build}/app/dqx" "$@"
