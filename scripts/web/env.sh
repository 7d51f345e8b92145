# Sourced by the web scripts: where the toolchain and the library prefix live.
# shellcheck shell=bash
export NODE_PATH=/usr/share/nodejs   # emscripten's JS tools need Debian's node-acorn
export DEBIAN_FRONTEND=noninteractive
WEB_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WEB_ROOT=$(cd "$WEB_SCRIPTS/../.." && pwd)
# The Debian source packages the prefix is built from; a change here (or in libs.sh) names a new prefix.
WEB_SOURCES=(libsdl2/bookworm libsdl2-image/bookworm libsdl2-ttf/bookworm libsdl2-mixer/bookworm
             box2d/bookworm freetype brotli/bookworm nlohmann-json3/bookworm)
web_key() {
  local emver
  emver=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo none)
  { echo "$emver"; printf '%s\n' "${WEB_SOURCES[@]}"; cat "$WEB_SCRIPTS/libs.sh"; } | sha256sum | cut -c1-12
}
WEB_CACHE=${SKARVEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skarvel-web}
web_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "Need root or sudo for: $*" >&2; return 1
  fi
}
