#!/usr/bin/env bash
# Records the replay corpus (tests/replays/*.rec) again from its sessions (tests/replays/sessions/*.txt),
# after a change meant to alter what the game does; say in the commit why the recordings changed.
#   scripts/rerecord.sh [PROGRAM] [NAME...]    (make rerecord: the build's program, every session)
# A session is a script; its "#: " lines set the seed and options, and a "#! " line adds options to the
# recording run (--autopilot, say).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(readlink -f "${1:-build/skarvel}")
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for s in tests/replays/sessions/*.txt; do names+=("$(basename "$s" .txt)"); done
fi
for name in "${names[@]}"; do
  session=tests/replays/sessions/$name.txt
  [ -f "$session" ] || { echo "rerecord: no session $session" >&2; exit 2; }
  docs=$(mktemp -d)
  read -r -a extra <<< "$(sed -n 's/^#! //p' "$session" | tr '\n' ' ')"
  # A fresh documents directory: the recording starts from no saves, and carries that.
  "$bin" --headless --script "$session" --record "tests/replays/$name.rec" --data-dir "$docs" \
    "${extra[@]}" > /dev/null
  rm -rf "$docs"
  echo "recorded tests/replays/$name.rec"
done
