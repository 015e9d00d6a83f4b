#!/usr/bin/env bash
# The two Debian packages as a user gets them: built by CPack into a scratch directory, their
# file lists and control fields, lintian (with the hardening tags), each installed into a
# scratch root with dpkg -x, and the installed programs run from there: kvarnel-diff, from a
# root that holds nothing else, makes the example pair and compares it; kvarnel shows its
# window. package_test.sh BUILD-DIR SOURCE-DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
arch=$(dpkg --print-architecture)
work=$(mktemp -d "${TMPDIR:-/tmp}/kvarnel-package-XXXXXX")
pids=()
# shellcheck source=scripts/stop_process.sh
. "$source/scripts/stop_process.sh"
cleanup() {
    for pid in "${pids[@]}"; do
        stop "$pid"
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "[${SECONDS}s] $*"; }

step "cpack"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
packages=(kvarnel-diff kvarnel)
declare -A deb
for package in "${packages[@]}"; do
    deb[$package]=$work/out/${package}_${version}_${arch}.deb
    [ -f "${deb[$package]}" ] || fail "no $(basename "${deb[$package]}"); cpack made: $(ls "$work/out")"
done
[ "$(ls "$work/out"/*.deb | wc -l)" -eq 2 ] || fail "cpack made other packages: $(ls "$work/out")"

step "file lists"
for package in "${packages[@]}"; do
    dpkg-deb -c "${deb[$package]}" | awk -v p="$package" '{print p, $6, $1, $2}' | LC_ALL=C sort
done >"$work/contents.txt"
diff -u "$source/tests/package/expected_contents.txt" "$work/contents.txt" ||
    fail "the packages hold other files than intended"

step "control fields"
field() { dpkg-deb -f "${deb[$1]}" "$2"; }
has() { [[ ", $1," == *", $2"[\ ,]* ]]; }
for package in "${packages[@]}"; do
    [ "$(field "$package" Package)" = "$package" ] || fail "Package: $(field "$package" Package)"
    [ "$(field "$package" Version)" = "$version" ] || fail "$package Version"
    [ "$(field "$package" Architecture)" = "$arch" ] || fail "$package Architecture"
    [ "$(field "$package" Section)" = database ] || fail "$package Section"
    [[ "$(field "$package" Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
        fail "$package Maintainer: $(field "$package" Maintainer)"
    (($(field "$package" Description | wc -l) >= 4)) || fail "$package has no long description"
done
# Loaded at run time, so named by hand; then some that dpkg-shlibdeps found in the programs.
depends=$(field kvarnel-diff Depends)
for needed in libfbclient2 firebird3.0-server-core libc6 libstdc++6 libqt6core6; do
    has "$depends" "$needed" || fail "kvarnel-diff's Depends lacks $needed: $depends"
done
has "$(field kvarnel-diff Recommends)" firebird3.0-utils ||
    fail "kvarnel-diff does not recommend firebird3.0-utils (isql-fb, for --verify)"
# A machine that wants only the command line gets nothing of the window side.
for unwanted in kvarnel libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
    ! has "$depends" "$unwanted" || fail "kvarnel-diff depends on $unwanted: $depends"
done
depends=$(field kvarnel Depends)
for needed in libfbclient2 firebird3.0-server-core qt6-qpa-plugins fonts-dejavu-core libc6 \
    libstdc++6 libqt6core6 libqt6widgets6; do
    has "$depends" "$needed" || fail "kvarnel's Depends lacks $needed: $depends"
done

step "lintian"
for package in "${packages[@]}"; do
    if ! lintian --pedantic --display-info --fail-on error "${deb[$package]}" \
        >"$work/lintian-$package.txt" 2>&1; then
        cat "$work/lintian-$package.txt"
        fail "lintian reports an error for $package"
    fi
    if grep -E ' hardening-no-' "$work/lintian-$package.txt"; then
        fail "$package is built without a hardening flag"
    fi
    grep '^[EWIP]: ' "$work/lintian-$package.txt" || echo "lintian: no tag for $package"
done

step "dpkg -x"
# kvarnel-diff alone, as a CI machine has it; both together, as a desktop has them.
diff_root=$work/diff-root
dpkg -x "${deb[kvarnel-diff]}" "$diff_root"
root=$work/root
for package in "${packages[@]}"; do
    dpkg -x "${deb[$package]}" "$root"
done
if readelf -d "$diff_root/usr/bin/kvarnel-diff" | grep -E 'NEEDED.*libQt6(Gui|Widgets)'; then
    fail "kvarnel-diff links a Qt library of the window side"
fi

step "desktop entry and icons"
desktop=$root/usr/share/applications/kvarnel.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in Type=Application Name=Kvarnel Exec=kvarnel Icon=kvarnel \
    Categories=Development\;Database\;; do
    grep -qxF "$line" "$desktop" || fail "kvarnel.desktop lacks $line"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*2^24+$2*2^16+$3*2^8+$4 "x" $5*2^24+$6*2^16+$7*2^8+$8}'; }
for png in "$root"/usr/share/icons/hicolor/*x*/apps/kvarnel.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(png_size "$png")" = "$size" ] || fail "$png is $(png_size "$png"), not $size"
done

step "manual pages"
for page in kvarnel kvarnel-diff; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$root/usr/share/man/man1/$page.1.gz" \
        >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page.1.gz"
    [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; fail "man -l $page.1.gz warns"; }
    grep -q "KVARNEL_PASSWORD" "$work/$page.txt" || fail "$page(1) does not tell the settings"
done

step "kvarnel-diff --example, then kvarnel-diff on the pair"
mkdir "$work/pair"
(cd "$work" && "$diff_root/usr/bin/kvarnel-diff" --example pair >"$work/example.out" 2>&1) ||
    { cat "$work/example.out"; fail "kvarnel-diff --example"; }
status=0
(cd "$work/pair" && LANG=C.UTF-8 KVARNEL_PASSWORD=1234 \
    "$diff_root/usr/bin/kvarnel-diff" RAKTAR.GDB RAKTAR_UJ.GDB >"$work/report.txt" 2>"$work/report.err") ||
    status=$?
[ "$status" -eq 1 ] || { cat "$work/report.err"; fail "kvarnel-diff answered $status, not 1"; }
[ ! -s "$work/report.err" ] || { cat "$work/report.err"; fail "kvarnel-diff wrote to stderr"; }
diff -u "$source/tests/cli/example_pair_report.txt" "$work/report.txt" ||
    fail "the installed kvarnel-diff reports the example pair otherwise"

step "kvarnel shows its window"
# On the offscreen platform, in the pair's directory, as a first run would be. Next to it
# the same program on the minimal platform, which saves what it paints (QT_DEBUG_BACKINGSTORE):
# a picture the size of the main window shows that the window, not an error box, came up.
mkdir "$work/pictures"
env -C "$work/pair" QT_QPA_PLATFORM=offscreen KVARNEL_PASSWORD=1234 \
    "$root/usr/bin/kvarnel" >"$work/offscreen.log" 2>&1 &
pids+=($!)
env -C "$work/pictures" QT_QPA_PLATFORM=minimal:enable_fonts QT_DEBUG_BACKINGSTORE=1 \
    KVARNEL_PASSWORD=1234 "$root/usr/bin/kvarnel" >"$work/minimal.log" 2>&1 &
pids+=($!)
sleep 2
for pid in "${pids[@]}"; do
    kill -0 "$pid" 2>/dev/null ||
        { cat "$work/offscreen.log" "$work/minimal.log"; fail "kvarnel ended within 2 s"; }
    grep -q '/libfbclient\.so' "/proc/$pid/maps" || fail "kvarnel has not loaded the client library"
done
picture=$(ls "$work/pictures"/output*.png 2>/dev/null | head -n1)
[ -n "$picture" ] || { cat "$work/minimal.log"; fail "kvarnel painted no window"; }
[ "$(png_size "$picture")" = 852x576 ] ||
    fail "kvarnel painted a $(png_size "$picture") window, not the 852x576 main window"
step "passed"
