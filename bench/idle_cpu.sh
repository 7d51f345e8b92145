#!/usr/bin/env bash
# Share of one core the windowed game uses over a stretch of seconds, under Xvfb.
# Usage: bench/idle_cpu.sh BINARY SECONDS [game options...]
# Without game options it measures the two idle screens, the menu and the upgrade shop, one line each.
set -euo pipefail
bin=$1 secs=$2
shift 2

measure() {
  local data pid="" xvfb t0 t1 hz
  data=$(mktemp -d)
  # In a session of its own, so the whole of it (Xvfb too) goes at the end, however the script ends.
  setsid xvfb-run -a -s "-screen 0 1280x800x24" "$bin" --data-dir "$data" "$@" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill -- -"$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$data"' EXIT
  # xvfb-run's child is the game; find it by its data dir.
  for _ in $(seq 50); do
    pid=$(pgrep -f -- "--data-dir $data" | while read -r p; do
      [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$(readlink -f "$bin")" ] && echo "$p"; done | head -1 || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "the game did not start" >&2; exit 1; }
  sleep 3  # past start-up and the screen's first bounce
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  hz=$(getconf CLK_TCK)
  t0=$(ticks)
  sleep "$secs"
  t1=$(ticks)
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.1f%% of a core\n", 100 * d / hz / s }'
  kill -- -"$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$data"
  trap - EXIT
}

if [ $# -gt 0 ]; then
  measure "$@"
else
  echo "menu, idle: $(measure --start-scene menu)"
  echo "upgrade shop, idle: $(measure --start-scene upgrade_items)"
fi
