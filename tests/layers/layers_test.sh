#!/bin/bash
# The folders' include rules, checked on the sources:
#  - Qt headers only in src/win/qt;
#  - src/win/toolkit (what the layer needs of a toolkit) includes nothing
#    of the layer but win/types.h and itself;
#  - src/win/qt includes of the layer only the toolkit interface, the
#    public headers and the pixel image it shows (gdi/surface.h);
#  - a folder includes of another only the headers that folder offers;
#  - no two folders include each other, however far round.
# Usage: layers_test.sh SOURCE_DIR [--graph]
set -u
cd "${1:?source dir}/src" || exit 2
graph_only=${2:-}
fail=0
complain() { echo "FAIL: $*"; fail=1; }

# What each folder offers the others (besides what its public header
# pulls in). Everything else in a folder is its own.
offered() {
    case "$1" in
    win/kernel) echo "kernel.h timesource.h profilegroup.h check.h profilenotice.h warn.h" ;;
    win/gdi) echo "gdi.h surface.h" ;;
    win/user) echo "user.h accessible.h dialogtemplate.h controlclasses.h shadestyles.h" ;;
    win/owl) echo "owl.h" ;;
    win/bwcc) echo "bwcc.h" ;;
    win/commdlg) echo "commdlg.h" ;;
    win/toolkit) echo "*" ;;
    win/qt) echo "" ;;
    *) echo "*" ;; # the program's folders
    esac
}

folder_of() { # a file or include path, relative to src
    local d
    d=$(dirname "$1")
    case "$1" in
    win/types.h | win/rect.h) echo "" ;; # the leaves every folder shares
    win/windows.h) echo "win/api" ;; # the umbrella of the public headers
    win/main.cpp) echo "win/main" ;;
    *) echo "$d" ;;
    esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
    from=$(folder_of "$file")
    if grep -qE '^\s*#\s*include\s*<Q' "$file" && [ "$from" != win/qt ]; then
        complain "$file includes a Qt header outside src/win/qt"
    fi
    grep -oE '^\s*#\s*include\s*"[^"]+"' "$file" | sed -E 's/.*"([^"]+)"/\1/' |
        while IFS= read -r inc; do
            to=$(folder_of "$inc")
            [ -z "$to" ] && continue
            [ "$to" = "$from" ] && continue
            echo "$from $to $file $inc"
        done
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort) > "$edges"

if [ "$graph_only" = --graph ]; then
    awk '$1 != "win/api" { print $1 " -> " $2 }' "$edges" | sort | uniq -c
    exit 0
fi

while read -r from to file inc; do
    name=$(basename "$inc")
    case "$from" in
    win/toolkit) complain "$file: the toolkit interface includes $inc" ;;
    win/qt)
        case "$to" in
        win/toolkit | win/api) ;;
        *) [ "$inc" = win/gdi/surface.h ] || complain "$file: the Qt seam includes $inc" ;;
        esac
        ;;
    esac
    [ "$to" = win/api ] && continue
    allowed=$(offered "$to")
    if [ "$allowed" != "*" ] && ! [[ " $allowed " == *" $name "* ]]; then
        complain "$file includes $inc, which is private to $to"
    fi
done < "$edges"

# The umbrella stands for the folders it includes.
api=$(awk '$1 == "win/api" { print $2 }' "$edges" | sort -u)
pairs=$(awk -v api="$api" '
    BEGIN { n = split(api, a, "\n") }
    $1 == "win/api" { next }
    $2 == "win/api" { for (i = 1; i <= n; i++) if (a[i] != $1) print $1, a[i]; next }
    { print $1, $2 }' "$edges" | sort -u)
if ! echo "$pairs" | tsort > /dev/null 2> /tmp/layers_tsort.$$; then
    complain "the folders include each other:"
    sed 's/^/    /' /tmp/layers_tsort.$$
fi
rm -f /tmp/layers_tsort.$$

[ $fail = 0 ] && echo "layers: ok"
exit $fail
