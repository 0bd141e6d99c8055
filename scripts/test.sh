#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test headless: its own D-Bus session,
# a Secret Service keyring on a throw-away home, no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-packages.sh"
"$here/build.sh"
cd "$here/../build"
exec dbus-run-session -- "$here/with-keyring.sh" ctest --output-on-failure -j"$(nproc)" "$@"
