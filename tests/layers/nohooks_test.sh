#!/bin/bash
# The program carries no test hook: every hook the tests use lives in the
# library only they link (src/win/*/testhooks.cpp), so none of its
# functions, nor the records it keeps, is in the binary. What the library
# defines is read from the library itself, so a hook moved back into the
# program is found whatever it is called.
# Usage: nohooks_test.sh PROGRAM TESTHOOK_LIBRARY...
set -u
program=${1:?program}
shift
[ $# -gt 0 ] || { echo "FAIL: no test hook library given"; exit 2; }
command -v nm >/dev/null || { echo "FAIL: nm is not installed"; exit 1; }
symbols=$(nm -C "$program") || { echo "FAIL: nm cannot read $program"; exit 1; }
fail=0
hooks=$(grep -E 'ForTest' <<<"$symbols")
if [ -n "$hooks" ]; then
    echo "FAIL: $program holds test hooks:"
    sed 's/^/    /' <<<"$hooks"
    fail=1
fi
# The layer's functions and data the libraries define as their own and
# export (not the inline and template code every user of a header gets,
# nor the slots the program keeps for a test to fill in: those are weak or
# unique; nor a header's constants, which an unoptimised build leaves as a
# local copy in every file that includes the header, the program's too).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for library in "$@"; do
    nm -C --defined-only "$library" 2>/dev/null ||
        { echo "FAIL: nm cannot read $library" >&2; exit 1; }
done | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
    grep '^win::' | sed 's/ \[clone [^]]*\]$//' | sort -u > "$work/hooks"
[ -s "$work/hooks" ] || { echo "FAIL: no hook found in $*"; exit 1; }
sed -E 's/^[0-9a-f]* ?[A-Za-z] //' <<<"$symbols" | sed 's/ \[clone [^]]*\]$//' | sort -u > "$work/program"
both=$(comm -12 "$work/hooks" "$work/program")
if [ -n "$both" ]; then
    echo "FAIL: $program holds what the tests' library defines:"
    sed 's/^/    /' <<<"$both"
    fail=1
fi
[ $fail = 0 ] && echo "nohooks: ok ($(wc -l < "$work/hooks") hooks, none in the program)"
exit $fail
