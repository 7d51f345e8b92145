#!/usr/bin/env bash
# `make web-test`: the page in build-web/site/ played in headless Chromium (puppeteer-core from npm).
# With --bench, `make web-bench`: its frame rate and its longest task at a game over instead.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"
HOST_BUILD=${HOST_BUILD:-build}
WEB_BUILD=${WEB_BUILD:-build-web}

"$WEB_SCRIPTS/toolchain.sh" --browser
[ -f "$WEB_BUILD/site/index.html" ] || { echo "No page in $WEB_BUILD/site/: run make web first" >&2; exit 1; }
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  npm ci --silent --no-audit --no-fund --prefix tests/web >/dev/null
fi

if [ "${1:-}" = "--bench" ]; then exec node tests/web/web_bench.mjs --site "$WEB_BUILD/site"; fi

# The headless build draws the reference the page's menu is held to; the leaderboard server serves the page
# in the leaderboard's step.
ninja -C "$HOST_BUILD" --quiet skarvel
server=()
if ninja -C "$HOST_BUILD" -t query skarvel-server >/dev/null 2>&1; then
  ninja -C "$HOST_BUILD" --quiet skarvel-server
  server=(--server "$HOST_BUILD/skarvel-server")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 120\nscreenshot %s/menu.png\n' "$work" >"$work/menu.txt"
"$HOST_BUILD/skarvel" --headless --script "$work/menu.txt" --data-dir "$work/docs" --seed 1 >/dev/null

rm -rf "$WEB_BUILD/shots"
node tests/web/web_test.mjs --site "$WEB_BUILD/site" --reference "$work/menu.png" --shots "$WEB_BUILD/shots" "${server[@]}"
