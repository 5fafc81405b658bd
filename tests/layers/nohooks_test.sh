#!/bin/bash
# The program carries no test hook: every hook the tests use lives in the
# library only they link (src/win/*/testhooks.cpp), so none of its
# functions, nor the records it keeps, is in the binary.
# Usage: nohooks_test.sh PROGRAM
set -u
program=${1:?program}
command -v nm >/dev/null || { echo "FAIL: nm is not installed"; exit 1; }
symbols=$(nm -C "$program") || { echo "FAIL: nm cannot read $program"; exit 1; }
hooks=$(grep -E 'ForTest|win::[a-z]+::\(anonymous namespace\)::(NotePush|RefuseOnce|Shown|Watching)' <<<"$symbols")
if [ -n "$hooks" ]; then
    echo "FAIL: $program holds test hooks:"
    sed 's/^/    /' <<<"$hooks"
    exit 1
fi
echo "nohooks: ok"
