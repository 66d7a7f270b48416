#!/usr/bin/env bash
# Idle cost of the game in a window: opens the colony screen under Xvfb, lets it settle,
# then reads the process's user+system CPU time over a window of seconds.
# Usage: tools/idle_cpu.sh [build dir] [seconds]   (SDL_RENDER_DRIVER picks the renderer; default: both)
set -euo pipefail
BUILD=${1:-build}
SECONDS_MEASURED=${2:-10}
COLONY="$BUILD/colony"
[ -x "$COLONY" ] || { echo "no $COLONY: build first" >&2; exit 1; }
HZ=$(getconf CLK_TCK)

measure() {
  local driver=$1 data script pid t0 t1 cpu
  data=$(mktemp -d)
  script="$data/idle.script"
  printf 'screen MainScene\nidle %s\nquit\n' $((SECONDS_MEASURED + 12)) > "$script"
  SDL_RENDER_DRIVER=$driver SDL_AUDIODRIVER=dummy COLONY_ASSETS="$BUILD/assets" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$COLONY" --data-dir "$data" --script "$script" >/dev/null 2>&1 &
  local runner=$!
  # xvfb-run starts the game as its child: wait for it to appear.
  pid=""
  for _ in $(seq 1 100); do
    pid=$(pgrep -P "$runner" -x colony || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "$driver: the game did not start" >&2; kill "$runner" 2>/dev/null; return 1; }
  sleep 6  # start-up and the first seconds of the screen
  read -r t0 < <(awk '{print $14+$15}' "/proc/$pid/stat")
  sleep "$SECONDS_MEASURED"
  read -r t1 < <(awk '{print $14+$15}' "/proc/$pid/stat")
  cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$HZ" -v s="$SECONDS_MEASURED" 'BEGIN{printf "%.1f", (b-a)*100/hz/s}')
  echo "$driver: ${cpu}% of a core over ${SECONDS_MEASURED} s on an idle colony screen"
  wait "$runner" 2>/dev/null || true
  rm -rf "$data"
}

if [ -n "${SDL_RENDER_DRIVER:-}" ]; then
  measure "$SDL_RENDER_DRIVER"
else
  measure software
  measure opengl
fi
