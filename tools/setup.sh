#!/usr/bin/env bash
# Installs the Debian packages that are missing. Usage: tools/setup.sh [--tests]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt")
[ "${1:-}" = "--tests" ] && lists+=("$here/test-packages.txt")
wanted=$(grep -hv '^#' "${lists[@]}" | sed '/^\s*$/d')
missing=()
for pkg in $wanted; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Windows font names of the layouts resolve to metric-compatible Debian fonts for every
# program on the machine (the spreadsheet application that opens the workbooks too); dqx also
# loads the same rules itself at start.
fontconf=/etc/fonts/conf.d/35-dqx-fonts.conf
if ! cmp -s "$here/../config/fontconfig/dqx-fonts.conf" "$fontconf"; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo install -m 0644 "$here/../config/fontconfig/dqx-fonts.conf" "$fontconf"
fi
