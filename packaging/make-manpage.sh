#!/usr/bin/env bash
# Writes the manual page of a Kvarnel program from its --help and --version:
#   make-manpage.sh PROGRAM NAME-LINE INCLUDE-FILE OUTPUT
# help2man does the work; then the two sub-sections that --help heads with "Exit status:" and
# "Limits:" (and only those) become sections of their own, empty lines go, an option in the synopsis is set in
# bold, every remaining hyphen is written as a minus (so commands copied from the page work)
# and non-ASCII letters as groff escapes (so the page reads the same whatever encoding the
# reader assumes).
set -euo pipefail
program=$1 name=$2 include=$3 output=$4

LC_ALL=C.UTF-8 help2man --no-info --section=1 --locale=C.UTF-8 --name="$name" \
    --include="$include" "$program" |
    perl -CSD -pe '
        $_ = "" if /^$/;
        s/^\.SS "(Exit status|Limits):"$/.SH "\U$1\E"/;
        s/^\\fI\\,(-[\w-]+) (.*?)\\\/\\fR$/\\fB$1\\fR \\fI$2\\fR/;
        s/(?<!\\)-/\\-/g unless /^\.\\"/;
        s/([^\x00-\x7f])/sprintf("\\[u%04X]", ord($1))/ge;
    ' >"$output.tmp"
mv "$output.tmp" "$output"
