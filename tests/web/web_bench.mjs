// `make web-bench` (not in CI): the published page in headless Chromium on the software GL.
//  - frames a second over 10 s of flight on a phone of 844 x 390 at 3x, with the canvas capped at twice
//    the CSS pixels (as shipped) and at the phone's full three (as before the cap);
//  - the longest main-thread task at a game over on an iPhone (the score picture), at 1x and 4x slower CPU,
//    with the picture at most the content size (as shipped), at most twice it, and at the screen's full
//    size (as before the limit).
// node web_bench.mjs --site build-web/site [--game-over-only]   (SKARVEL_TRACE=PREFIX keeps each game over's trace)
import { join, resolve, delimiter } from 'node:path';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../scripts/web/serve.mjs';

const argv = process.argv.slice(2);
const site = resolve(argv[argv.indexOf('--site') + 1] || 'build-web/site');
const server = await serveSite(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const chromium = process.env.CHROMIUM ?? ['chromium', 'chromium-browser', 'google-chrome'].flatMap(n =>
  (process.env.PATH ?? '').split(delimiter).map(d => join(d, n))).find(existsSync);
const flags = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required',
  '--disable-background-networking', '--no-first-run', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags,
                                         userDataDir: join(tmpdir(), `skarvel-web-bench-${process.pid}`) });
const sleep = ms => new Promise(r => setTimeout(r, ms));
const iphone = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';
const android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';
let failed = false;

async function open(userAgent) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setUserAgent(userAgent);
  await page.setViewport({ width: 844, height: 390, hasTouch: true, deviceScaleFactor: 3 });
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver(l => { for (const e of l.getEntries()) window.longTasks.push([e.startTime, e.duration]); })
      .observe({ type: 'longtask', buffered: true });
  });
  const client = await page.createCDPSession();
  await page.goto(url, { waitUntil: 'load' });
  const d = { context, page, client };
  await waitFor(d, s => s.scene === 'menu' && s.frame >= 60, 30000);
  return d;
}
const state = d => d.page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun)
  ? JSON.parse(Module.ccall('skarvel_state', 'string')) : {});
async function waitFor(d, pred, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const s = await state(d);
    if (s.scene && pred(s)) return s;
    await sleep(50);
  }
  throw new Error('timed out');
}
const shown = (s, image) => (s.objects ?? []).find(o => o.visible && o.image === image);
async function point(d, x, y) {
  const r = await d.page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  return { x: r[0] + x * r[2] / 800, y: r[1] + y * r[3] / 480, id: 1, radiusX: 4, radiusY: 4, force: 1 };
}
const touch = async (d, type, p) => d.client.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [p] : [] });
async function tap(d, o) { await touch(d, 'touchStart', await point(d, o.x, o.y)); await sleep(60); await touch(d, 'touchEnd'); await sleep(60); }
async function intoFlight(d) {
  for (const [scene, tile] of [['menu', 'plane_1.png'], ['upgrade_items', null], ['terrain', 'terrain_1.png'], ['speed', 'speed_1.png']]) {
    const s = await waitFor(d, s => s.scene === scene);
    await sleep(200);
    if (tile) await tap(d, shown(s, tile));
    await tap(d, shown(await state(d), 'next_btn.png'));
  }
  let s = await waitFor(d, s => s.scene === 'world_1' && !!shown(s, 'go.png'), 8000);
  if (s.alert) await tap(d, (s.objects ?? []).find(o => o.visible && o.text === s.alert.buttons[0]));
  await sleep(1500);
}
const flying = s => !!shown(s, 'pause.png') && s.frameHandlers.includes('mainCheck');

// Frames that reach the page in 10 s of flight, flown by the autopilot. The run counts only if the jet flew
// the whole time.
async function flightFps(cap) {
  const d = await open(android);
  await d.page.evaluate(cap => Module.skarvelPixelCap(cap, true), cap);
  await sleep(300);
  const px = await d.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await intoFlight(d);
  await d.page.evaluate(() => Module.ccall('skarvel_autopilot', null, [], []));  // it presses GO and flies
  await waitFor(d, flying);
  await d.page.evaluate(() => {
    window.frames10 = 0;
    const f = Module.skarvelFrame;
    Module.skarvelFrame = drew => { window.frames10++; f(drew); };
  });
  const t0 = Date.now();
  let allFlying = true;
  for (let i = 0; i < 20; i++) {
    await sleep(500);
    if (!flying(await state(d))) allFlying = false;
  }
  const n = await d.page.evaluate(() => window.frames10);
  const fps = n / ((Date.now() - t0) / 1000);
  await d.context.close();
  return { fps, px, allFlying };
}

// The longest task of the page's main thread from just before the crash to a second after the game over,
// from Chromium's trace (every task, not only those over 50 ms). The score picture must then be written,
// at the size asked for.
async function gameOverTask(limit, cpu) {
  const d = await open(iphone);
  await d.page.evaluate(l => Module.ccall('skarvel_capture_limit', null, ['number'], [l]), limit);
  await d.page.evaluate(cap => Module.skarvelPixelCap(cap, true), limit ? 2 : 3);
  if (!limit) await d.page.evaluate(() => { Module.skarvelWritePng = () => 0; });  // encoded at once, as before
  await intoFlight(d);
  await d.client.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  const go = shown(await state(d), 'go.png');
  await d.page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await tap(d, go);  // no thrust: the jet falls onto the floor
  await waitFor(d, s => s.platform.captures.includes('score.png'), 30000);
  await sleep(1000);
  const raw = await d.page.tracing.stop();
  if (process.env.SKARVEL_TRACE) (await import("node:fs")).writeFileSync(`${process.env.SKARVEL_TRACE}-${limit}-${cpu}.json`, raw);
  const trace = JSON.parse(new TextDecoder().decode(raw));
  await d.page.waitForFunction(() => Module.FS.analyzePath('/documents/score.png').exists, { timeout: 10000 });
  const png = await d.page.evaluate(() => Array.from(Module.FS.readFile('/documents/score.png').slice(16, 24)));
  const be = i => ((png[i] << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3]) >>> 0;
  const events = trace.traceEvents ?? trace;
  const mains = new Set(events.filter(e => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
    .map(e => `${e.pid}:${e.tid}`));
  const tasks = events.filter(e => e.ph === 'X' && e.name === 'RunTask' && mains.has(`${e.pid}:${e.tid}`));
  const longest = Math.max(0, ...tasks.map(e => (e.dur ?? 0) / 1000));
  await d.client.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await d.context.close();
  return { longest, tasks: tasks.length, size: `${be(0)} x ${be(4)}` };
}

try {
  for (const [label, cap] of argv.includes('--game-over-only') ? [] : [['capped at 2x (shipped)', 2], ['full 3x (before)', 3]]) {
    const r = await flightFps(cap);
    console.log(`flight at 844 x 390 at 3x, canvas ${r.px.join(' x ')} (${label}): ${r.fps.toFixed(1)} frames/s` +
                (r.allFlying ? '' : '  [INVALID: the jet did not fly the whole time]'));
    if (!r.allFlying) failed = true;
  }
  for (const [label, limit] of [['at most 1x (shipped)', 1], ['at most 2x', 2], ['screen size (before)', 0]]) {
    for (const cpu of [1, 4]) {
      const r = await gameOverTask(limit, cpu);
      console.log(`iPhone game over, score picture ${r.size} (${label}), CPU ${cpu}x slower: longest task ${r.longest.toFixed(0)} ms` +
                  (r.tasks ? '' : '  [INVALID: no tasks in the trace]'));
      if (!r.tasks) failed = true;
    }
  }
} catch (e) {
  console.log(`web-bench failed: ${e.message}`);
  failed = true;
}
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
