#!/bin/bash
# Runs every fuzz target for a bounded time, starting from its seed corpus.
# A crash, a failed check or a sanitizer report fails the run.
#   bash fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR SECONDS}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in fuzz_ini fuzz_loadline fuzz_dialogtemplate fuzz_drawtext; do
    binary="$build/fuzz/$target"
    [ -x "$binary" ] || { echo "missing $binary" >&2; exit 1; }
    mkdir -p "$work/$target"
    echo "== $target for ${seconds}s"
    extra=() vars=()
    # The layer's targets run Qt, whose caches outlive any one input (and the
    # run) and would read as leaks; they count windows and GDI objects
    # themselves.
    case $target in
    fuzz_dialogtemplate | fuzz_drawtext)
        extra=(-detect_leaks=0)
        vars=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
        ;;
    esac
    # New inputs go to the scratch corpus; the seeds in the tree stay as they are.
    env "${vars[@]}" "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/$target-" "${extra[@]}" \
        "$work/$target" "$here/corpus/$target"
done
