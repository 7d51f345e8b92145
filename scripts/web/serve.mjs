// Serves the published page the way a static host should: the precompressed .br or .gz beside each file
// with its Content-Encoding, the right types, and the service worker never cached.
//   node scripts/web/serve.mjs [DIR] [PORT] [HOST]      (defaults: build-web/site 8000 127.0.0.1)
// The browser test imports serveSite().
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { join, extname, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

export const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};

async function isFile(path) {
  try { return (await stat(path)).isFile(); } catch { return false; }
}

// The handler for one folder; `log` sees every answer (method, path, status, encoding); `api`, if given,
// answers the leaderboard's /v1/ addresses (a test's stand-in for the game server).
export function siteHandler(dir, log = () => {}, api = null) {
  const root = resolve(dir);
  return async (req, res) => {
    let path;
    try { path = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { path = null; }
    if (api && path?.startsWith('/v1/')) {
      api(req, res);
      log(req.method, path, res.statusCode, '');
      return;
    }
    const file = path === null ? null : resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file || (file !== root && !file.startsWith(root + sep)) || !(await isFile(file)) ||
        (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(path === null ? 400 : 404).end();
      log(req.method, path, 404, '');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] ?? '');
    let body = file, encoding = '';
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${enc}\\b`).test(accepts) && await isFile(file + ext)) { body = file + ext; encoding = enc; break; }
    }
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Vary': 'Accept-Encoding',
      // The service worker keeps the game's files by version; the browser asks again for everything else.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const bytes = await readFile(body);
    headers['Content-Length'] = bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : bytes);
    log(req.method, path, 200, encoding);
  };
}

export async function serveSite(dir, { port = 0, host = '127.0.0.1', log, api } = {}) {
  const server = createServer(siteHandler(dir, log, api));
  await new Promise((ok, fail) => { server.once('error', fail); server.listen(port, host, ok); });
  return server;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [dir = 'build-web/site', port = '8000', host = '127.0.0.1'] = process.argv.slice(2);
  const server = await serveSite(dir, { port: Number(port), host });
  const { port: p } = server.address();
  console.log(`Serving ${resolve(dir)} on http://${host === '0.0.0.0' ? 'localhost' : host}:${p}/ (Ctrl+C stops)`);
}
