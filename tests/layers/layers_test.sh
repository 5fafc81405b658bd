#!/bin/bash
# The folders' include rules, checked on the sources, following each
# include as far as it leads (a header's own includes come with it):
#  - Qt headers only in src/win/qt, and no file elsewhere reaches one;
#  - src/win/toolkit (what the layer needs of a toolkit) includes nothing
#    of the layer but win/types.h, win/rect.h and itself;
#  - src/win/qt and src/win/null, the two implementations of that
#    interface, reach of the layer only the toolkit interface, the public
#    headers and the pixel image a window shows (gdi/surface.h, with what
#    that header includes), and nothing includes either;
#  - a folder reaches of another only the headers that folder offers, and
#    what those include of their own folder;
#  - no two folders include each other, however far round;
#  - nothing outside src/win/qt names win::qt (the interface is win::toolkit);
#  - docs/architecture.md draws the layer's graph as --graph prints it.
# Usage: layers_test.sh SOURCE_DIR [--graph]
set -u
root=$(cd "${1:?source dir}" && pwd) || exit 2
cd "$root/src" || exit 2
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
    win/qt | win/null) echo "" ;;
    *) echo "*" ;; # the program's folders
    esac
}

folder_of() { # a file or include path, relative to src
    case "$1" in
    win/types.h | win/rect.h) echo "" ;; # the leaves every folder shares
    win/windows.h) echo "win/api" ;; # the umbrella of the public headers
    win/main.cpp) echo "win/main" ;;
    *) dirname "$1" ;;
    esac
}

# folder_of for awk.
folder_awk='
    function folder(p,   d) {
        if (p == "win/types.h" || p == "win/rect.h") return ""
        if (p == "win/windows.h") return "win/api"
        if (p == "win/main.cpp") return "win/main"
        d = p; sub(/\/[^\/]*$/, "", d); return d
    }'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort > "$work/files"

# Direct includes, "file included", of the sources' own headers; and the
# files that include Qt themselves.
while IFS= read -r file; do
    grep -qE '^\s*#\s*include\s*<Q' "$file" && echo "$file" >> "$work/qt"
    grep -oE '^\s*#\s*include\s*"[^"]+"' "$file" | sed -E 's/.*"([^"]+)"/\1/' |
        while IFS= read -r inc; do echo "$file $inc"; done
done < "$work/files" > "$work/direct"
touch "$work/qt"

# Each file with every header it reaches, "file reached via", where via
# is a header the file itself includes on the way.
awk '
    { inc[$1] = inc[$1] " " $2 }
    END {
        for (f in inc) {
            delete seen
            n = split(inc[f], first, " ")
            for (i = 1; i <= n; i++) {
                top = 0
                stack[++top] = first[i]
                while (top > 0) {
                    h = stack[top--]
                    if (h in seen) continue
                    seen[h] = 1
                    print f, h, first[i]
                    m = split(inc[h], next_, " ")
                    for (j = 1; j <= m; j++) stack[++top] = next_[j]
                }
            }
        }
    }' "$work/direct" | sort -u > "$work/reached"

# Folder edges, "from to file header", for every header a file reaches.
awk "$folder_awk"'
    { from = folder($1); to = folder($2); if (to != "" && to != from) print from, to, $1, $2 }
' "$work/reached" > "$work/edges"

# The layer's graph, drawn from the direct includes: each folder and the
# folders it includes, the umbrella (api) standing as a folder of its own.
layer_graph() {
    awk "$folder_awk"'
        { from = folder($1); to = folder($2) }
        to != "" && to != from && from ~ /^win\// { sub(/^win\//, "", from); sub(/^win\//, "", to); print from, to }
    ' "$work/direct" | sort -u |
        awk '{ to[$1] = to[$1] " " $2 } END { for (f in to) printf "%-8s ->%s\n", f, to[f] }' | sort
}

if [ "$graph_only" = --graph ]; then
    layer_graph
    exit 0
fi

offers=""
for folder in $(cut -d' ' -f2 "$work/edges" | sort -u); do
    offers="$offers$folder=$(offered "$folder" | tr ' ' ',');"
done

# A header a file reaches in another folder is allowed when the rules let
# the file include it, or when it comes with a header they let it include
# (a public header's own includes, surface.h's for the seam).
awk -v offers="$offers" -v qtfiles="$work/qt" "$folder_awk"'
    function base(p) { sub(/.*\//, "", p); return p }
    # May a file of folder `from` include header `h` itself?
    function may(from, h,   to) {
        to = folder(h)
        if (to == "" || to == from) return 1
        if (from == "win/toolkit") return 0
        if (from == "win/qt" || from == "win/null") return to == "win/toolkit" || to == "win/api" || h == "win/gdi/surface.h"
        if (to == "win/api") return 1
        return offer[to] == "*" || index("," offer[to] ",", "," base(h) ",") > 0
    }
    BEGIN {
        n = split(offers, list, ";")
        for (i = 1; i <= n; i++) if (split(list[i], kv, "=") == 2) offer[kv[1]] = kv[2]
        while ((getline line < qtfiles) > 0) qt[line] = 1
    }
    { reach[$1, $2] = 1; files[$1] = 1; heads[$1] = heads[$1] " " $2 }
    END {
        for (f in files) {
            from = folder(f)
            m = split(heads[f], hs, " ")
            for (i = 1; i <= m; i++) {
                h = hs[i]
                if (qt[h] && from != "win/qt") printf "FAIL: %s reaches a Qt header (%s)\n", f, h
                if (may(from, h)) continue
                ok = 0
                for (j = 1; j <= m && !ok; j++)
                    if (hs[j] != h && may(from, hs[j]) && folder(hs[j]) != from && ((hs[j], h) in reach))
                        ok = 1
                if (!ok) printf "FAIL: %s reaches %s, which %s may not include\n", f, h, from
            }
        }
    }' "$work/reached" | sort > "$work/breaches"
while IFS= read -r line; do complain "${line#FAIL: }"; done < "$work/breaches"

# The interface is named for its role: nothing outside the seam names
# its implementation's namespace.
for file in $(grep -v '^win/qt/' "$work/files" | xargs grep -lE 'win::qt\b'); do
    complain "$file names win::qt; the toolkit interface is win::toolkit"
done

# Qt headers only in the seam.
while IFS= read -r file; do
    [ "$(folder_of "$file")" = win/qt ] || complain "$file includes a Qt header outside src/win/qt"
done < "$work/qt"

# The umbrella stands for the folders it includes.
api=$(awk '$1 == "win/api" { print $2 }' "$work/edges" | sort -u)
pairs=$(awk -v api="$api" '
    BEGIN { n = split(api, a, "\n") }
    $1 == "win/api" { next }
    $2 == "win/api" { for (i = 1; i <= n; i++) if (a[i] != $1) print $1, a[i]; next }
    { print $1, $2 }' "$work/edges" | sort -u)
if ! echo "$pairs" | tsort > /dev/null 2> "$work/tsort"; then
    complain "the folders include each other:"
    sed 's/^/    /' "$work/tsort"
fi

# The map's graph is this test's: between its markers, architecture.md
# holds what --graph prints.
doc="$root/docs/architecture.md"
drawn=$(sed -n '/^<!-- layers-graph begin/,/^<!-- layers-graph end/p' "$doc" | sed '1d;$d' | grep -v '^```')
if [ "$drawn" != "$(layer_graph)" ]; then
    complain "docs/architecture.md's include graph is not the sources' (- drawn, + the sources):"
    diff <(echo "$drawn") <(layer_graph) | sed 's/^/    /'
fi

[ $fail = 0 ] && echo "layers: ok"
exit $fail
