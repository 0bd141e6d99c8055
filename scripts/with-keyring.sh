#!/usr/bin/env bash
# Runs a command with a Secret Service on the current D-Bus session: a gnome-keyring daemon on a
# fresh home whose login keyring is a plain, unlocked file, so tests never meet a password prompt.
set -euo pipefail
keyring_home=$(mktemp -d)
trap 'kill "${keyring_pid:-0}" 2>/dev/null || true; rm -rf "$keyring_home"' EXIT
mkdir -p "$keyring_home/.local/share/keyrings"
cat > "$keyring_home/.local/share/keyrings/login.keyring" <<'KEYRING'
[keyring]
display-name=login
ctime=0
mtime=0
lock-on-idle=false
lock-after=false
KEYRING
printf 'login' > "$keyring_home/.local/share/keyrings/default"
chmod 700 "$keyring_home/.local/share/keyrings"
chmod 600 "$keyring_home/.local/share/keyrings/login.keyring"
if command -v gnome-keyring-daemon >/dev/null; then
  eval "$(HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/.local/share" \
          gnome-keyring-daemon --start --foreground --components=secrets >/dev/null 2>&1 & echo keyring_pid=$!)"
  # The daemon claims its bus name asynchronously; wait for it rather than sleep blindly.
  for _ in $(seq 1 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
fi
"$@"
