// The service worker: the build's files kept under a cache named by the build's version, so the game
// starts with no network once it has been played. A new version is fetched whole into its own cache and
// waits; the next page load, before it fetches anything of the game, lets it take over and loads afresh
// (web/loader.js), so a page never gets files of two versions. The leaderboard's API (/v1/...) and every
// other address that is not one of the build's files go to the network untouched.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `skarvel-${VERSION}`;

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, so a file of the old version cannot slip in.
    await cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })));
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'skarvel-update') self.skipWaiting();
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('skarvel-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

const scope = new URL(self.registration.scope);
self.addEventListener('fetch', event => {
  const req = event.request;
  // HEAD too: the page asks its own address whether the leaderboard server serves it, and the answer kept
  // with the page says so offline as well.
  if (req.method !== 'GET' && req.method !== 'HEAD') return;
  const url = new URL(req.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = url.pathname.slice(scope.pathname.length);
  if (path === '') path = 'index.html';
  if (!FILES.includes(path)) return;  // not the game's own file (the API among them): the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(path);
    if (!hit) return fetch(req);
    return req.method === 'HEAD' ? new Response(null, { status: hit.status, headers: hit.headers }) : hit;
  })());
});
