#!/usr/bin/env bash
# Starts Kvarnel under a virtual X server with openbox as window manager and saves a screenshot of
# the whole screen: scripts/screenshot.sh [output.png] [seconds to wait]. The program runs in the
# current directory; KVARNEL_BINARY names another program than build/kvarnel. Installs xvfb,
# openbox and imagemagick when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-screenshot.png}")
wait_seconds=${2:-3}
binary=${KVARNEL_BINARY:-$here/build/kvarnel}

missing=()
for p in xvfb openbox imagemagick x11-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
[ -x "$binary" ] || { echo "no program at $binary; build it first (scripts/setup.sh)" >&2; exit 1; }

pids=()
cleanup() {
    # Only what this script started, newest first.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -f "${displayfile:-}"
}
trap cleanup EXIT

# The X server picks a free display and writes its number to the file.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$binary" >/dev/null 2>&1 &
pids+=($!)
sleep "$wait_seconds"

import -window root "$output"
echo "$output"
if command -v xwininfo >/dev/null; then
    xwininfo -root -tree | grep -E 'Kvarnel|Application Error|FIGYELEM' || true
fi
