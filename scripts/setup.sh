#!/usr/bin/env bash
# Installs what the build needs on a Debian machine, only when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

pkgs=(cmake ninja-build g++ pkg-config make
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libbox2d-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
      libcairo2-dev libmp3lame-dev libfontconfig-dev libfreetype-dev libcurl4-openssl-dev
      xvfb xauth
      libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql
      clang libclang-rt-dev llvm clang-format)
# Node may come from elsewhere than Debian (NodeSource ships npm inside nodejs); any npm will do.
command -v npm >/dev/null || pkgs+=(nodejs npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; elif command -v sudo >/dev/null; then sudo="sudo"; else
    echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

font=third_party/npm/node_modules/@fontsource/antonio/files/antonio-latin-700-normal.woff2
if [ ! -f "$font" ]; then
  echo "Fetching the Antonio font from npm"
  mkdir -p third_party/npm
  npm install --silent --no-audit --no-fund --prefix third_party/npm @fontsource/antonio@5.3.0 >/dev/null
fi
