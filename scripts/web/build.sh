#!/usr/bin/env bash
# `make web`: toolchain, libraries (cached per machine), the host build's assets, then the page in build-web/.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"
HOST_BUILD=${HOST_BUILD:-build}
WEB_BUILD=${WEB_BUILD:-build-web}

"$WEB_SCRIPTS/toolchain.sh"
prefix=$("$WEB_SCRIPTS/libs.sh")
# The pictures and sounds are drawn by the host's generator, as for the desktop build.
make --no-print-directory setup "$HOST_BUILD/build.ninja" BUILD="$HOST_BUILD"
ninja -C "$HOST_BUILD" --quiet assets

# A prefix of another version means a fresh configuration; otherwise a quick re-run picks up changed options.
if [ -f "$WEB_BUILD/CMakeCache.txt" ] && ! grep -qF "$prefix" "$WEB_BUILD/CMakeCache.txt"; then rm -rf "$WEB_BUILD"; fi
mkdir -p "$WEB_BUILD"
emcmake cmake -S . -B "$WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
  -DSKARVEL_WERROR="${SKARVEL_WERROR:-OFF}" -DSKARVEL_HOST_ASSETS="$WEB_ROOT/$HOST_BUILD/assets" \
  >"$WEB_BUILD/configure.log" 2>&1 || { cat "$WEB_BUILD/configure.log" >&2; exit 1; }
# The assets are packed into index.data when the page links: newer pictures or sounds relink it.
if [ -f "$WEB_BUILD/index.data" ] && [ -n "$(find "$HOST_BUILD/assets" -newer "$WEB_BUILD/index.data" -print -quit)" ]; then
  rm -f "$WEB_BUILD/index.js"
fi
ninja -C "$WEB_BUILD" --quiet skarvel
version=$("$WEB_SCRIPTS/publish.sh" "$WEB_BUILD" "$HOST_BUILD/assets")
echo "The page (version $version) is in $WEB_BUILD/site/; play it with: node scripts/web/serve.mjs $WEB_BUILD/site 8000"
