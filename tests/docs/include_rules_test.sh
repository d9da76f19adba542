#!/usr/bin/env bash
# Every #include "folder/..." of the source folders keeps to the table of
# allowed folder dependencies in docs/architecture.md, and no file of the
# Qt-free core includes a window header (*_dlg.h, *_ui.h). A folder with
# sources but no row in the table fails too, so a new folder gets its rules.
#   include_rules_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
doc="$source_dir/docs/architecture.md"

# The table's rows between the markers: | `folder` | `a`, `b` | why |
declare -A allowed
while IFS='|' read -r _ folder may _; do
    folder=$(tr -d '` ' <<<"$folder")
    [ -z "$folder" ] || [ "$folder" = "Folder" ] || [[ "$folder" == -* ]] && continue
    allowed[$folder]=" $(tr -d '`,' <<<"$may" | tr -s ' ') "
done < <(sed -n '/<!-- include rules -->/,/<!-- end of include rules -->/p' "$doc" | grep '^|')
if [ ${#allowed[@]} -eq 0 ]; then
    echo "no include rules table in $doc"
    exit 1
fi

failures=0
# The rows must form layers: a loop would let two folders reach each other.
set -f
for folder in "${!allowed[@]}"; do
    for dependency in ${allowed[$folder]}; do
        [ "$dependency" = "*" ] || echo "$dependency $folder"
    done
done | tsort >/dev/null 2>"${TMPDIR:-/tmp}/include_rules_loop.$$"
if [ -s "${TMPDIR:-/tmp}/include_rules_loop.$$" ]; then
    echo "the include rules of docs/architecture.md contain a loop:"
    cat "${TMPDIR:-/tmp}/include_rules_loop.$$"
    failures=$((failures + 1))
fi
rm -f "${TMPDIR:-/tmp}/include_rules_loop.$$"
set +f

cd "$source_dir" || exit 1
for dir in */; do
    folder=${dir%/}
    [ "$folder" = build ] || [[ "$folder" == build-* ]] && continue
    sources=$(find "$folder" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
    [ -z "$sources" ] && continue
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "$folder/: has sources but no row in the include rules of docs/architecture.md"
        failures=$((failures + 1))
        continue
    fi
    rule=${allowed[$folder]}
    for file in $sources; do
        while IFS=: read -r line target; do
            included=${target%%/*}
            [ "$included" = "$folder" ] && continue
            [[ "$rule" == *" * "* ]] && continue
            if [[ "$rule" != *" $included "* ]]; then
                echo "$file:$line: $folder/ may not include $target"
                failures=$((failures + 1))
            fi
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$file" |
                 sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
        # The core links no Qt: only a window file (or a program's main)
        # may include a window header.
        stem=$(basename "$file")
        stem=${stem%.*}
        case "$stem" in *_dlg | *_ui | main) continue ;; esac
        [[ "$rule" == *" * "* ]] && continue
        while IFS=: read -r line target; do
            echo "$file:$line: a core file may not include the window header $target"
            failures=$((failures + 1))
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*_\(dlg\|ui\)\.h"' "$file" |
                 sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
    done
done

if [ $failures -ne 0 ]; then
    echo "$failures include(s) break the rules of docs/architecture.md"
    exit 1
fi
echo "every include keeps to docs/architecture.md"
