#!/usr/bin/env bash
# Idle cost of the game in a window, screen by screen. Each screen is reached by an automation
# script under Xvfb (a fresh colony each time), left alone to settle, then the process's
# user+system CPU time is read over a window of seconds while nothing touches it.
#
# Usage: tools/idle_cpu.sh [build dir] [seconds] [screen...]
#   screens: title colony building works workshop equipment survivors buildmenu levelmap
#            placement battle endpanel cave cavemenu (default: all of them)
#   SDL_RENDER_DRIVER picks the renderer (default: software, then opengl).
#   REPEAT=n measures each screen n times (default 3) and prints every figure and the lowest:
#   other work on the machine only ever adds to a figure, so the lowest is the closest.
#   COLONY=path measures another binary with the same build's assets.
# Prints one line per screen and renderer: "software  works       1.2 %  (1.4 1.2 1.3)".
set -euo pipefail
BUILD=${1:-build}
SECONDS_MEASURED=${2:-10}
ALL_SCREENS=(title colony building works workshop equipment survivors buildmenu levelmap placement battle endpanel cave cavemenu)
if [ $# -gt 2 ]; then SCREENS=("${@:3}"); else SCREENS=("${ALL_SCREENS[@]}"); fi
COLONY=${COLONY:-$BUILD/colony}
REPEAT=${REPEAT:-3}
[ -x "$COLONY" ] || { echo "no $COLONY: build first" >&2; exit 1; }
HZ=$(getconf CLK_TCK)
NAME=$(basename "$COLONY" | cut -c1-15)  # the process name the kernel keeps

# The way to each screen, as automation lines (the colony first: the title, the first-start cards).
reach() {
  local colony='advance 1
tap StartScene/title/tap
advance 2
tap Overlay/modals/betaReward/window/buttons/skip
tap Overlay/modals/welcome/window/buttons/no
advance 1'
  local building='tap MainScene/colony/ground/plot2/plotBt
advance 0.3
tap Overlay/modals/buildMenu/window/buttons/buildBt
advance 1'
  # A new colony's attack button opens with its third quest.
  local battle='quest 3
tap MainScene/nav/attackBt
advance 1
tap LevelScene/page/footer/buttons/attackBt
advance 1'
  case $1 in
    title) echo 'advance 1' ;;
    colony) echo "$colony" ;;
    building) printf '%s\n%s\n' "$colony" "$building" ;;
    works) printf '%s\n%s\n' "$colony" 'tap MainScene/tabs/worksTab' ;;
    # The screens over the colony, with an upgrade under way beneath them.
    workshop) printf '%s\n%s\n%s\n' "$colony" "$building" 'tap MainScene/tabs/workshopBt' ;;
    equipment) printf '%s\n%s\n%s\n' "$colony" "$building" 'tap MainScene/tabs/equipmentBt' ;;
    survivors) printf '%s\n%s\n%s\n' "$colony" "$building" 'tap MainScene/nav/colonyBts/charactersBt' ;;
    buildmenu) printf '%s\n%s\n%s\n' "$colony" "$building" 'tap MainScene/colony/ground/plot4/plotBt' ;;
    levelmap) printf '%s\n%s\n' "$colony" 'quest 3
tap MainScene/nav/attackBt
advance 1' ;;
    placement) printf '%s\n%s\n' "$colony" "$battle" ;;
    battle) printf '%s\n%s\n%s\n' "$colony" "$battle" 'tap TestBattleScene/placer/buttons/random
advance 2' ;;
    # The first cave, entered by the script's command (the works' button waits for the mine's level).
    cave) printf '%s\n%s\n' "$colony" 'cave 1
advance 3' ;;
    cavemenu) printf '%s\n%s\n' "$colony" 'cave 1
advance 3
tap CaveBattleScene/placer/caveMenu
advance 1' ;;
    endpanel) printf '%s\n%s\n%s\n' "$colony" "$battle" 'tap TestBattleScene/placer/buttons/random
advance 40
advance 40
advance 40' ;;
    *) echo "unknown screen $1" >&2; return 1 ;;
  esac
}

cpu_ticks() { awk '{print $14+$15}' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }

# One measure: prints the share of a core, or "-" when the screen could not be reached.
measure_once() {
  local driver=$1 screen=$2 data script out runner pid t0 t1 w0 w1
  data=$(mktemp -d)
  script="$data/idle.script"
  out="$data/out.txt"
  { reach "$screen"; echo 'idle 4'; echo "idle $SECONDS_MEASURED"; echo 'quit'; } > "$script"
  SDL_RENDER_DRIVER=$driver SDL_AUDIODRIVER=dummy COLONY_ASSETS="$BUILD/assets" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$COLONY" --seed 1 --data-dir "$data/save" --script "$script" \
    >"$out" 2>/dev/null &
  runner=$!
  # xvfb-run starts the game as its child: wait for it to appear.
  pid=""
  for _ in $(seq 1 200); do
    pid=$(pgrep -P "$runner" -x "$NAME" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  if [ -z "$pid" ]; then echo "-"; kill "$runner" 2>/dev/null; rm -rf "$data"; return; fi
  # The first idle line ends the settling; the second ends the measured window.
  t0=""
  while kill -0 "$pid" 2>/dev/null; do
    local idles
    idles=$(grep -c '"cmd":"idle"' "$out" 2>/dev/null || true)
    if [ -z "$t0" ] && [ "${idles:-0}" -ge 1 ]; then t0=$(cpu_ticks "$pid"); w0=$(now_ms); fi
    if [ -n "$t0" ] && [ "${idles:-0}" -ge 2 ]; then t1=$(cpu_ticks "$pid"); w1=$(now_ms); break; fi
    sleep 0.05
  done
  wait "$runner" 2>/dev/null || true
  if [ -z "${t1:-}" ] || grep -q '"ok":false' "$out"; then
    echo "-"
    grep '"ok":false' "$out" | head -1 >&2 || true
  else
    awk -v a="$t0" -v b="$t1" -v hz="$HZ" -v ms=$((w1 - w0)) 'BEGIN{printf "%.1f", (b-a)*100/hz/(ms/1000)}'
  fi
  rm -rf "$data"
}

measure() {
  local driver=$1 screen=$2 figures=() lowest=""
  for _ in $(seq 1 "$REPEAT"); do
    local f
    f=$(measure_once "$driver" "$screen")
    figures+=("$f")
    if [ "$f" != "-" ] && { [ -z "$lowest" ] || awk -v a="$f" -v b="$lowest" 'BEGIN{exit !(a<b)}'; }; then lowest=$f; fi
  done
  printf '%-9s %-10s %6s %%  (%s)\n' "$driver" "$screen" "${lowest:--}" "${figures[*]}"
}

echo "idle CPU over ${SECONDS_MEASURED} s per screen, process user+system time, lowest of ${REPEAT}"
for driver in ${SDL_RENDER_DRIVER:-software opengl}; do
  for screen in "${SCREENS[@]}"; do measure "$driver" "$screen"; done
done
