#!/usr/bin/env bash
# Starts Kvarnel under a virtual X server with openbox as window manager and saves a screenshot of
# the whole screen: scripts/screenshot.sh [--compare] [output.png] [seconds to wait]. The program
# runs in the current directory; KVARNEL_BINARY names another program than build/kvarnel.
# With --compare the script then clicks the first file of the left list, the second file of the
# right list and "Hasonlít", waits, and saves the window with its frame only: run in the
# directory of the example pair (kvarnel-diff --example) it shows RAKTAR.GDB compared with
# RAKTAR_UJ.GDB. Installs xvfb, openbox, imagemagick, x11-utils and xdotool when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
compare=false
if [ "${1:-}" = --compare ]; then
    compare=true
    shift
fi
output=$(realpath -m "${1:-screenshot.png}")
wait_seconds=${2:-3}
binary=${KVARNEL_BINARY:-$here/build/kvarnel}

missing=()
for p in xvfb openbox imagemagick x11-utils xdotool; do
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
# shellcheck source=scripts/stop_process.sh
. "$here/scripts/stop_process.sh"
cleanup() {
    # Only what this script started, newest first.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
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

if $compare; then
    window=$(xdotool search --name '^\.\.\.:: Kvarnel ::\.\.\.$' | head -n1)
    [ -n "$window" ] || { echo "no Kvarnel window" >&2; exit 1; }
    # Places inside the window's 852 x 576 client area: the first row of the left file list,
    # the second row of the right one, the middle of the "Hasonlít" button.
    for place in "260 64" "690 77" "426 284"; do
        read -r x y <<<"$place"
        xdotool mousemove --window "$window" "$x" "$y" click 1
        sleep 0.3
    done
    sleep "$wait_seconds"
    import -frame -window "$window" "$output"
else
    import -window root "$output"
fi
echo "$output"
if command -v xwininfo >/dev/null; then
    xwininfo -root -tree | grep -E 'Kvarnel|Application Error|FIGYELEM' || true
fi
