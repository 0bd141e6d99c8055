#!/usr/bin/env bash
# Signs a release archive for the software update and writes the signature beside it, as
# <archive>.sig, where the program fetches it from (the archive's address followed by ".sig").
#
#   scripts/sign-update.sh <ed25519-private-key.pem> <archive.zip> <version> [published name]
#
# The version is the one the version file names; the published name is the archive's file name
# in its download address (by default the archive's own name). Make a key with
#   openssl genpkey -algorithm ed25519 -out update-key.pem
# and build the program with its public key (64 hexadecimal digits):
#   -DSITEMARQ_UPDATE_PUBLIC_KEY=$(openssl pkey -in update-key.pem -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n')
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
key=$1
archive=$2
version=$(printf '%s' "$3" | tr '[:upper:]' '[:lower:]')
name=${4:-$(basename "$archive")}
digest=$(openssl dgst -sha512 -r "$archive" | cut -d' ' -f1)
statement=$(mktemp)
trap 'rm -f "$statement"' EXIT
printf 'Sitemarq update\nname: %s\nversion: %s\nsha512: %s\n' "$name" "$version" "$digest" > "$statement"
openssl pkeyutl -sign -inkey "$key" -rawin -in "$statement" | base64 -w0 > "$archive.sig"
