#!/bin/sh
# Time to the first frame drawn, median of N runs: headless, and in a window under Xvfb
# with the GL and the software renderer (the dummy sound driver stands in for a sound card).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
build=${1:-build}
runs=${2:-9}
colony="$build/colony"
export COLONY_ASSETS="${COLONY_ASSETS:-$build/assets}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
first_frame() { sed -n 's/^startup: first frame after \([0-9.]*\) ms.*/\1/p'; }

measure() {
    label=$1
    shift
    i=0
    while [ $i -lt "$runs" ]; do
        "$@" --measure-startup --data-dir "$data" 2>/dev/null | first_frame
        i=$((i + 1))
    done | median | awk -v l="$label" '{ printf "%-22s %6.1f ms\n", l, $1 }'
}

measure "headless" "$colony" --headless
if command -v xvfb-run >/dev/null; then
    for renderer in opengl software; do
        measure "window ($renderer)" env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=$renderer \
            xvfb-run -a -s "-screen 0 1280x1024x24" "$colony"
    done
fi
