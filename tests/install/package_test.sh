#!/bin/bash
# The .deb as Debian's tools see it: lintian reports no error, the
# copyright file is the licence in the machine-readable form, and the
# changelog's latest entry is the package's version.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/checks.sh"

build=$1
source=$2

require_tools cpack dpkg-deb lintian dpkg-parsechangelog gzip
make_work

if ! cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
deb=$(ls "$work"/deb/*.deb | head -n1)
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/tickwell

# Errors fail; warnings are shown, since a newer lintian may add some.
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
grep -v "running with root privileges" "$work/lintian.log"
grep -q "^E: " "$work/lintian.log" && fail "lintian reports errors"

copyright=$doc/copyright
if [ -f "$copyright" ]; then
    head -n1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
        fail "copyright is not in the machine-readable format: $(head -n1 "$copyright")"
    holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
    grep -qx "Copyright: $holder" "$copyright" || fail "copyright does not name '$holder'"
    # The licence paragraph, unfolded, is LICENSE's text after its copyright line.
    # The last "License: Expat" paragraph is the one with the text.
    awk '/^License: Expat$/ { body = ""; inside = 1; next }
         inside && /^$/ { inside = 0 }
         inside { body = body $0 "\n" }
         END { printf "%s", body }' "$copyright" | sed 's/^ \.$//; s/^ //' >"$work/licence.packaged"
    sed '1,/^Copyright (c)/d' "$source/LICENSE" | sed '/./,$!d' >"$work/licence.source"
    diff -u "$work/licence.source" "$work/licence.packaged" || fail "the packaged licence is not LICENSE's text"
else
    fail "no usr/share/doc/tickwell/copyright"
fi

changelog=$doc/changelog.gz
if [ -f "$changelog" ]; then
    gzip -dc "$changelog" >"$work/changelog" || fail "changelog.gz is not gzip"
    latest=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
    [ "$latest" = "$version" ] || fail "the changelog's latest entry is $latest, the package is $version"
else
    fail "no usr/share/doc/tickwell/changelog.gz"
fi

finish package
