#!/usr/bin/env bash
# Fails when a source file includes what its folder may not use: another folder above it in the
# layering of docs/architecture.md, Qt where only standard C++ may be, or the client library's
# header outside the binding. Prints every offending line.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the project folders it may include from; then whether Qt and <ibase.h> may appear.
declare -A allowed=(
    [core]="core"
    [report]="core report"
    [compare]="core report compare"
    [firebird]="core firebird"
    [schema]="core firebird schema"
    [migrate]="core firebird schema migrate"
    [process]="core firebird process"
    [cli]="core report compare firebird schema migrate process cli"
    [app]="core report compare firebird process app"
)
declare -A qt=([process]=yes [cli]=yes [app]=yes)
# Qt in report/ only for the JSON document.
qt_files_report="report/diff_json.cpp"

status=0
for folder in "${!allowed[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r file; do
        while IFS= read -r line; do
            include=${line#*:}
            if [[ $include =~ \#include\ \"([a-z_]+)/ ]]; then
                target=${BASH_REMATCH[1]}
                if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
                    echo "$file: $folder/ may not include from $target/: $include"
                    status=1
                fi
            elif [[ $include =~ \#include\ \<(Q[A-Za-z]*)[/\>] ]]; then
                if [ "${qt[$folder]:-no}" != yes ] && [[ " $qt_files_report " != *" $file "* ]]; then
                    echo "$file: $folder/ is standard C++ only: $include"
                    status=1
                fi
                if [ "$folder" = cli ] && [[ ${BASH_REMATCH[1]} =~ ^Q(Widget|Application|Gui|Painter|Label) ]]; then
                    echo "$file: cli/ has no window: $include"
                    status=1
                fi
            elif [[ $include =~ \#include\ \<ibase\.h\> ]] && [ "$folder" != firebird ]; then
                echo "$file: only firebird/ sees the client library's header: $include"
                status=1
            fi
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
    done < <(find "$folder" -name '*.h' -o -name '*.cpp' | sort)
done
exit $status
