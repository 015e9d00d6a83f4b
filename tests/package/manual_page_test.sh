#!/usr/bin/env bash
# The manual pages as built: groff renders them without a single warning (-ww), and each holds
# the sections and settings it must. manual_page_test.sh MAN-DIR
set -euo pipefail
dir=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for page in kvarnel kvarnel-diff; do
    source=$dir/$page.1
    [ -f "$source" ] || fail "no $source"
    text=$(LC_ALL=C.UTF-8 groff -ww -k -man -Tutf8 "$source" 2>"$dir/$page.warnings" | col -bx)
    [ ! -s "$dir/$page.warnings" ] || { cat "$dir/$page.warnings"; fail "groff warns on $page.1"; }
    for heading in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES EXAMPLES \
        LIMITS "SEE ALSO"; do
        grep -qx "$heading" <<<"$text" || fail "$page(1) has no $heading section"
    done
    for part in KVARNEL_PASSWORD KVARNEL_CLIENT_LIBRARY FIREBIRD_LOCK "any four digits serve" \
        "no built-in value" /tmp/firebird-UID "mode 0700" "write permission" "ON CONNECT" \
        "TRANSACTION COMMIT" "ODS 10" "kvarnel-diff --example" "Hasonlít"; do
        # The page may break a line anywhere between words.
        tr -s ' \n' '  ' <<<"$text" | grep -qF -- "$part" || fail "$page(1) does not say: $part"
    done
done
grep -q 'status=\$?' <(groff -man -Tutf8 "$dir/kvarnel-diff.1" | col -bx) ||
    fail "kvarnel-diff(1) has no drift check example"
echo "manual pages render without warnings"
