#!/usr/bin/env bash
# One short session in a real window under Xvfb: the menu, the road into world 1, a flight, then the window
# closed as a desktop closes it (SDL turns the TERM signal into its quit event). The game must exit 0: in
# the sanitizer builds that also means no leak and no undefined behaviour on the way out.
# Usage: window_session.sh GAME SESSION_SCRIPT
set -u
game=$1 session=$2
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh installs it)"; exit 1; }
# SDL's own software renderer: Xvfb has no GPU, and Mesa's GL driver, which SDL loads and unloads again,
# leaves leaks in a library no longer loaded when the leak check runs, which no suppression can name.
export SDL_RENDER_DRIVER=software
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  game=$1 session=$2 dir=$3
  SDL_AUDIODRIVER=dummy "$game" --replay "$session" --seed 4 --data-dir "$dir/docs" --dump "$dir/end.json" \
    >"$dir/out" 2>"$dir/err" &
  pid=$!
  for _ in $(seq 1 1200); do
    grep -q "the replay is over" "$dir/err" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM $pid 2>/dev/null
  wait $pid' _ "$game" "$session" "$dir"
rc=$?
cat "$dir/err" >&2
if [ $rc -ne 0 ]; then echo "the windowed session exited $rc"; exit 1; fi
grep -q "the replay is over" "$dir/err" || { echo "the replay never ended"; exit 1; }
python3 - "$dir/end.json" <<'PY' || exit 1
import json, sys
j = json.load(open(sys.argv[1]))
if j["scene"] != "world_1" or "tile1" not in j["frameHandlers"]:
    sys.exit("the session did not end in flight in world 1: %s %s" % (j["scene"], j["frameHandlers"]))
PY
echo "a windowed session: menu, world 1 in flight, closed; exit 0"
