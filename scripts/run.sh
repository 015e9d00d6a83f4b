#!/usr/bin/env bash
# Builds Kvarnel and starts it in the current directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/kvarnel" "$@"
