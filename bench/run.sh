#!/usr/bin/env bash
# The comparison benchmark: for N = 50, 500 and 2000 tables, the median of 5 runs of wall time and
# of peak resident memory (hyperfine and GNU time), side by side, of
#   (a) kvarnel-diff on a pair of generated databases (build/bench/bench_pair);
#   (s) kvarnel-diff --sequential, the right pass after the left one, as the window runs them;
#   (b) isql-fb, connected as KORVENT, running the statements that comparison sends to the engine
#       on both files for both passes (floor.sql, written by bench_pair): the engine-side floor;
#   (c) isql-fb -x extracting both files' metadata.
# Prints a markdown table. Pairs are cached under build/bench-data/, keyed by the generator's
# version and N. The files have no forced writes, so the commits of (a) and (b) do not wait for
# the disk: the times are the work done, not the disk's latency (see bench/README.md);
# BENCH_FORCED_WRITES=1 measures files with forced writes on, as CREATE DATABASE makes them;
# BENCH_FORCED_WRITES=both prints the table with forced writes off, then with them on.
# BENCH_ALL_GRANTED=1 measures pairs whose tables are granted ALL to KORVENT (not only SELECT):
# the reader then prepares its row statements and executes its select, and so does the floor.
# BENCH_SCHEMA=1 measures instead the whole-schema comparison, side by side:
#   (d) kvarnel-diff --schema on the same pairs (tables, procedures, triggers, views, indexes,
#       grants);
#   (c) isql-fb -x extracting both files' metadata, as above;
#   (e) kvarnel-diff --script on the same pairs: both schemas read, LEFT's rows counted, the
#       script written;
# and prints d/c, (e - d)/d (what the script costs on top of the comparison) and peak memory.
# BENCH_VERIFY=1 measures instead kvarnel-diff --script --verify=data on the pair's A (restored
# as KORVENT's, with BENCH_VERIFY_ROWS rows in each table, default 1000) and B, beside its floor,
# gbak -b A stdout | gbak -c stdin COPY, with --script and the metadata-only --verify beside it.
# Settings: BENCH_SIZES (default "50 500 2000"), BENCH_RUNS (default 5), KVARNEL_BUILD (default
# build/). The tools come with scripts/setup.sh (hyperfine, time, isql-fb). Every process that
# runs the embedded engine gets a lock directory of its own (FIREBIRD_LOCK, under
# build/bench-results/locks/).
set -euo pipefail
if [ "${BENCH_FORCED_WRITES:-0}" = both ]; then
    for forced in 0 1; do
        echo "Forced writes $([ "$forced" = 1 ] && echo on || echo off):"
        BENCH_FORCED_WRITES=$forced "$0" "$@"
        echo
    done
    exit 0
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KVARNEL_BUILD:-$here/build}
read -r -a sizes <<<"${BENCH_SIZES:-50 500 2000}"
runs=${BENCH_RUNS:-5}
# The embedded engine takes the user name as given and does not check the password.
export KVARNEL_PASSWORD=${KVARNEL_PASSWORD:-1234}

for tool in hyperfine /usr/bin/time isql-fb; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "run.sh: no build in $build; run scripts/setup.sh" >&2; exit 1; }
cmake --build "$build" -j2 --target kvarnel-diff bench_pair >/dev/null

diff_program=$build/kvarnel-diff
generator=$build/bench/bench_pair
version=$("$generator" --version)
results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
started=$SECONDS
locks=$results/locks
# A fresh lock directory for one process: lock DIR-NAME prints its path.
lock() { mkdir -p "$locks/$1" && echo "$locks/$1"; }
schema=${BENCH_SCHEMA:-0}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The exit status of every run of the i-th of three commands ($1) in hyperfine JSON exports (the
# other arguments), one per line.
exit_codes() {
    local i=$1
    shift
    for f in "$@"; do
        tr -d ' \n' <"$f" | grep -o '"exit_codes":\[[0-9,]*\]' | sed -n "${i}p" | grep -o '[0-9]\+'
    done
}

mode=() suffix= ready_mode=
if [ "${BENCH_FORCED_WRITES:-0}" = 1 ]; then
    mode=(--forced-writes) suffix=-forced-writes ready_mode=" forced-writes"
fi
# isql's floor exits 1 when KORVENT may not prepare the row statements, 0 when all is granted.
floor_status=1
if [ "${BENCH_ALL_GRANTED:-0}" = 1 ]; then
    mode+=(--all-granted) suffix+=-all-granted ready_mode+=" all-granted" floor_status=0
fi

# All the pairs first, then the measurements.
for n in "${sizes[@]}"; do
    data=$build/bench-data/$version-$n$suffix
    if [ "$(cat "$data/READY" 2>/dev/null)" != "$version $n$ready_mode" ]; then
        echo "Making the pair for N = $n in $data" >&2
        FIREBIRD_LOCK=$(lock "make-$n") "$generator" "${mode[@]}" "$n" "$data"
    fi
done

# --script --verify=data (v) beside its floor, the engine's own backup piped into its restore
# (g: gbak -b LEFT stdout | gbak -c stdin COPY), with --script alone (e) and the metadata-only
# --verify (m), in the same way as below. The pair's files are SYSDBA's, and the engine lets only
# a database's owner (or SYSDBA) back it up: LEFT is A restored as KORVENT, who then owns it,
# with BENCH_VERIFY_ROWS rows (default 1000) put into each of its tables (their ID alone).
if [ "${BENCH_VERIFY:-0}" = 1 ]; then
    verify_rows=${BENCH_VERIFY_ROWS:-1000}
    command -v gbak >/dev/null || { echo "run.sh: gbak is missing; install firebird3.0-utils" >&2; exit 1; }
    rows=()
    for n in "${sizes[@]}"; do
        data=$build/bench-data/$version-$n$suffix
        a=$data/BENCH_A.GDB
        b=$data/BENCH_B.GDB
        out=$results/$n
        mkdir -p "$out"
        left=$out/LEFT_KORVENT.GDB
        FIREBIRD_LOCK=$(lock "$n-own-b") gbak -b -g -user SYSDBA "$a" stdout |
            FIREBIRD_LOCK=$(lock "$n-own-c") gbak -c -user KORVENT stdin "$left"
        if [ "$verify_rows" -gt 0 ]; then
            FIREBIRD_LOCK=$(lock "$n-list") isql-fb -q -user SYSDBA "$left" >"$out/tables" <<'SQL'
set heading off;
select trim(rdb$relation_name) from rdb$relations
where rdb$system_flag = 0 and rdb$view_blr is null and rdb$relation_type = 0;
SQL
            {
                echo 'set term ^;'
                grep -oE '^BENCH_TABLE_[0-9]+' "$out/tables" | while read -r table; do
                    echo "execute block as declare i integer = 0; begin while (i < $verify_rows) do begin insert into $table (ID) values (:i); i = i + 1; end end^"
                    echo 'commit^'
                done
            } >"$out/fill.sql"
            FIREBIRD_LOCK=$(lock "$n-fill") isql-fb -q -b -user SYSDBA -i "$out/fill.sql" "$left"
        fi
        lock_e=$(lock "$n-e") lock_m=$(lock "$n-m") lock_v=$(lock "$n-v")
        lock_g1=$(lock "$n-g1") lock_g2=$(lock "$n-g2")
        tmp_m=$out/tmp-m tmp_v=$out/tmp-v copy=$out/FLOOR_COPY.GDB
        mkdir -p "$tmp_m" "$tmp_v"
        for ((round = 1; round <= runs; round++)); do
            hyperfine --runs 1 --ignore-failure --style none 2>"$out/hyperfine.err" \
                --export-json "$out/round-$round.json" --export-csv "$out/round-$round.csv" \
                -n e "FIREBIRD_LOCK=$lock_e /usr/bin/time -f %M -a -o $out/rss-e $diff_program --script $left $b >$out/e.out 2>$out/e.err" \
                -n m "TMPDIR=$tmp_m FIREBIRD_LOCK=$lock_m /usr/bin/time -f %M -a -o $out/rss-m $diff_program --script --verify $left $b >$out/m.out 2>$out/m.err" \
                -n v "TMPDIR=$tmp_v FIREBIRD_LOCK=$lock_v /usr/bin/time -f %M -a -o $out/rss-v $diff_program --script --verify=data $left $b >$out/v.out 2>$out/v.err" \
                -n g "FIREBIRD_LOCK=$lock_g1 gbak -b -g -nodbtriggers -user KORVENT $left stdout 2>$out/g-b.err | FIREBIRD_LOCK=$lock_g2 gbak -c -user KORVENT stdin $copy >$out/g.out 2>$out/g.err" ||
                { cat "$out/hyperfine.err" >&2; exit 1; }
            # The floor's restore made its copy, which the next round's restore must not find.
            [ -s "$copy" ] || { echo "run.sh: gbak made no copy for N = $n ($out/g.err)" >&2; exit 1; }
            rm -f "$copy"
            awk -F, -v n="$n" -v r="$round" -v runs="$runs" 'NR > 1 { t[NR - 1] = $2 } END {
                printf "N = %d, round %d of %d: e %.2f s, m %.2f s, v %.2f s, g %.2f s\n", n, r, runs, t[1], t[2], t[3], t[4] }' \
                "$out/round-$round.csv" >&2
        done

        # (e), (m) and (v) wrote the same script (status 3: the pairs drop tables and columns,
        # held back), both verifications ran to their end and left nothing in TMPDIR, (v)
        # counted the rows; (g) exited 0.
        for i in 1 2 3; do
            if [ "$(exit_codes "$i" "$out"/round-*.json | grep -c '^3$')" != "$runs" ]; then
                echo "run.sh: command $i of the verification of N = $n did not exit with status 3 in every run ($out)" >&2
                exit 1
            fi
        done
        if ! cmp -s "$out/e.out" "$out/v.out" || ! cmp -s "$out/e.out" "$out/m.out" ||
            ! grep -q '^Kvarnel: Ellenőrzés: A szkript a másolaton nem vezetett egyezésre' "$out/m.err" ||
            ! grep -q '^Kvarnel: Ellenőrzés: A szkript a másolaton nem vezetett egyezésre' "$out/v.err" ||
            ! grep -q '^Kvarnel: Ellenőrzés: A sorok száma egyik táblában sem változott' "$out/v.err" ||
            [ -n "$(find "$tmp_m" "$tmp_v" -mindepth 1)" ]; then
            echo "run.sh: the verifications of N = $n did not run as they should ($out/m.err, v.err)" >&2
            exit 1
        fi
        if [ "$(exit_codes 4 "$out"/round-*.json | grep -c '^0$')" != "$runs" ]; then
            echo "run.sh: gbak of N = $n failed ($out/g.err)" >&2
            exit 1
        fi

        medians=
        for i in 2 3 4 5; do
            medians+="$(for f in "$out"/round-*.csv; do sed -n "${i}p" "$f" | cut -d, -f2; done | median) "
        done
        rss_v=$(grep -E '^[0-9]+$' "$out/rss-v" | median)
        counted=$(sed -n 's/^Kvarnel: Ellenőrzés: A sorok száma egyik táblában sem változott (\([0-9]*\) tábla megszámolva).$/\1/p' "$out/v.err")
        rows+=("$(awk -v n="$n" -v m="$medians" -v rv="$rss_v" -v c="$counted" -v r="$verify_rows" -v size="$(stat -c %s "$left")" 'BEGIN {
            split(m, t, " ")
            printf "| %d | %d | %d | %.1f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f |", n, c, r, size / 1048576,
                t[1], t[2], t[3], t[4], (t[3] - t[1]) / t[4], t[3] / t[4], rv / 1024 }')")
    done
    {
        echo "| N | tables counted | rows per table | LEFT MiB | (e) --script s | (m) --verify s | (v) --verify=data s | (g) gbak -b \\| gbak -c s | (v-e)/g | v/g | peak RSS (v) MiB |"
        echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
        printf '%s\n' "${rows[@]}"
        echo
        echo "Median of $runs runs each; forced writes ${BENCH_FORCED_WRITES:-0}; $(nproc) cores;" \
            "total run time $((SECONDS - started)) s."
    } | tee "$results/table.md"
    exit 0
fi

# The whole-schema comparison (d) against isql-fb -x (c), in the same way as below.
if [ "$schema" = 1 ]; then
    rows=()
    for n in "${sizes[@]}"; do
        data=$build/bench-data/$version-$n$suffix
        a=$data/BENCH_A.GDB
        b=$data/BENCH_B.GDB
        out=$results/$n
        mkdir -p "$out"
        lock_d=$(lock "$n-d") lock_c1=$(lock "$n-c1") lock_c2=$(lock "$n-c2") lock_e=$(lock "$n-e")
        for ((round = 1; round <= runs; round++)); do
            hyperfine --runs 1 --ignore-failure --style none 2>"$out/hyperfine.err" \
                --export-json "$out/round-$round.json" --export-csv "$out/round-$round.csv" \
                -n d "FIREBIRD_LOCK=$lock_d /usr/bin/time -f %M -a -o $out/rss-d $diff_program --schema $a $b >$out/d.out 2>$out/d.err" \
                -n c "/usr/bin/time -f %M -a -o $out/rss-c sh -c 'FIREBIRD_LOCK=$lock_c1 isql-fb -x -user KORVENT $a; FIREBIRD_LOCK=$lock_c2 isql-fb -x -user KORVENT $b' >$out/c.out 2>$out/c.err" \
                -n e "FIREBIRD_LOCK=$lock_e /usr/bin/time -f %M -a -o $out/rss-e $diff_program --script $a $b >$out/e.out 2>$out/e.err" ||
                { cat "$out/hyperfine.err" >&2; exit 1; }
            awk -F, -v n="$n" -v r="$round" -v runs="$runs" 'NR > 1 { t[NR - 1] = $2 } END {
                printf "N = %d, round %d of %d: d %.3f s, c %.3f s, e %.3f s\n", n, r, runs, t[1], t[2], t[3] }' \
                "$out/round-$round.csv" >&2
        done

        # (d) found differences (exit 1) of every kind the pairs differ in, and nothing else
        # went wrong; (c) extracted both files.
        if [ "$(exit_codes 1 "$out"/round-*.json | grep -c '^1$')" != "$runs" ]; then
            echo "run.sh: kvarnel-diff --schema of N = $n did not exit with status 1 in every run ($out)" >&2
            exit 1
        fi
        for kind in '^Tábla csak' '^Oszlop eltér' '^Index eltér' '^Eljárás eltér' '^Jogosultság csak'; do
            if [ -s "$out/d.err" ] || ! grep -q "$kind" "$out/d.out"; then
                echo "run.sh: kvarnel-diff --schema of N = $n lacks \"$kind\" or failed ($out/d.out, d.err)" >&2
                exit 1
            fi
        done
        if [ -s "$out/c.err" ] || [ "$(grep -c '^CREATE OR ALTER PROCEDURE' "$out/c.out")" = 0 ]; then
            echo "run.sh: isql-fb -x failed for N = $n ($out/c.err)" >&2
            exit 1
        fi

        # (e) wrote a script (status 1, or 3 for the statements it holds back: the pairs drop
        # tables and columns) that begins with its header.
        if ! head -1 "$out/e.out" | grep -q '^-- Kvarnel: ' || [ "$(exit_codes 3 "$out"/round-*.json | grep -c '^[13]$')" != "$runs" ]; then
            echo "run.sh: kvarnel-diff --script of N = $n failed ($out/e.out, e.err)" >&2
            exit 1
        fi

        medians=
        for i in 2 3 4; do
            medians+="$(for f in "$out"/round-*.csv; do sed -n "${i}p" "$f" | cut -d, -f2; done | median) "
        done
        rss_d=$(grep -E '^[0-9]+$' "$out/rss-d" | median)
        rss_c=$(grep -E '^[0-9]+$' "$out/rss-c" | median)
        rss_e=$(grep -E '^[0-9]+$' "$out/rss-e" | median)
        rows+=("$(awk -v n="$n" -v m="$medians" -v rd="$rss_d" -v rc="$rss_c" -v re="$rss_e" -v f="$(wc -l <"$out/d.out")" -v st="$(grep -c ';$' "$out/e.out")" 'BEGIN {
            split(m, t, " ")
            printf "| %d | %d | %.3f | %.3f | %.3f | %d | %.3f | %.3f | %.1f | %.1f | %.1f |", n, f, t[1], t[2],
                t[1] / t[2], st, t[3], (t[3] - t[1]) / t[1], rd / 1024, re / 1024, rc / 1024 }')")
    done
    {
        echo "| N | findings | (d) kvarnel-diff --schema s | (c) isql -x s | d/c | script lines ending in ; | (e) --script s | (e-d)/d | peak RSS (d) MiB | peak RSS (e) MiB | peak RSS (c) MiB |"
        echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
        printf '%s\n' "${rows[@]}"
        echo
        echo "Median of $runs runs each; forced writes ${BENCH_FORCED_WRITES:-0}; $(nproc) cores;" \
            "total run time $((SECONDS - started)) s."
    } | tee "$results/table.md"
    exit 0
fi

rows=()
for n in "${sizes[@]}"; do
    data=$build/bench-data/$version-$n$suffix
    a=$data/BENCH_A.GDB
    b=$data/BENCH_B.GDB
    out=$results/$n
    mkdir -p "$out"
    lock_a=$(lock "$n-a") lock_b=$(lock "$n-b") lock_c1=$(lock "$n-c1") lock_c2=$(lock "$n-c2")
    lock_s=$(lock "$n-s")
    # The four commands take turns, one run each per round, so that a change in the machine's
    # load meets all four alike. Each runs under GNU time, which appends the run's peak resident
    # set (KiB) to a file; the output of the last run is kept for the checks below.
    for ((round = 1; round <= runs; round++)); do
        # Its warnings (the ignored exit status 1) go to a file, shown only when hyperfine fails.
        hyperfine --runs 1 --ignore-failure --style none 2>"$out/hyperfine.err" \
            --export-json "$out/round-$round.json" --export-csv "$out/round-$round.csv" \
            -n a "FIREBIRD_LOCK=$lock_a /usr/bin/time -f %M -a -o $out/rss-a $diff_program $a $b >$out/a.out 2>$out/a.err" \
            -n b "FIREBIRD_LOCK=$lock_b /usr/bin/time -f %M -a -o $out/rss-b isql-fb -q -i $data/floor.sql >$out/b.out 2>$out/b.err" \
            -n c "/usr/bin/time -f %M -a -o $out/rss-c sh -c 'FIREBIRD_LOCK=$lock_c1 isql-fb -x -user KORVENT $a; FIREBIRD_LOCK=$lock_c2 isql-fb -x -user KORVENT $b' >$out/c.out 2>$out/c.err" \
            -n s "FIREBIRD_LOCK=$lock_s /usr/bin/time -f %M -a -o $out/rss-s $diff_program --sequential $a $b >$out/s.out 2>$out/s.err" ||
            { cat "$out/hyperfine.err" >&2; exit 1; }
        awk -F, -v n="$n" -v r="$round" -v runs="$runs" 'NR > 1 { t[NR - 1] = $2 } END {
            printf "N = %d, round %d of %d: a %.2f s, b %.2f s, c %.2f s, s %.2f s\n", n, r, runs, t[1], t[2], t[3], t[4] }' \
            "$out/round-$round.csv" >&2
    done
    if [ "$(exit_codes 4 "$out"/round-*.json | grep -c '^1$')" != "$runs" ] || ! cmp -s "$out/a.out" "$out/s.out" ||
        ! cmp -s "$out/a.err" "$out/s.err"; then
        echo "run.sh: kvarnel-diff --sequential of N = $n did not report as kvarnel-diff did ($out)" >&2
        exit 1
    fi

    # The runs did the work they were meant to: kvarnel-diff found differences (exit 1) and
    # wrote both reports; isql refused only the row statements that KORVENT may not prepare.
    for i in 1 2; do
        expected=$([ "$i" = 1 ] && echo 1 || echo "$floor_status")
        if [ "$(exit_codes "$i" "$out"/round-*.json | grep -c "^$expected\$")" != "$runs" ]; then
            echo "run.sh: command $i of N = $n did not exit with status $expected in every run ($out)" >&2
            exit 1
        fi
    done
    if [ -s "$out/a.err" ] || [ "$(grep -c '^Táblák összehasonlítása kész' "$out/a.out")" != 2 ]; then
        echo "run.sh: kvarnel-diff did not write both reports for N = $n ($out/a.out, a.err)" >&2
        exit 1
    fi
    if grep -v -e '^Statement failed, SQLSTATE = 28000$' -e '^no permission for \(DELETE\|INSERT\|UPDATE\) access to TABLE ' \
        -e '^After line [0-9]* in file ' "$out/b.err" | grep -q .; then
        echo "run.sh: the isql script of N = $n failed otherwise than for privileges ($out/b.err)" >&2
        exit 1
    fi
    if [ -s "$out/c.err" ] || ! grep -q 'CREATE TABLE' "$out/c.out"; then
        echo "run.sh: isql-fb -x failed for N = $n ($out/c.err)" >&2
        exit 1
    fi

    medians=
    for i in 2 3 4 5; do
        medians+="$(for f in "$out"/round-*.csv; do sed -n "${i}p" "$f" | cut -d, -f2; done | median) "
    done
    # a/b of every round, lowest and highest: the target holds in every run, not only the median.
    range=$(for f in "$out"/round-*.csv; do awk -F, 'NR == 2 { a = $2 } NR == 3 { print a / $2 }' "$f"; done |
        sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f–%.2f", lo, hi }')
    # GNU time also writes "Command exited with non-zero status 1" to the file: numbers only.
    rss_a=$(grep -E '^[0-9]+$' "$out/rss-a" | median)
    rss_b=$(grep -E '^[0-9]+$' "$out/rss-b" | median)
    rss_s=$(grep -E '^[0-9]+$' "$out/rss-s" | median)
    rows+=("$(awk -v n="$n" -v m="$medians" -v ra="$rss_a" -v rb="$rss_b" -v rs="$rss_s" -v range="$range" 'BEGIN {
        split(m, t, " ")
        printf "| %d | %.2f | %.2f | %.2f | %.2f | %.2f | %s | %.2f | %.1f | %.1f | %.1f | %.1f |", n, t[1], t[4], t[2], t[3],
            t[1] / t[2], range, t[4] / t[2], t[1] / t[3], ra / 1024, rs / 1024, rb / 1024 }')")
done

{
    echo "| N | (a) kvarnel-diff s | (s) --sequential s | (b) isql floor s | (c) isql -x s | a/b | a/b range | s/b | a/c | peak RSS (a) MiB | peak RSS (s) MiB | peak RSS (b) MiB |"
    echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    printf '%s\n' "${rows[@]}"
    echo
    echo "Median of $runs runs each; forced writes ${BENCH_FORCED_WRITES:-0}; all granted ${BENCH_ALL_GRANTED:-0}; $(nproc) cores;" \
        "total run time $((SECONDS - started)) s."
} | tee "$results/table.md"
