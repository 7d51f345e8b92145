#!/usr/bin/env bash
# Two builds' benchmarks in one run, each benchmark on the old build and then on the new, so both see the
# same load: the busy draw, the idle screens' frames (text) and live flight by default.
# Usage: bench/side_by_side.sh OLD_BENCH_BINARY NEW_BENCH_BINARY [REGEX...]
# (an old build may be made from a commit with `git worktree add --detach DIR COMMIT`; give it this
# bench/flight_bench.cpp so both measure the same thing)
set -euo pipefail
old=$1 new=$2
shift 2
[ $# -gt 0 ] || set -- 'BM_DrawBusyFlight$' 'BM_IdleScreenFrame' 'BM_LiveFlightFrame'
printf '%-58s %-5s %12s %12s  %s\n' benchmark build "wall" "cpu" "counters"
for re in "$@"; do
  for side in old new; do
    bin=$old
    [ $side = new ] && bin=$new
    "$bin" --benchmark_filter="$re" --benchmark_format=csv 2>/dev/null | awk -F, -v side=$side '
      $1 == "name" { for (i = 1; i <= NF; i++) col[i] = $i; next }
      $1 ~ /^"BM_/ {
        extra = ""
        for (i = 11; i <= NF; i++)
          if ($i != "" && col[i] ~ /mean_cpu_us|median_us|frame_handlers/) extra = extra " " col[i] "=" $i
        gsub(/"/, "", $1)
        printf "%-58s %-5s %10.3f %s %10.3f %s %s\n", $1, side, $3, $5, $4, $5, extra
      }'
  done
done
