#!/usr/bin/env bash
# Installs what Sitemarq needs, builds it and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-packages.sh"
"$here/build.sh"
exec "$here/../build/bin/sitemarq" "$@"
