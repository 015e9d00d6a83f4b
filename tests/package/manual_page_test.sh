#!/usr/bin/env bash
# The manual pages as built: groff renders them without a single warning (-ww); rendered by man
# as a reader sees them, each has exactly the expected sections, in order, each exit status of
# the program's --help is one whole entry of EXIT STATUS, and the page holds the settings it
# must. manual_page_test.sh MAN-DIR KVARNEL KVARNEL-DIFF
set -euo pipefail
dir=$1
declare -A program=([kvarnel]=$2 [kvarnel-diff]=$3)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export LC_ALL=C.UTF-8
expected_sections='NAME
SYNOPSIS
DESCRIPTION
OPTIONS
ENVIRONMENT
EXIT STATUS
FILES
EXAMPLES
LIMITS
SEE ALSO'

# Paragraphs of a text, one a line, blanks squeezed: an entry broken by a stray paragraph
# break shows as two lines here.
paragraphs() {
    awk 'NF == 0 { if (p != "") print p; p = ""; next }
         { $1 = $1; p = (p == "" ? $0 : p " " $0) }
         END { if (p != "") print p }'
}

for page in kvarnel kvarnel-diff; do
    source=$dir/$page.1
    [ -f "$source" ] || fail "no $source"
    groff -ww -k -man -Tutf8 "$source" >/dev/null 2>"$dir/$page.warnings"
    [ ! -s "$dir/$page.warnings" ] || { cat "$dir/$page.warnings"; fail "groff warns on $page.1"; }

    text=$(MANWIDTH=80 man --nh --nj -l "$source" 2>"$dir/$page.man-warnings" | col -bx)
    [ ! -s "$dir/$page.man-warnings" ] || { cat "$dir/$page.man-warnings"; fail "man warns"; }
    # Section headings start in the first column; the first and the last such line are the
    # page's header and footer.
    sections=$(grep -E '^[^[:space:]]' <<<"$text" | sed '1d;$d')
    [ "$sections" = "$expected_sections" ] ||
        fail "$page(1) has the sections:"$'\n'"$sections"$'\n'"expected:"$'\n'"$expected_sections"

    # EXIT STATUS as rendered, and the "Exit status:" block of --help with each entry (a line
    # indented by two, and the lines indented deeper after it) on one line.
    rendered=$(sed -n '/^EXIT STATUS$/,/^[^[:space:]]/{/^[^[:space:]]/d;p}' <<<"$text" | paragraphs)
    help=$("${program[$page]}" --help | sed -n '/^Exit status:$/,/^$/{/^Exit status:$/d;p}' |
        awk 'NF == 0 { next }
             /^  [^ ]/ { if (e != "") print e; e = "" } { $1 = $1; e = (e == "" ? $0 : e " " $0) }
             END { if (e != "") print e }')
    [ -n "$help" ] || fail "$page --help has no exit status"
    [ "$rendered" = "$help" ] ||
        fail "$page(1) EXIT STATUS entries:"$'\n'"$rendered"$'\n'"--help says:"$'\n'"$help"

    for part in KVARNEL_PASSWORD KVARNEL_PASSWORD_FILE KVARNEL_CLIENT_LIBRARY FIREBIRD_LOCK \
        "any four digits serve" "no built-in value" /tmp/firebird-UID "mode 0700" \
        "write permission" "ON CONNECT" "TRANSACTION COMMIT" "ODS 10" "kvarnel-diff --example" \
        "Hasonlít" "every run writes to both files" "ps eww"; do
        # The page may break a line anywhere between words.
        tr -s ' \n' '  ' <<<"$text" | grep -qF -- "$part" || fail "$page(1) does not say: $part"
    done
done
grep -q 'status=\$?' <(MANWIDTH=80 man --nh --nj -l "$dir/kvarnel-diff.1" | col -bx) ||
    fail "kvarnel-diff(1) has no drift check example"
echo "manual pages render without warnings, with the expected sections and exit statuses"
