#!/usr/bin/env bash
# Builds SDL2, SDL2_image/ttf/mixer, freetype, brotli, Box2D and nlohmann/json for the browser from Debian's
# source packages into a prefix outside the repository, once per machine. Prints the prefix.
set -euo pipefail
source "$(dirname "$0")/env.sh"

key=$(web_key)
top=$WEB_CACHE/$key
prefix=$top/prefix
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
mkdir -p "$top"
exec 9>"$top/lock"
flock 9   # a second `make web` waits for the first instead of building beside it
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

start=$(date +%s)
w=$top/work
rm -rf "$w" "$prefix"
mkdir -p "$w/src" "$w/build" "$w/logs" "$prefix/include" "$prefix/lib"
echo "Building the browser libraries into $prefix (a few minutes, once per machine; logs in $w/logs)" >&2
(cd "$w/src" && apt-get source -qq "${WEB_SOURCES[@]}" >"$w/logs/source.log" 2>&1) || {
  echo "apt-get source failed; see $w/logs/source.log" >&2; exit 1; }
srcdir() { local d; d=$(ls -d "$w"/src/"$1"-[0-9]*/ 2>/dev/null | head -1); [ -n "$d" ] || {
  echo "no source for $1 in $w/src" >&2; exit 1; }; echo "${d%/}"; }

lib() {  # lib NAME SRCDIR cmake-args...
  local name=$1 src=$2 s; shift 2
  s=$(date +%s)
  if ! { emcmake cmake -S "$src" -B "$w/build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
           -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
           "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" "$@" >"$w/logs/$name.log" 2>&1 &&
         cmake --build "$w/build/$name" -j"$(nproc)" >>"$w/logs/$name.log" 2>&1 &&
         cmake --install "$w/build/$name" >>"$w/logs/$name.log" 2>&1; }; then
    echo "$name failed; the end of $w/logs/$name.log:" >&2; tail -20 "$w/logs/$name.log" >&2; return 1
  fi
  echo "  $name: $(($(date +%s) - s)) s" >&2
}

# SDL2's configure alone takes minutes (every check is an emcc run): let the small libraries build beside it.
lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF &
sdl=$!
lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
lib nlohmann_json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
# brotli (freetype's WOFF2 decoder) installs nothing under emscripten: copy its archives and headers.
br=$(srcdir brotli)
lib brotli "$br" -DBROTLI_DISABLE_TESTS=ON
cp "$w/build/brotli/libbrotlidec-static.a" "$prefix/lib/libbrotlidec.a"
cp "$w/build/brotli/libbrotlicommon-static.a" "$prefix/lib/libbrotlicommon.a"
cp -r "$br/c/include/brotli" "$prefix/include/"
lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_REQUIRE_BROTLI=ON -DBROTLIDEC_INCLUDE_DIRS="$prefix/include" \
  "-DBROTLIDEC_LIBRARIES=$prefix/lib/libbrotlidec.a;$prefix/lib/libbrotlicommon.a"
wait "$sdl"
lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
img=$!
lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF &
ttf=$!
lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
wait "$img"
wait "$ttf"
rm -rf "$w/build" "$w/src"   # only the logs stay: nothing else is needed again
touch "$prefix/.complete"
echo "Browser libraries ready in $(($(date +%s) - start)) s" >&2
echo "$prefix"
