#!/usr/bin/env bash
# Runs every example of both programs' --help (and so of their manual pages, which are made
# from it) in a scratch directory, and checks each ends as its text says: an example that
# cannot work fails here. Paths of the examples are moved under the scratch directory.
# Usage: help_examples_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export FIREBIRD_LOCK=$scratch/locks PATH=$build:$PATH KVARNEL_PASSWORD=1234 QT_QPA_PLATFORM=offscreen
mkdir -p "$scratch/locks" "$scratch/work/ref" "$scratch/srv/db"
failures=0

# The example blocks of one program's --help, one per line of output, commands joined by "\n".
blocks() {
    "$1" --help | awk '
        /^Examples:/ { on = 1; next }
        on && /^[^ ]/ { on = 0 }
        on && /^ *\$ / { sub(/^ *\$ /, ""); block = block (block == "" ? "" : "\\n") $0; next }
        on && /^$/ { if (block != "") print block; block = "" }
        END { if (block != "") print block }'
}

# run PROGRAM INDEX EXPECTED_STATUS: runs that block and compares its status.
run() {
    local program=$1 index=$2 expected=$3 block
    block=$(blocks "$program" | sed -n "${index}p")
    if [ -z "$block" ]; then
        echo "FAIL: $program --help has no example $index"
        failures=$((failures + 1))
        return
    fi
    block=${block//\\n/$'\n'}
    block=${block//\/tmp\/minta/$scratch\/minta}
    block=${block//\/srv\/db\//$scratch\/srv\/db\/}
    # A window runs until it is closed: it must still be running after a while.
    [[ $block == *"KVARNEL_PASSWORD=1234 kvarnel" ]] && block="${block% kvarnel} timeout 5 kvarnel"
    (cd "$scratch/work" && bash -c "$block") >"$scratch/out" 2>"$scratch/err"
    local status=$?
    if [ "$status" != "$expected" ]; then
        echo "FAIL: $program example $index ended with $status, not $expected:"
        echo "$block" | sed 's/^/    /'
        sed 's/^/    err: /' "$scratch/err"
        failures=$((failures + 1))
    else
        echo "ok: $program example $index ($status)"
    fi
}

count() { blocks "$1" | wc -l; }
[ "$(count kvarnel-diff)" = 2 ] || { echo "FAIL: kvarnel-diff --help has $(count kvarnel-diff) examples, this test knows 2"; failures=$((failures + 1)); }
[ "$(count kvarnel)" = 1 ] || { echo "FAIL: kvarnel --help has $(count kvarnel) examples, this test knows 1"; failures=$((failures + 1)); }

# 1: the example pair is made and differs.
run kvarnel-diff 1 1
# 2: the drift check passes while the database matches its reference copy of the same name...
isql-fb -q -user SYSDBA >/dev/null <<SQL || { echo "FAIL: isql-fb could not make the drift pair"; failures=$((failures + 1)); }
CREATE DATABASE '$scratch/srv/db/RAKTAR.GDB' USER 'SYSDBA';
CREATE TABLE CIKK (ID INTEGER, NEV VARCHAR(40));
GRANT SELECT ON CIKK TO KORVENT;
COMMIT;
SQL
cp "$scratch/srv/db/RAKTAR.GDB" "$scratch/work/ref/RAKTAR.GDB"
run kvarnel-diff 2 0
grep -q 'Táblák összehasonlítása RAKTAR.GDB -> RAKTAR.GDB' "$scratch/out" ||
    { echo "FAIL: the drift check printed no report"; failures=$((failures + 1)); }
# ...and fails when it drifted.
echo "ALTER TABLE CIKK ADD AR INTEGER; COMMIT;" |
    isql-fb -q -user SYSDBA "$scratch/srv/db/RAKTAR.GDB" >/dev/null
run kvarnel-diff 2 1
grep -q ' ----  AR mező hiányzik a CIKK táblából.' "$scratch/out" ||
    { echo "FAIL: the drift check did not name the drift"; failures=$((failures + 1)); }
# The window's example: the pair is made again elsewhere, and the window starts and stays.
rm -rf "$scratch/minta"
run kvarnel 1 124

exit $((failures > 0))
