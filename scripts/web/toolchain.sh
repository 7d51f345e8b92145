#!/usr/bin/env bash
# Installs Debian's emscripten (and, with --browser, Chromium for the browser test), only what is missing.
set -euo pipefail
source "$(dirname "$0")/env.sh"

pkgs=(emscripten cmake make dpkg-dev python3 brotli)
[ "${1:-}" = "--browser" ] && pkgs+=(chromium)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# `apt-get source` needs the archive's source indexes next to the binary ones.
need_src=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  need_src=1
fi
if ((${#missing[@]} || need_src)); then
  if ((need_src)); then
    echo "Adding Debian's source indexes"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        web_sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | web_sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
  fi
  web_sudo apt-get update -qq
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    web_sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
fi
