#!/usr/bin/env bash
# The folder to publish: exactly the files a static host serves, each compressible one with its .gz and
# .br beside it. scripts/web/publish.sh WEB_BUILD ASSETS_DIR  ->  WEB_BUILD/site
set -euo pipefail
source "$(dirname "$0")/env.sh"
web_build=${1:?web build folder}
assets=${2:?assets folder}
site=$web_build/site
rm -rf "$site.new"
mkdir -p "$site.new"

cp "$web_build"/index.js "$web_build"/index.wasm "$web_build"/index.data "$WEB_ROOT"/web/loader.js "$site.new"/
cp "$assets"/bg_home.png "$assets"/fonts/Antonio-Bold.woff2 "$site.new"/
cp "$assets"/web_icon_192.png "$site.new"/icon-192.png
cp "$assets"/web_icon_512.png "$site.new"/icon-512.png
cp "$assets"/web_icon_maskable_512.png "$site.new"/icon-maskable-512.png
cp "$WEB_ROOT"/web/manifest.webmanifest "$site.new"/
cp "$WEB_ROOT"/web/leaderboard_server.txt "$site.new"/   # where the page finds its leaderboard (empty: its own origin)

# The page carries the sizes the loader's progress bar counts; the service worker the build's version and
# its files. The version is the files' own digest, so a rebuild of the same sources keeps it.
python3 - "$site.new" "$WEB_ROOT/web" <<'EOF'
import hashlib, json, os, sys
site, web = sys.argv[1], sys.argv[2]
files = {n: os.path.getsize(os.path.join(site, n)) for n in sorted(os.listdir(site))}
digest = hashlib.sha256()
for n in files:
    digest.update(n.encode() + b'\0')
    with open(os.path.join(site, n), 'rb') as f:
        digest.update(f.read())
with open(os.path.join(web, 'index.html')) as f:
    page = f.read()
digest.update(page.encode())
with open(os.path.join(web, 'sw.js')) as f:
    worker = f.read()
digest.update(worker.encode())
version = digest.hexdigest()[:12]
build = {'version': version, 'files': {n: files[n] for n in ('index.js', 'index.wasm', 'index.data')}}
with open(os.path.join(site, 'index.html'), 'w') as f:
    f.write(page.replace('@BUILD@', json.dumps(build, separators=(',', ':'))))
# The worker's own file is never in its cache: the browser asks the server for it to see a new version.
precache = ['index.html'] + [n for n in files]
with open(os.path.join(site, 'sw.js'), 'w') as f:
    f.write(worker.replace('@VERSION@', version).replace('@FILES@', json.dumps(precache)))
print(version)
EOF

# Pictures and fonts are compressed already; everything else goes out as .br or .gz where the browser takes it.
for f in "$site.new"/*; do
  case "$f" in *.png | *.woff2) continue ;; esac
  gzip -9 -n -k "$f"
  brotli -q 11 -k "$f"
done
rm -rf "$site"
mv "$site.new" "$site"
