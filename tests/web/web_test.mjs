// Plays the browser build in headless Chromium with real pointer and touch events.
// node web_test.mjs --site build-web --reference menu.png --shots DIR
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile, mkdtemp, rm, readdir, stat } from 'node:fs/promises';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve, delimiter } from 'node:path';
import { tmpdir } from 'node:os';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../scripts/web/serve.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const site = resolve(args.site ?? 'build-web');
const shots = resolve(args.shots ?? join(site, 'shots'));
const reference = args.reference;

const results = [];
let failed = 0;
function check(name, ok, detail = '') {
  results.push(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  console.log(results.at(-1));
  if (!ok) failed++;
  return ok;
}

// The publish folder over loopback only, served as a static host should (the player's server script).
const served = [];  // [method, path, status, encoding] of every answer
// A stand-in for the leaderboard's API beside the page, as the game server would have it.
const api = (req, res) => res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' })
  .end(JSON.stringify({ asked: served.length }));
const serve = port => serveSite(site, { port, log: (...a) => served.push(a), api });
let server = await serve(0);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (set CHROMIUM)');
}
// Sound waits for a gesture, as on a phone.
const flags = ['--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--no-default-browser-check',
  // A link the game opens gets its tab, but no name is looked up: nothing leaves this machine.
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags,
                                         userDataDir: join(tmpdir(), `skarvel-web-test-${process.pid}`) });

const problems = [];  // page errors and console errors, from every page
const opened = [];    // addresses of tabs the game opened
browser.on('targetcreated', t => { if (t.type() === 'page') opened.push(t); });

const sleep = ms => new Promise(r => setTimeout(r, ms));

async function openGame(context, { width, height, userAgent, label, before, scale = 1, at = url, setup,
                                   ready = s => s.scene === 'menu' && s.frame >= 60 }) {
  const page = await context.newPage();
  const client = await page.createCDPSession();
  const lines = [];
  if (userAgent) await page.setUserAgent(userAgent);
  if (before) await page.evaluateOnNewDocument(before);
  await page.setViewport({ width, height, hasTouch: true, deviceScaleFactor: scale });
  page.on('pageerror', e => problems.push(`${label}: page error: ${e.message}`));
  page.on('console', m => {
    lines.push(m.text());
    if (m.type() === 'error') problems.push(`${label}: console error: ${m.text()}`);
    if (process.env.WEB_TEST_VERBOSE) console.log(`  [${label}] ${m.text()}`);
  });
  const g = { page, client, label, lines };
  if (setup) await setup(g);
  await page.goto(at, { waitUntil: 'load' });
  if (ready) await waitFor(page, ready, 'the menu', 30000);
  return g;
}

// Nothing while the page loads (a take-over reloads it).
async function state(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun)
    ? JSON.parse(Module.ccall('skarvel_state', 'string')) : {}).catch(() => ({}));
}
async function waitFor(page, pred, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let s = {};
  while (Date.now() < end) {
    s = await state(page);
    if (s.scene && pred(s)) return s;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what} (scene ${s.scene}, frame ${s.frame})`);
}
const shown = (s, pred) => (s.objects ?? []).find(o => o.visible && pred(o));
const byImage = (s, image) => shown(s, o => o.image === image);
const byText = (s, text) => shown(s, o => o.text === text);

// Content units to page pixels, through the canvas's rectangle and the letterbox, if any.
async function toPage(g, x, y) {
  const r = await g.page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  g.model ??= (await g.page.evaluate(() => Module.ccall('skarvel_platform', 'string'))).split('|')[1];
  let cx = r.x, cy = r.y, cw = r.w, ch = r.h;
  if (g.model.startsWith('iPad')) {
    const k = Math.min(r.w / 800, r.h / 480);
    cw = 800 * k; ch = 480 * k; cx = r.x + (r.w - cw) / 2; cy = r.y + (r.h - ch) / 2;
  }
  return { x: cx + x * cw / 800, y: cy + y * ch / 480 };
}

// Fingers on the touch screen, each with its own id: every dispatch lists the points down after it. The
// protocol lifts fingers only all at once (a touchEnd lists none).
const down = new Map();
async function fingers(g, type, changes = []) {
  if (type === 'touchEnd' || type === 'touchCancel') down.clear();
  for (const [id, pt] of changes) down.set(id, pt);
  const touchPoints = [...down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  await g.client.send('Input.dispatchTouchEvent', { type, touchPoints });
}
async function tap(g, obj, id = 1) {
  if (!obj) throw new Error('nothing to tap');
  const p = await toPage(g, obj.x, obj.y);
  await fingers(g, 'touchStart', [[id, p]]);
  await sleep(60);
  await fingers(g, 'touchEnd');
  await sleep(60);
}
async function click(g, obj) {
  const p = await toPage(g, obj.x, obj.y);
  await g.page.mouse.click(p.x, p.y, { delay: 60 });
}

// Compares two PNGs in the page: the share of pixels that differ clearly, and the mean difference.
async function comparePng(page, a, b) {
  return page.evaluate(async (a, b) => {
    const load = async b64 => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(800, 480);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, 800, 480);
      return g.getImageData(0, 0, 800, 480).data;
    };
    const [p, q] = [await load(a), await load(b)];
    let off = 0, sum = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      sum += d;
      if (d > 48) off++;
    }
    return { off: off / (p.length / 4), mean: sum / (p.length / 4) };
  }, a, b);
}
async function canvasPng(g) {
  return (await g.page.$('#canvas')).screenshot({ encoding: 'base64' });
}
async function shot(g, name) {
  await mkdir(shots, { recursive: true });
  const file = join(shots, name);
  await g.page.screenshot({ path: file });
  return file;
}

// What a phone downloads as the server sends it: the precompressed file where there is one.
async function downloadSize(ext) {
  let total = 0;
  const parts = [];
  for (const f of await readdir(site)) {
    if (f.endsWith('.gz') || f.endsWith('.br') || f === 'sw.js') continue;
    const n = (await stat(existsSync(join(site, f + ext)) ? join(site, f + ext) : join(site, f))).size;
    total += n;
    if (n > 50e3) parts.push(`${f} ${(n / 1e6).toFixed(2)}`);
  }
  return { total, parts };
}

const steps = [];
const step = (name, fn) => steps.push([name, fn]);
let g;  // the game at 800 x 480, in its own profile for this run

step('the menu draws like the headless build', async () => {
  g = await openGame(browser.defaultBrowserContext(), { width: 800, height: 480, label: 'game' });
  await waitFor(g.page, s => s.frame >= 120, 'frame 120');
  const s = await state(g.page);
  check('menu is the first scene', s.scene === 'menu');
  if (reference) {
    const d = await comparePng(g.page, await canvasPng(g), (await readFile(reference)).toString('base64'));
    check('menu pixels match the headless screenshot', d.off < 0.05 && d.mean < 8,
          `${(d.off * 100).toFixed(2)}% pixels differ, mean difference ${d.mean.toFixed(2)}`);
  }
});

const audioState = g => g.page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');

step('sound and music toggles', async () => {
  let s = await state(g.page);
  check('both switches start on', s.settings.soundOn === true && s.settings.musicOn === true);
  // Headless Chromium lets sound start unasked; held back here, the first touch has to start it, as on a phone.
  await g.page.evaluate(() => Module.SDL2?.audioContext?.suspend());
  const before = await audioState(g);
  await tap(g, byImage(s, 'music_on.png'));
  s = await waitFor(g.page, s => s.settings.musicOn === false, 'music off');
  await sleep(100);
  const after = await audioState(g);
  check('sound starts at the first touch', before === 'suspended' && after === 'running', `${before} -> ${after}`);
  check('music toggle turns the music off', !!byImage(s, 'music_off.png'));
  await click(g, byImage(s, 'music_off.png'));  // the mouse too is a finger
  s = await waitFor(g.page, s => s.settings.musicOn === true, 'music on');
  check('music toggle turns it back on by mouse', !!byImage(s, 'music_on.png'));
  await tap(g, byImage(s, 'sound_on.png'));
  s = await waitFor(g.page, s => s.settings.soundOn === false, 'sound off');
  check('sound toggle turns the effects off', !!byImage(s, 'sound_off.png'));
  await g.page.keyboard.press('m');  // keys stand for fingers on the same controls, as on the desktop
  s = await waitFor(g.page, s => s.settings.musicOn === false, 'music off by M').catch(() => state(g.page));
  const offByKey = s.settings.musicOn === false;
  await g.page.keyboard.press('m');
  s = await waitFor(g.page, s => s.settings.musicOn === true, 'music on by M').catch(() => state(g.page));
  check('the M key presses the music toggle', offByKey && s.settings.musicOn === true && !!byImage(s, 'music_on.png'));
});

step('a reward pays coins and opens its page in a new tab', async () => {
  let s = await state(g.page);
  const coins = s.settings.Coin;
  await tap(g, byImage(s, 'get_coins.png'));
  s = await waitFor(g.page, s => s.scene === 'buy_gold', 'the get-coins screen');
  await sleep(300);
  await tap(g, byImage(s, 'gold_facebook.png'));
  s = await waitFor(g.page, s => s.alert?.title === 'Like Us', 'the reward alert');
  const before = opened.length;
  await tap(g, byText(s, 'Like Us Now'));
  s = await waitFor(g.page, s => s.settings.Coin === coins + 20000, 'the reward');
  check('the reward is paid', s.settings.FacebookLike === true, `${coins} -> ${s.settings.Coin}`);
  await sleep(500);
  const tabs = opened.slice(before);
  check('the publisher page opens in a new tab', tabs.length === 1, tabs.map(t => t.url()).join(' '));
  for (const t of tabs) await (await t.page())?.close().catch(() => {});
  await g.page.bringToFront();
});

// The browser takes the touch away (a system gesture, an edge swipe): the button goes back to rest and does
// nothing. Chromium would log an error if the page tried to cancel the uncancellable event.
async function cancelOn(g, obj) {
  if (!obj) throw new Error('nothing to press');
  await fingers(g, 'touchStart', [[1, await toPage(g, obj.x, obj.y)]]);
  await sleep(100);
  const pressed = (await state(g.page)).objects.find(o => o.visible && o.image === obj.image)?.xScale;
  await fingers(g, 'touchCancel');
  await sleep(300);
  return pressed;
}

step('a cancelled touch on a button does nothing', async () => {
  let s = await state(g.page);
  if (s.scene === 'buy_gold') {
    await tap(g, byImage(s, 'back_btn.png'));
    s = await waitFor(g.page, s => s.scene === 'menu', 'the menu');
    await sleep(200);
  }
  // With a jet chosen, NEXT would lead on; its attention bounce has settled before the finger comes.
  await tap(g, byImage(s, 'plane_1.png'));
  await sleep(1200);
  s = await state(g.page);
  const from = problems.length;
  for (const image of ['next_btn.png', 'get_coins.png', 'more_btn.png']) {
    const pressed = await cancelOn(g, byImage(s, image));
    s = await state(g.page);
    const rest = byImage(s, image);
    check(`a cancelled touch on ${image} leaves the menu`, s.scene === 'menu' && pressed < 1 && rest?.xScale === 1,
          `scene ${s.scene}, scale ${pressed} then ${rest?.xScale}`);
  }
  check('a cancelled touch logs no error', problems.length === from, problems.slice(from).join(' | '));
});

step('a reload keeps the coins and the switches', async () => {
  let s = await state(g.page);
  const coins = s.settings.Coin;
  await g.page.waitForFunction(() => Module.skarvelDocumentsSynced(), { timeout: 10000 });
  await g.page.reload({ waitUntil: 'load' });
  s = await waitFor(g.page, s => s.scene === 'menu' && s.frame >= 30, 'the menu after the reload', 30000);
  check('coins survive the reload', s.settings.Coin === coins && !!byText(s, String(coins)), String(s.settings.Coin));
  check('the sound switch survives the reload', s.settings.soundOn === false && !!byImage(s, 'sound_off.png'));
  check('the reward stays paid', s.settings.FacebookLike === true);
});

step('a failed write to the browser storage keeps the record in memory', async () => {
  let s = await state(g.page);
  const from = g.lines.length;
  // IndexedDB refuses the next write-back, as a full disk or a private window would.
  await g.page.evaluate(() => {
    window.keptReconcile = IDBFS.reconcile;
    IDBFS.reconcile = (src, dst, done) => done(new Error('QuotaExceededError'));
  });
  await tap(g, byImage(s, 'music_on.png'));
  s = await waitFor(g.page, s => s.settings.musicOn === false, 'music off');
  await g.page.waitForFunction(() => Module.skarvelDocumentsSynced(), { timeout: 10000 });
  const said = g.lines.slice(from).filter(l => l.includes("Could not keep the documents in the browser's storage"));
  check('the failed write prints its line', said.length === 1, said.join(' | '));
  const f = s.frame;
  s = await waitFor(g.page, s => s.frame > f + 30, 'the game to go on');
  check('the game goes on with the change in memory', s.settings.musicOn === false);
  await g.page.evaluate(() => { IDBFS.reconcile = window.keptReconcile; });
  await tap(g, byImage(s, 'sound_off.png'));  // the next save writes the whole record
  s = await waitFor(g.page, s => s.settings.soundOn === true, 'sound on');
  await g.page.waitForFunction(() => Module.skarvelDocumentsSynced(), { timeout: 10000 });
  await g.page.reload({ waitUntil: 'load' });
  s = await waitFor(g.page, s => s.scene === 'menu' && s.frame >= 30, 'the menu after the reload', 30000);
  check('the next save stores both changes', s.settings.musicOn === false && s.settings.soundOn === true,
        `musicOn ${s.settings.musicOn}, soundOn ${s.settings.soundOn}`);
});

step('without IndexedDB the game runs and keeps its saves for the visit', async () => {
  const context = await browser.createBrowserContext();
  const d = await openGame(context, { width: 800, height: 480, label: 'no-storage',
    before: () => Object.defineProperty(window, 'indexedDB', { get: () => undefined }) });
  check('it says the saves stay in memory', d.lines.some(l => l.includes('keeps its saves in memory only')));
  let s = await state(d.page);
  await tap(d, byImage(s, 'music_on.png'));
  s = await waitFor(d.page, s => s.settings.musicOn === false, 'music off');
  check('a change is kept for the visit', s.settings.musicOn === false);
  await d.page.close();
  await context.close();
});

// Two tabs of one profile: one plays, the other offers to take over; every saved change of either is kept
// through take-overs and reloads.
step('two tabs: one game, nothing lost', async () => {
  const context = await browser.createBrowserContext();
  const a = await openGame(context, { width: 800, height: 480, label: 'tab-a' });
  const b = await openGame(context, { width: 800, height: 480, label: 'tab-b', ready: null });
  const noticeUp = t => t.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 15000 });
  await noticeUp(b);
  check('the second tab shows the notice and no game', await b.page.evaluate(() => typeof Module === 'undefined'));
  const synced = t => t.page.waitForFunction(() => Module.skarvelDocumentsSynced(), { timeout: 10000 });
  const takeOver = async t => {
    await t.page.bringToFront();
    await t.page.tap('#takeover');
    await waitFor(t.page, s => s.scene === 'menu' && s.frame >= 30, `${t.label} to take over`, 30000);
  };
  // Coins earned in A (in front: a hidden tab's game stands still).
  await a.page.bringToFront();
  let s = await state(a.page);
  await tap(a, byImage(s, 'get_coins.png'));
  s = await waitFor(a.page, s => s.scene === 'buy_gold', 'the get-coins screen');
  await sleep(300);
  await tap(a, byImage(s, 'gold_facebook.png'));
  s = await waitFor(a.page, s => s.alert?.title === 'Like Us', 'the reward alert');
  await tap(a, byText(s, 'Like Us Now'));
  s = await waitFor(a.page, s => s.settings.FacebookLike === true, 'the reward');
  const coins = s.settings.Coin;
  for (const t of opened.splice(0)) if (!t.url().startsWith(url)) await (await t.page())?.close().catch(() => {});
  // B takes over at once: A stops, writes what it saved, and B starts from it.
  await takeOver(b);
  await noticeUp(a);
  s = await state(b.page);
  check('the tab that takes over starts from what the other saved', s.settings.Coin === coins && s.settings.FacebookLike === true,
        `${s.settings.Coin} coins, ${coins} earned`);
  check('the tab that lost the game shows the notice', await a.page.evaluate(() => !document.getElementById('notice').hidden));
  // A toggle in B, then A takes the game back by a fresh start.
  await tap(b, byImage(s, 'music_on.png'));
  await waitFor(b.page, s => s.settings.musicOn === false, 'music off in B');
  await takeOver(a);
  await noticeUp(b);
  s = await state(a.page);
  check('the coins and the toggle are both kept after the take-back', s.settings.Coin === coins && s.settings.musicOn === false,
        `${s.settings.Coin} coins, musicOn ${s.settings.musicOn}`);
  // A change right before a reload is kept too.
  await tap(a, byImage(s, 'sound_on.png'));
  await waitFor(a.page, s => s.settings.soundOn === false, 'sound off in A');
  await synced(a);
  await a.page.reload({ waitUntil: 'load' });
  s = await waitFor(a.page, s => s.scene === 'menu' && s.frame >= 30, 'A after its reload', 30000);
  check('a reload of the playing tab keeps its change', s.settings.soundOn === false && s.settings.musicOn === false &&
        s.settings.Coin === coins);
  // Closing the playing tab lets the other take over without a word from it.
  await a.page.close();
  await takeOver(b);
  s = await state(b.page);
  check('after the playing tab closed, the other takes over with everything', s.settings.soundOn === false &&
        s.settings.musicOn === false && s.settings.Coin === coins && s.settings.FacebookLike === true);
  await shot(b, 'two-tabs-b.png');
  await b.page.close();
  await context.close();
});

step('installable, and it starts offline', async () => {
  const manifest = await g.client.send('Page.getAppManifest');
  check('the manifest reads without errors', manifest.errors.length === 0 && manifest.url.endsWith('manifest.webmanifest'),
        JSON.stringify(manifest.errors));
  const installable = await g.client.send('Page.getInstallabilityErrors');
  check('Chromium finds the game installable', installable.installabilityErrors.length === 0,
        JSON.stringify(installable.installabilityErrors));
  // The service worker has every file of this version in its cache.
  const worker = await readFile(join(site, 'sw.js'), 'utf8');
  const version = worker.match(/const VERSION = '(\w+)'/)[1], files = JSON.parse(worker.match(/const FILES = (.*);/)[1]);
  const cached = await g.page.evaluate(async n => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; i++) {
      const names = (await caches.keys()).filter(n => n.startsWith('skarvel-'));
      const keys = names.length === 1 ? await (await caches.open(names[0])).keys() : [];
      if (keys.length >= n) return { names, files: keys.map(k => new URL(k.url).pathname.slice(1)).sort() };
      await new Promise(r => setTimeout(r, 200));
    }
    return { names: await caches.keys(), files: [] };
  }, files.length);
  check('the cache is named by the build\'s version and holds its files', cached.names[0] === `skarvel-${version}` &&
        ['index.html', 'index.js', 'index.wasm', 'index.data', 'loader.js'].every(f => cached.files.includes(f)) &&
        cached.files.length === files.length && !cached.files.includes('sw.js'), JSON.stringify(cached));
  // The server goes away: the page reloads from the cache alone.
  server.closeAllConnections();
  await new Promise(r => server.close(r));
  const asked = served.length;
  try {
    await g.page.reload({ waitUntil: 'load' });
    const s = await waitFor(g.page, s => s.scene === 'menu' && s.frame >= 60, 'the menu offline', 30000);
    check('with no network the game reloads and reaches the menu', s.scene === 'menu' && served.length === asked);
  } finally {
    server = await serve(port);
  }
  // The leaderboard's API is never the cache's: every call reaches the server.
  const before = served.filter(([, p]) => p.startsWith('/v1/')).length;
  const answers = await g.page.evaluate(async () => {
    const out = [];
    for (let i = 0; i < 2; i++) out.push(await fetch('v1/boards/yourid').then(r => r.json(), e => String(e)));
    return out;
  });
  const calls = served.filter(([, p]) => p.startsWith('/v1/')).length - before;
  check('the API goes to the server every time, never the cache', calls === 2 && answers[0].asked !== answers[1].asked,
        JSON.stringify(answers));
});

step('the publish folder holds what a host serves, precompressed', async () => {
  const names = (await readdir(site)).sort();
  const allowed = /^(index\.(html|js|wasm|data)|loader\.js|sw\.js|manifest\.webmanifest|icon-(192|512|maskable-512)\.png|bg_home\.png|Antonio-Bold\.woff2|leaderboard_server\.txt)(\.gz|\.br)?$/;
  check('no build-system file in the publish folder', names.every(n => allowed.test(n)),
        names.filter(n => !allowed.test(n)).join(' '));
  const plain = names.filter(n => !/\.(gz|br)$/.test(n));
  const packed = plain.filter(n => !/\.(png|woff2)$/.test(n));
  check('each compressible file has its .gz and .br', packed.every(n => names.includes(n + '.gz') && names.includes(n + '.br')),
        packed.filter(n => !names.includes(n + '.br')).join(' '));
  const wasm = served.find(([, path]) => path === '/index.wasm');
  check('the code comes compressed, with its Content-Encoding', !!wasm && ['br', 'gzip'].includes(wasm[3]), JSON.stringify(wasm));
});

step('the road from menu to world_1 by taps', async () => {
  let s = await state(g.page);
  // Both switches on: the flight counts its shots by their sounds and starts its music.
  for (const key of ['sound', 'music']) {
    if (s.settings[`${key}On`] === true) continue;
    await tap(g, byImage(s, `${key}_off.png`));
    s = await waitFor(g.page, s => s.settings[`${key}On`] === true, `${key} on`);
  }
  const road = [['menu', 'plane_1.png'], ['upgrade_items', null], ['terrain', 'terrain_1.png'], ['speed', 'speed_1.png']];
  for (const [scene, tile] of road) {
    s = await waitFor(g.page, s => s.scene === scene, scene);
    await sleep(200);
    if (tile) await tap(g, byImage(s, tile));
    await tap(g, byImage(await state(g.page), 'next_btn.png'));
  }
  s = await waitFor(g.page, s => s.scene === 'please_wait' || s.scene === 'world_1', 'the loading screen');
  s = await waitFor(g.page, s => s.scene === 'world_1', 'world_1', 5000);
  check('taps lead from menu to world_1', s.scene === 'world_1');
});

step('a flight: fly held, the gun tapped by two fingers at once', async () => {
  let s = await waitFor(g.page, s => !!byImage(s, 'go.png'), 'GO');
  if (s.alert) {  // the rate-it alert may greet the first flight
    await tap(g, byText(s, s.alert.buttons[0]));
    s = await waitFor(g.page, s => !s.alert, 'the alert to close');
  }
  await sleep(1500);  // the jet's glide into place
  await shot(g, 'flight-intro-800x480.png');
  s = await state(g.page);
  const go = byImage(s, 'go.png');
  const jetAt = s => (s.objects.find(o => o.tag === 'jet') ?? {}).y;
  const lasers = s => s.platform.effects.filter(e => e.includes('laser')).length;
  const fly = await toPage(g, go.x, go.y);
  await fingers(g, 'touchStart', [[1, fly]]);  // GO, and the fly button beneath it, under one finger
  s = await waitFor(g.page, s => s.frameHandlers.includes('thrust') && !!byImage(s, 'gun_btn.png'), 'flight');
  const y0 = jetAt(s), shots0 = lasers(s);
  check('the flight starts its music', s.platform.music.some(m => m.action === 'play'), JSON.stringify(s.platform.music));
  // Soon after GO, before a UFO can come near: two fingers on the gun at once while the fly button is held.
  const gun = byImage(s, 'gun_btn.png');
  const a = await toPage(g, gun.x - 12, gun.y - 6), b = await toPage(g, gun.x + 12, gun.y + 6);
  await sleep(300);
  await fingers(g, 'touchStart', [[2, a], [3, b]]);
  await sleep(100);
  s = await state(g.page);
  check('the fly button stays held with the gun pressed', s.frameHandlers.includes('thrust'));
  check('holding fly lifts the jet', jetAt(s) < y0, `y ${y0.toFixed(1)} -> ${jetAt(s).toFixed(1)}`);
  await shot(g, 'flight-800x480.png');
  await fingers(g, 'touchEnd');  // the gun fires on release: one rocket per finger
  s = await waitFor(g.page, s => lasers(s) >= shots0 + 2, 'two shots', 3000).catch(() => state(g.page));
  check('two fingers on the gun fire two rockets', lasers(s) === shots0 + 2, `${lasers(s) - shots0} shots`);
  s = await waitFor(g.page, s => !s.frameHandlers.includes('thrust'), 'the fly button released');
  const shots1 = lasers(s), cancelsFrom = problems.length;
  await cancelOn(g, byImage(s, 'gun_btn.png'));
  s = await state(g.page);
  check('a cancelled touch on the gun fires nothing', lasers(s) === shots1 && problems.length === cancelsFrom,
        `${lasers(s) - shots1} shots ${problems.slice(cancelsFrom).join(' | ')}`);
});

// From the menu into world_1 by taps, the way a player goes; then GO's intro is up.
async function roadToWorld1(d) {
  let s;
  for (const [scene, tile] of [['menu', 'plane_1.png'], ['upgrade_items', null], ['terrain', 'terrain_1.png'],
                               ['speed', 'speed_1.png']]) {
    s = await waitFor(d.page, s => s.scene === scene, scene);
    await sleep(200);
    if (tile) await tap(d, byImage(s, tile));
    await tap(d, byImage(await state(d.page), 'next_btn.png'));
  }
  s = await waitFor(d.page, s => s.scene === 'world_1' && !!byImage(s, 'go.png'), 'world_1', 8000);
  if (s.alert) await tap(d, byText(s, s.alert.buttons[0]));
  await sleep(1500);  // the jet's glide into place
}

step('a hidden page and an upright phone pause the flight until GO', async () => {
  const context = await browser.createBrowserContext();
  const d = await openGame(context, { width: 844, height: 390, label: 'hidden' });
  await roadToWorld1(d);
  const flying = s => !!byImage(s, 'pause.png') && s.frameHandlers.includes('mainCheck');
  const lastMusic = s => s.platform.music.at(-1)?.action;
  const go = async () => {
    await tap(d, byImage(await state(d.page), 'go.png'));
    return waitFor(d.page, flying, 'the flight');
  };
  const pausedAndSilent = async (how) => {
    let s = await waitFor(d.page, s => !!byImage(s, 'paused.png'), `the pause (${how})`, 3000).catch(() => state(d.page));
    const f = s.frame;
    await sleep(400);
    const audio = await audioState(d);
    s = await state(d.page);
    check(`${how}: the flight pauses and stands still, silent`,
          !!byImage(s, 'paused.png') && !!byImage(s, 'go.png') && !flying(s) && lastMusic(s) === 'pause' &&
          s.frame === f && audio === 'suspended', `frames ${f} -> ${s.frame}, music ${lastMusic(s)}, audio ${audio}`);
  };
  const waitsForGo = async (how) => {
    const f = (await state(d.page)).frame;
    await sleep(400);
    const s = await state(d.page);
    check(`${how}: the pause waits for GO`, !!byImage(s, 'paused.png') && s.frame > f && lastMusic(s) === 'pause' &&
          await audioState(d) === 'running', `frames ${f} -> ${s.frame}, music ${lastMusic(s)}`);
    const t = await go();
    check(`${how}: GO resumes the flight and its music`, lastMusic(t) === 'resume', lastMusic(t));
  };
  await go();
  const other = await context.newPage();  // another tab in front
  await other.bringToFront();
  await pausedAndSilent('a hidden page');
  await d.page.bringToFront();
  await waitsForGo('shown again');
  await d.page.setViewport({ width: 390, height: 844, hasTouch: true });
  await pausedAndSilent('turned upright');
  await d.page.setViewport({ width: 844, height: 390, hasTouch: true });
  await waitsForGo('turned back');
  await other.close();
  await d.page.close();
  await context.close();
});

const android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';
const ipad = 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';
const visible = (page, id) => page.evaluate(id => getComputedStyle(document.getElementById(id)).display !== 'none', id);

// At each phone size: the loading screen on a slow link, the other-tab notice, the canvas's pixels (at most
// twice the CSS pixels), a flight inside the safe area with the screen kept on, and on the iPad the score
// picture at game over.
step('phones and tablet: loading, the notice, a flight inside the safe area', async () => {
  for (const [label, width, height, scale, userAgent, insets] of [
    ['phone', 844, 390, 3, android, { left: 47, right: 47, top: 0, bottom: 21 }],
    ['small-phone', 740, 360, 4, android, { left: 32, right: 0, top: 0, bottom: 16 }],
    ['tablet', 1024, 768, 2, ipad, { left: 0, right: 0, top: 24, bottom: 20 }],
  ]) {
    const size = `${label}-${width}x${height}`;
    const context = await browser.createBrowserContext();
    const d = await openGame(context, { width, height, userAgent, label, scale, ready: null, setup: async d => {
      // 1.6 Mbit/s, as on a weak mobile link.
      await d.client.send('Network.emulateNetworkConditions',
                          { offline: false, latency: 150, downloadThroughput: 200e3, uploadThroughput: 100e3 });
      await d.client.send('Emulation.setSafeAreaInsetsOverride', { insets });
    } });
    await d.page.waitForFunction(() => parseFloat(document.getElementById('fill').style.width) >= 5, { timeout: 30000 });
    const loading = await d.page.evaluate(() => document.getElementById('status').textContent);
    await shot(d, `loading-${size}.png`);
    check(`${label}: the loading screen counts one bar up`, /^Loading \d+%$/.test(loading), loading);
    await d.client.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await waitFor(d.page, s => s.scene === 'menu' && s.frame >= 60, 'the menu', 30000);
    check(`${label}: the loading screen goes when the game runs`, !await visible(d.page, 'loading'));

    const other = await openGame(context, { width, height, userAgent, label: `${label}-2`, scale, ready: null });
    await other.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 10000 });
    const notice = await other.page.evaluate(() => document.querySelector('#notice p').textContent);
    check(`${label}: a second tab says the game is open in another`, notice === 'Skarvel is open in another tab' &&
          await other.page.evaluate(() => typeof Module === 'undefined'), notice);
    await shot(other, `notice-${size}.png`);
    await other.page.close();

    const box = await d.page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height };
    });
    const cw = width - insets.left - insets.right, ch = height - insets.top - insets.bottom;
    check(`${label}: the canvas keeps inside the safe area`, box.x === insets.left && box.y === insets.top &&
          box.w === cw && box.h === ch, JSON.stringify(box));
    const k = Math.min(scale, 2);
    check(`${label}: the canvas draws at most twice the CSS pixels`, box.pw === Math.round(cw * k) && box.ph === Math.round(ch * k),
          `${box.pw} x ${box.ph} for ${cw} x ${ch} at ${scale}x`);
    const platform = await d.page.evaluate(() => Module.ccall('skarvel_platform', 'string'));
    check(`${label}: platform name`, platform === (label === 'tablet' ? 'iPhone OS|iPad' : 'Android|Android'), platform);
    await shot(d, `menu-${size}.png`);
    // Straight into world_1 the way the road goes, then GO with the fly button held.
    await roadToWorld1(d);
    const go = await toPage(d, 740, 420);
    await fingers(d, 'touchStart', [[1, go]]);
    await sleep(900);
    await shot(d, `flight-${size}.png`);
    const awake = await d.page.evaluate(() => Module.skarvelAwake());
    check(`${label}: the screen is kept on during the flight`, awake.wanted && (awake.held || awake.refused),
          JSON.stringify(awake));
    await fingers(d, 'touchEnd');
    if (label === 'tablet') {
      // No thrust: the jet falls, crashes, and the game over writes the score picture.
      const s = await waitFor(d.page, s => s.platform.captures.includes('score.png'), 'the game over', 20000);
      // The browser encodes it off the game's thread: the file comes a moment later, whole.
      await d.page.waitForFunction(() => Module.FS.analyzePath('/documents/score.png').exists, { timeout: 10000 });
      const png = await d.page.evaluate(() => Array.from(Module.FS.readFile('/documents/score.png').slice(16, 24)));
      const be = i => ((png[i] << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3]) >>> 0;
      check('tablet: the score picture is at most the content size', be(0) <= 800 && be(4) <= 480 && be(0) > 0,
            `${be(0)} x ${be(4)}`);
      // The page's encoder puts the game's pixels in its own order: the sky stays blue, the grass green. A
      // UFO or a cloud may be anywhere, so most of a row of points along the top and the foot must hold.
      const colours = await d.page.evaluate(async () => {
        const picture = await createImageBitmap(new Blob([Module.FS.readFile('/documents/score.png')], { type: 'image/png' }));
        const c = new OffscreenCanvas(picture.width, picture.height), ctx = c.getContext('2d');
        ctx.drawImage(picture, 0, 0);
        const at = (x, y) => Array.from(ctx.getImageData(Math.floor(x * picture.width), Math.floor(y * picture.height), 1, 1).data);
        const row = y => Array.from({ length: 24 }, (_, i) => at(0.35 + i * 0.027, y));
        return { sky: row(0.02), grass: row(0.98) };
      });
      const share = (points, ok) => points.filter(ok).length / points.length;
      const blue = share(colours.sky, ([r, , b]) => b > r + 40);
      const green = share(colours.grass, ([r, g, b]) => g > r + 40 && g > b + 40);
      check('tablet: the score picture keeps its colours', blue > 0.5 && green > 0.5,
            JSON.stringify({ blue, green, sky: colours.sky.slice(0, 4), grass: colours.grass.slice(0, 4) }));
      const after = await d.page.evaluate(() => Module.skarvelAwake());
      check('tablet: the screen may sleep again after the game over', !after.wanted, JSON.stringify(after));
      void s;
    }
    await d.page.close();
    await context.close();
  }
});

// The leaderboard server serves the page and is its leaderboard: the page signs in, a game over's score
// reaches the server, and the board view shows it with the player's row.
step('the leaderboard through the server that serves the page', async () => {
  if (!args.server) { console.log('skip the leaderboard through the server: this build has no skarvel-server'); return; }
  const dir = await mkdtemp(join(tmpdir(), 'skarvel-web-lb-'));
  const portFile = join(dir, 'port');
  const lb = spawn(args.server, ['--listen', '127.0.0.1:0', '--db', join(dir, 'lb.db'), '--web', site,
                                 '--port-file', portFile, '--address-rate', '0', '--token-rate', '0',
                                 '--signin-rate', '0'], { stdio: 'ignore' });
  try {
    let port = 0;
    for (let i = 0; i < 200 && !port; i++) {
      await sleep(50);
      port = Number((await readFile(portFile, 'utf8').catch(() => '')).trim()) || 0;
    }
    if (!check('the leaderboard server starts', port > 0)) return;
    const origin = `http://127.0.0.1:${port}`;
    // Another player already on the board, above this one.
    const other = await (await fetch(`${origin}/v1/players`, { method: 'POST', headers: { 'Content-Length': '0' } })).json();
    await fetch(`${origin}/v1/boards/yourid/scores`, { method: 'POST', body: JSON.stringify({ score: 640 }),
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${other.token}` } });

    const context = await browser.createBrowserContext();
    const d = await openGame(context, { width: 800, height: 480, label: 'leaderboard', at: `${origin}/` });
    const signedIn = () => d.lines.includes('User logged in google game services');
    for (let i = 0; i < 100 && !signedIn(); i++) await sleep(50);
    check('the page signs in at its own origin', signedIn());
    await roadToWorld1(d);
    await tap(d, byImage(await state(d.page), 'go.png'));  // and the jet falls to the floor
    let s = await waitFor(d.page, s => !!byImage(s, 'menu_level_btn.png'), 'the game-over panel', 20000);
    for (let i = 0; i < 100 && !d.lines.includes('Score was posted'); i++) await sleep(50);
    check('the game over\'s score is posted', d.lines.includes('add score to leaderboard') &&
          d.lines.includes('Score was posted'));
    await sleep(300);
    await tap(d, byImage(s, 'menu_level_btn.png'));
    s = await waitFor(d.page, s => s.scene === 'terrain', 'the world screen');
    await sleep(300);
    await tap(d, byImage(s, 'leaderboard_btn.png'));
    s = await waitFor(d.page, s => (s.objects ?? []).some(o => o.visible && o.name === 'boardRank'), 'the board', 5000);
    const rows = {};
    for (const o of s.objects.filter(o => o.visible && ['boardRank', 'boardHandle', 'boardScore'].includes(o.name)))
      (rows[o.y.toFixed(0)] ??= {})[o.name] = o.text;
    const band = s.objects.find(o => o.visible && o.name === 'boardMe');
    const mine = band && rows[band.y.toFixed(0)];
    const board = await (await fetch(`${origin}/v1/boards/yourid?top=8`)).json();
    check('the board shows the other player first', rows[Object.keys(rows).sort((a, b) => a - b)[0]]?.boardScore === '640',
          JSON.stringify(rows));
    check('the board highlights the player\'s row with the score the server keeps',
          mine?.boardRank === '2' && mine?.boardScore === '0' &&
          board.top.some(r => r.handle === mine.boardHandle && r.score === 0 && r.rank === 2), JSON.stringify(mine));
    await shot(d, 'leaderboard-800x480.png');
    await d.page.keyboard.press('Escape');
    s = await waitFor(d.page, s => !(s.objects ?? []).some(o => o.visible && o.name === 'board'), 'the board to close');
    check('Escape closes the board back to the world screen', s.scene === 'terrain' && !!byImage(s, 'leaderboard_btn.png'));
    await d.page.close();
    await context.close();
  } finally {
    lb.kill('SIGTERM');
    await rm(dir, { recursive: true, force: true });
  }
});

step('portrait asks to turn the device', async () => {
  const context = await browser.createBrowserContext();
  // Upright, the game waits behind the overlay: it starts, but no frame runs.
  const d = await openGame(context, { width: 390, height: 844, label: 'portrait', ready: s => s.scene === 'menu' });
  const turn = await d.page.evaluate(() => {
    const el = document.getElementById('turn');
    return getComputedStyle(el).display !== 'none' && el.textContent.trim();
  });
  check('portrait shows the turn-your-device overlay', turn === 'turn your device', String(turn));
  await shot(d, 'portrait-390x844.png');
  await sleep(300);
  const upright = (await state(d.page)).frame;
  await d.page.setViewport({ width: 844, height: 390, hasTouch: true });  // rotated
  await sleep(300);
  const rotated = await d.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { overlay: getComputedStyle(document.getElementById('turn')).display, w: c.width, h: c.height };
  });
  check('landscape hides it and the canvas follows the rotation',
        rotated.overlay === 'none' && rotated.w === 844 && rotated.h === 390, JSON.stringify(rotated));
  await sleep(300);
  const turned = (await state(d.page)).frame;
  check('the game stands still while upright and runs once turned', upright === 0 && turned > 0,
        `frame ${upright} upright, ${turned} turned`);
  await d.page.close();
  await context.close();
});

const started = Date.now();
{
  const { total, parts } = await downloadSize('.gz');
  check('the download is at most 6 MB gzipped', total <= 6e6, `${(total / 1e6).toFixed(2)} MB: ${parts.join(', ')}`);
  const br = await downloadSize('.br');
  console.log(`     with brotli: ${(br.total / 1e6).toFixed(2)} MB: ${br.parts.join(', ')}`);
}
// WEB_TEST_ONLY=pattern runs the first step (it opens the game the others share) and those it matches.
const only = process.env.WEB_TEST_ONLY ? new RegExp(process.env.WEB_TEST_ONLY) : null;
for (const [i, [name, fn]] of steps.entries()) {
  if (only && i > 0 && !only.test(name)) continue;
  try {
    await fn();
  } catch (e) {
    check(name, false, e.message);
    if (!g) break;
  }
}
check('no page error and no console error', problems.length === 0, problems.slice(0, 5).join(' | '));
await browser.close();
server.close();
await writeFile(join(shots, 'results.txt'), results.join('\n') + '\n').catch(() => {});
const passed = results.filter(r => r.startsWith('ok')).length;
console.log(`${((Date.now() - started) / 1000).toFixed(1)} s; screenshots in ${shots}`);
console.log(`web-test: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
