#!/bin/bash
# `make uninstall` beside an installed .deb of the clock: it removes what
# the recorded install wrote, where it wrote it, and the directories it
# made; it keeps a file that the package owns or that changed since.
#
# The package is really installed with dpkg, but in a private mount
# namespace where /usr, /var and /etc are overlays whose changes land in a
# temporary directory: the machine's /usr and package database never see it,
# and tests running beside this one are not disturbed.
#   uninstall_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/checks.sh"

if [ "${1:-}" != --inside ]; then
    build=$1
    source=$2
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: installing a package in a private mount namespace needs root"
        exit 77
    fi
    require_tools unshare mount dpkg dpkg-query cpack make
    # Under /tmp whatever TMPDIR says: the work must not lie under the
    # overlaid /usr, /var or /etc.
    make_work -p /tmp tickwell-uninstall.XXXXXX
    if ! cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log"
        echo "FAIL: cpack -G DEB"
        exit 1
    fi
    unshare --mount --propagation private bash "$0" --inside "$work" "$build" "$source"
    exit $?
fi

work=$2
build=$3
source=$4

for dir in usr var etc; do
    mkdir -p "$work/overlay/$dir/upper" "$work/overlay/$dir/work"
    mount -t overlay overlay \
        -o "lowerdir=/$dir,upperdir=$work/overlay/$dir/upper,workdir=$work/overlay/$dir/work" "/$dir" ||
        { echo "FAIL: cannot overlay /$dir in a private mount namespace"; exit 1; }
done

deb=$(ls "$work"/deb/*.deb | head -n1)
if ! dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log"
    echo "FAIL: dpkg -i $deb"
    exit 1
fi
# The package's own files (not its directories), which no uninstall of ours
# may take away.
package_files() {
    dpkg -L tickwell | while read -r f; do [ -f "$f" ] && echo "$f"; done
}
package_files >"$work/package-files"
[ -s "$work/package-files" ] || fail "dpkg -L lists no files of the package"

# do_install LABEL PREFIX [DESTDIR]: an install recorded in $work/LABEL.record.
do_install() {
    if ! TICKWELL_INSTALL_RECORD=$work/$1.record DESTDIR=${3:-} \
        cmake --install "$build" --prefix "$2" >"$work/$1.install.log" 2>&1; then
        cat "$work/$1.install.log"
        fail "$1: cmake --install --prefix $2 ${3:+with DESTDIR=$3}"
    fi
}
# uninstall LABEL: a plain `make uninstall` of that record, no DESTDIR;
# its status is left in $uninstall_status.
uninstall() {
    TICKWELL_INSTALL_RECORD=$work/$1.record make -s -C "$source" uninstall BUILD="$build" \
        >"$work/$1.uninstall.log" 2>&1
    uninstall_status=$?
}
package_intact() {
    local missing
    missing=$(while read -r f; do [ -f "$f" ] || echo "$f"; done <"$work/package-files")
    [ -z "$missing" ] || fail "$1: the package's files are gone: $missing"
}
# Everything under a directory, directories included.
listing() { find "$1" | sort; }

# --- a staged install beside the package: a plain uninstall removes the
# staged files and the directories it made, leaves the package whole, and
# keeps a directory where someone else put a file.
stage=$work/stage
do_install staged /usr "$stage"
mkdir -p "$stage/usr/share/doc/tickwell"
echo "not the install's" >"$stage/usr/share/doc/tickwell/NOTES"
uninstall staged
[ "$uninstall_status" -eq 0 ] || { cat "$work/staged.uninstall.log"; fail "staged: make uninstall failed"; }
package_intact staged
dpkg -V tickwell >"$work/verify.log" 2>&1 && [ ! -s "$work/verify.log" ] ||
    fail "staged: dpkg -V tickwell: $(cat "$work/verify.log")"
printf '%s\n' "$stage" "$stage/usr" "$stage/usr/share" "$stage/usr/share/doc" \
    "$stage/usr/share/doc/tickwell" "$stage/usr/share/doc/tickwell/NOTES" | sort >"$work/staged.expected"
if [ -d "$stage" ]; then
    listing "$stage" | diff -u "$work/staged.expected" - || fail "staged: what is left (- missing, + not removed)"
else
    fail "staged: the directory holding someone else's file was removed"
fi
[ ! -e "$work/staged.record" ] || fail "staged: the record outlived a complete uninstall"

# --- an install over the package's files: the package owns every one of
# them, so the uninstall removes none and says so.
do_install over /usr
grep -q "/usr/bin/tickwell belongs to package tickwell" "$work/over.install.log" ||
    fail "over: the install does not warn that it replaced the package's files"
uninstall over
[ "$uninstall_status" -ne 0 ] || fail "over: make uninstall succeeded while keeping the package's files"
package_intact over
grep -q "package tickwell owns it" "$work/over.uninstall.log" ||
    fail "over: the uninstall does not name the owning package: $(cat "$work/over.uninstall.log")"

# --- an install to a prefix of its own, one file edited since: the edited
# file stays and is named, the rest goes with the directories the install
# made; once the file is gone, a second uninstall takes the directories that
# kept it. /usr/local is the overlay's, so its state before is known.
listing /usr/local >"$work/local.before"
do_install local /usr/local
edited=/usr/local/share/applications/tickwell.desktop
echo "# the user's line" >>"$edited"
uninstall local
[ "$uninstall_status" -ne 0 ] || fail "local: make uninstall succeeded while keeping a changed file"
grep -q "Keeping $edited: it changed since the install" "$work/local.uninstall.log" ||
    fail "local: the uninstall does not name the changed file: $(cat "$work/local.uninstall.log")"
{
    cat "$work/local.before"
    d=$edited
    while [ "$d" != /usr/local ]; do
        echo "$d"
        d=$(dirname "$d")
    done
} | sort -u >"$work/local.expected"
listing /usr/local | diff -u "$work/local.expected" - || fail "local: what is left (- missing, + not removed)"
grep -q "the user's line" "$edited" 2>/dev/null || fail "local: the edited file lost its edit"
rm -f "$edited"
uninstall local
[ "$uninstall_status" -eq 0 ] || { cat "$work/local.uninstall.log"; fail "local: the second make uninstall failed"; }
listing /usr/local | diff -u "$work/local.before" - || fail "local: not back as before (- missing, + not removed)"
[ ! -e "$work/local.record" ] || fail "local: the record outlived a complete uninstall"

dpkg -r tickwell >"$work/dpkg-r.log" 2>&1 || { cat "$work/dpkg-r.log"; fail "dpkg -r tickwell"; }

finish uninstall
