#!/usr/bin/env bash
# Whole-process figures the in-process benchmarks cannot give: cold start to the first drawn frame, and peak
# resident memory over a long autopilot flight, headless and (with WINDOW_SECONDS set) in a window under Xvfb.
# Usage: bench/startup_memory.sh BINARY
set -euo pipefail
bin=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Start-up to the first drawn frame: the menu built and drawn once to a picture, then out.
printf 'frames 1\nscreenshot %s/first.png\nquit\n' "$work" >"$work/first.txt"
best=999999
for _ in 1 2 3 4 5 6 7; do
  rm -rf "$work/docs"
  t0=$(date +%s%N)
  "$bin" --headless --script "$work/first.txt" --data-dir "$work/docs" >/dev/null
  t1=$(date +%s%N)
  ms=$(((t1 - t0) / 1000000))
  ((ms < best)) && best=$ms
done
[ -s "$work/first.png" ] || { echo "no first frame was drawn" >&2; exit 1; }
echo "cold start to first drawn frame, headless: ${best} ms (best of 7)"

# Ten minutes of play on the virtual clock: the autopilot flies world 1, crash after crash.
printf 'frames 36000\nquit\n' >"$work/ten.txt"
rm -rf "$work/docs"
peak=$(/usr/bin/time -f "%M" "$bin" --headless --autopilot --script "$work/ten.txt" --data-dir "$work/docs" \
  --seed 4 --start-scene world_1 2>&1 >/dev/null | tail -1)
echo "peak resident memory, ten minutes of autopilot flight, headless: $((peak / 1024)) MiB"

if [ -n "${WINDOW_SECONDS:-}" ]; then
  for driver in opengl software; do
    rm -rf "$work/docs"
    SDL_RENDER_DRIVER=$driver xvfb-run -a -s "-screen 0 1280x800x24" \
      timeout -s INT "$WINDOW_SECONDS" "$bin" --autopilot --data-dir "$work/docs" --seed 4 \
      --start-scene world_1 >/dev/null 2>&1 &
    sleep 2
    pid=""
    for p in $(pgrep -f -- "--data-dir $work/docs" || true); do
      [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$bin" ] && pid=$p
    done
    hwm=0 split="" top=""
    while [ -n "$pid" ] && [ -e "/proc/$pid/status" ]; do
      hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "$hwm")
      # What the resident memory is made of: our own (anonymous: heap, stacks, textures in system memory)
      # and the libraries and data files mapped in, the largest by name.
      split=$(awk '/^Rss:/ {r=$2} /^Anonymous:/ {a=$2} END {if (r) printf "%d MiB anonymous, %d MiB file-backed", a/1024, (r-a)/1024}' \
        "/proc/$pid/smaps_rollup" 2>/dev/null || echo "$split")
      top=$(awk '/^[0-9a-f]+-[0-9a-f]+ / {f=$6} /^Rss:/ {if (f ~ /^\//) rss[f]+=$2}
                 END {for (f in rss) print rss[f], f}' "/proc/$pid/smaps" 2>/dev/null |
        sort -rn | head -4 | awk '{n=split($2, p, "/"); printf "%s%s %.0f MB", (NR>1?", ":""), p[n], $1/1000}' || echo "$top")
      sleep 1
    done
    wait || true
    echo "peak resident memory, ${WINDOW_SECONDS} s of autopilot flight in a window ($driver renderer): $((hwm / 1024)) MiB"
    echo "  of it near the end: $split; largest files: $top"
  done
fi
