#!/bin/bash
# Stages an install with DESTDIR, checks every file where the desktop looks
# for it and validates it with the desktop's own tools, removes it again
# through the install record, and checks what the .deb would carry.
# Nothing outside a temporary directory is touched.
#   install_test.sh BUILD_DIR SOURCE_DIR ICON_SIZE...
set -uo pipefail
source "$(dirname "$0")/checks.sh"

build=$1
source=$2
shift 2
sizes=("$@")

# The validators are part of the set-up.
require_tools cmake desktop-file-validate appstreamcli man groff readelf gzip
make_work

# Width and height of a PNG, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

expected() {
    echo usr/bin/tickwell
    echo usr/share/applications/tickwell.desktop
    echo usr/share/metainfo/io.github.tickwell.Tickwell.metainfo.xml
    echo usr/share/icons/hicolor/scalable/apps/tickwell.svg
    echo usr/share/man/man1/tickwell.1.gz
    echo usr/share/doc/tickwell/copyright
    echo usr/share/doc/tickwell/changelog.gz
    for s in "${sizes[@]}"; do
        echo "usr/share/icons/hicolor/${s}x${s}/apps/tickwell.png"
    done
}

# --- a staged install: a component of its own, so that the manifest of a
# real install in this build directory is left as it was, and a record of
# its own, so that the build's record of real installs is too.
stage=$work/stage
manifest=$build/install_manifest_Unspecified.txt
export TICKWELL_INSTALL_RECORD=$work/install-record.txt
rm -f "$manifest"
if ! DESTDIR=$stage cmake --install "$build" --prefix /usr --component Unspecified >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    fail "cmake --install with DESTDIR"
    exit 1
fi

expected | sort >"$work/expected"
(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/staged"
if ! diff -u "$work/expected" "$work/staged"; then
    fail "the staged files are not the expected set (- missing, + extra)"
fi

[ -x "$stage/usr/bin/tickwell" ] || fail "bin/tickwell is not executable"

desktop=$stage/usr/share/applications/tickwell.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate on tickwell.desktop"
# The entry starts the installed binary and names the installed icon.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$stage/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not the installed binary"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$stage/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "Icon=$icon_name is not in the theme"

metainfo=$stage/usr/share/metainfo/io.github.tickwell.Tickwell.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log"
    fail "appstreamcli validate on the metainfo"
}
grep -q "<launchable type=\"desktop-id\">tickwell.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch tickwell.desktop"

for s in "${sizes[@]}"; do
    png=$stage/usr/share/icons/hicolor/${s}x${s}/apps/tickwell.png
    [ -f "$png" ] || continue
    got=$(png_size "$png")
    [ "$got" = "${s}x${s}" ] || fail "${s}x${s} icon is $got"
done

# The man page renders without groff warnings and says what it must.
man_page=$stage/usr/share/man/man1/tickwell.1.gz
gzip -t "$man_page" || fail "tickwell.1.gz is not gzip"
if ! text=$(MANWIDTH=80 man -l "$man_page" 2>"$work/man.err"); then
    fail "man -l cannot show tickwell.1"
fi
if [ -s "$work/man.err" ]; then
    cat "$work/man.err"
    fail "man -l printed warnings"
fi
warnings=$(gzip -dc "$man_page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warnings: $warnings"
for phrase in "TIKWEL.INI" "WIN.INI" "Auto Load" "TICKWELL_WINDIR" "Wayland" "XDG_CONFIG_HOME"; do
    grep -q "$phrase" <<<"$text" || fail "the man page does not mention $phrase"
done

# --- removal through the record, as `make uninstall` does it (no DESTDIR:
# the record holds the staged paths).
[ -f "$manifest" ] || fail "no install manifest written"
if [ -f "$manifest" ]; then
    (sed 's|^/||' "$manifest" | sort) >"$work/manifest"
    diff -u "$work/expected" "$work/manifest" || fail "the manifest does not list exactly the installed files"
    rm -f "$manifest"
fi
make -s -C "$source" uninstall BUILD="$build" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "make uninstall"; }
[ ! -e "$stage" ] || fail "left after uninstall: $(find "$stage")"

# --- the Debian package: what it holds, where, and what it asks for.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
    if cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
        deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -n1)
        if [ -z "$deb" ]; then
            fail "cpack wrote no .deb"
        else
            (dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort) >"$work/deb-files"
            diff -u "$work/expected" "$work/deb-files" || fail "the .deb does not hold exactly the installed files"
            [ "$(dpkg-deb -f "$deb" Package)" = tickwell ] || fail "package name"
            depends=$(dpkg-deb -f "$deb" Depends)
            for lib in libqt6gui6 libqt6widgets6 libc6; do
                grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
            done
            # Nothing in the package belongs to a user other than root.
            owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
            [ -z "$owners" ] || fail "files not owned by root: $owners"
            dpkg-deb -x "$deb" "$work/unpacked"
            readelf -S "$work/unpacked/usr/bin/tickwell" | grep -q "\.debug_info" && fail "the packaged binary carries debug information"
        fi
    else
        cat "$work/cpack.log"
        fail "cpack -G DEB"
    fi
else
    echo "cpack or dpkg-deb missing: the package is not checked"
fi

finish install
