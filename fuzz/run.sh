#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its corpus in the tree.
# FUZZ_SECONDS (default 60) per target; new inputs go to the build folder, the tree's corpus stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
[ -f "$out/build.ninja" ] || cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$out" --quiet
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  work="$out/corpus/$name"
  mkdir -p "$work" "$out/crashes"
  echo "fuzz_$name: ${seconds} s"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  if ! "$out/fuzz_$name" "$work" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/crashes/$name-" -print_final_stats=1 \
      >"$out/fuzz_$name.log" 2>&1; then
    echo "fuzz_$name found a fault; see $out/fuzz_$name.log and $out/crashes/"
    tail -n 30 "$out/fuzz_$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/fuzz_$name.log" | tr '\n' ' '
    echo
  fi
done
exit $status
