# What the install tests share, sourced by each: the tools a test needs
# (a missing one is a failure, not a pass), a work directory removed at
# exit, and failures counted and told at the end.

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# require_tools TOOL...: ends the test at once when one is not installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
}

# make_work [MKTEMP_ARGS...]: sets work to a new directory, removed at exit.
make_work() {
    work=$(mktemp -d "$@")
    trap 'rm -rf "$work"' EXIT
}

# finish NAME: the test's status, from the failures counted.
finish() {
    [ "$failures" -eq 0 ] && echo "$1: all checks passed"
    exit $((failures > 0))
}
