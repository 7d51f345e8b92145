// Plays the browser build in headless Chromium with real pointer and touch events.
// node web_test.mjs --site build-web --reference menu.png --shots DIR
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile, mkdtemp, rm } from 'node:fs/promises';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, extname, resolve, delimiter } from 'node:path';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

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

// The page over loopback only, with the types the browser insists on for wasm.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };
const server = createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = join(site, path === '/' ? 'index.html' : path);
  if (!file.startsWith(site) || !existsSync(file)) { res.writeHead(404).end(); return; }
  res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
  res.end(await readFile(file));
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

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

async function openGame(context, { width, height, userAgent, label, before, scale = 1, at = url,
                                   ready = s => s.scene === 'menu' && s.frame >= 60 }) {
  const page = await context.newPage();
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
  await page.goto(at, { waitUntil: 'load' });
  await waitFor(page, ready, 'the menu', 30000);
  const client = await page.createCDPSession();
  return { page, client, label, lines };
}

async function state(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun)
    ? JSON.parse(Module.ccall('skarvel_state', 'string')) : {});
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

// What a phone downloads, compressed as a web server would send it.
async function downloadSize() {
  let total = 0;
  const parts = [];
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const n = gzipSync(await readFile(join(site, f)), { level: 9 }).length;
    total += n;
    parts.push(`${f} ${(n / 1e6).toFixed(2)}`);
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
  for (const t of tabs) (await t.page())?.close();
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

step('phone and tablet screenshots', async () => {
  for (const [label, width, height, scale, userAgent] of [
    ['phone', 844, 390, 2, 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36'],
    ['tablet', 1024, 768, 1, 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1'],
  ]) {
    const context = await browser.createBrowserContext();
    const d = await openGame(context, { width, height, userAgent, label, scale });
    await sleep(500);
    const px = await d.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    check(`${label}: the canvas has the screen's pixels`, px[0] === width * scale && px[1] === height * scale, px.join(' x '));
    await shot(d, `menu-${label}-${width}x${height}.png`);
    let s = await state(d.page);
    const platform = await d.page.evaluate(() => Module.ccall('skarvel_platform', 'string'));
    check(`${label}: platform name`, platform === (label === 'tablet' ? 'iPhone OS|iPad' : 'Android|Android'), platform);
    // Straight into world_1 the way the road goes, then GO with the fly button held.
    await roadToWorld1(d);
    const go = await toPage(d, 740, 420);
    await fingers(d, 'touchStart', [[1, go]]);
    await sleep(900);
    await shot(d, `flight-${label}-${width}x${height}.png`);
    await fingers(d, 'touchEnd');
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
    let s = await state(d.page);
    for (const [scene, tile] of [['menu', 'plane_1.png'], ['upgrade_items', null], ['terrain', 'terrain_1.png'],
                                 ['speed', 'speed_1.png']]) {
      s = await waitFor(d.page, s => s.scene === scene, scene);
      await sleep(200);
      if (tile) await tap(d, byImage(s, tile));
      await tap(d, byImage(await state(d.page), 'next_btn.png'));
    }
    s = await waitFor(d.page, s => s.scene === 'world_1' && !!byImage(s, 'go.png'), 'world_1', 8000);
    if (s.alert) await tap(d, byText(s, s.alert.buttons[0]));
    await sleep(1500);
    await tap(d, byImage(await state(d.page), 'go.png'));  // and the jet falls to the floor
    s = await waitFor(d.page, s => !!byImage(s, 'menu_level_btn.png'), 'the game-over panel', 20000);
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
  const { total, parts } = await downloadSize();
  check('the download is at most 6 MB gzipped', total <= 6e6, `${(total / 1e6).toFixed(2)} MB: ${parts.join(', ')}`);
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
