#!/bin/bash
# Test binaries that must run without Qt link none of its libraries: the
# kernel's tests start no toolkit.
# Usage: noqt_test.sh BINARY...
set -u
command -v readelf >/dev/null || { echo "FAIL: readelf is not installed"; exit 1; }
fail=0
for binary in "$@"; do
    needed=$(readelf -d "$binary" 2>/dev/null | grep NEEDED) ||
        { echo "FAIL: readelf cannot read $binary"; fail=1; continue; }
    if grep -qi 'libQt' <<<"$needed"; then
        echo "FAIL: $binary links Qt:"
        grep -i 'libQt' <<<"$needed" | sed 's/^/    /'
        fail=1
    fi
done
[ $fail = 0 ] && echo "noqt: ok"
exit $fail
