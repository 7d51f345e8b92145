// The page before the game: one game per browser (a second tab offers to take it over), the download of the
// game's code and data under one progress bar, then the game itself (index.js, whose pre.js half takes over
// from here) and the service worker that keeps it for offline play.
(function () {
  'use strict';
  var build = window.skarvelBuild || { version: 'dev', files: {} };
  var LOCK = 'skarvel-game';
  var TAKEOVER = 'skarvel-takeover', OWNER = 'skarvel-owner', TAKE_ON_LOAD = 'skarvel-take-on-load';
  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var $ = function (id) { return document.getElementById(id); };
  var started = false;   // the game's code was handed to the page
  var lost = false;      // another tab has the game now
  var releaseLock = null;

  function warn(text) { console.warn('skarvel: warning: ' + text); }

  // ---- one game per browser --------------------------------------------------------------------------
  // The tab that holds the game keeps a Web Lock (where the browser has them; else a heartbeat in
  // localStorage). A tab that wants it asks through a storage event; the holder saves, waits for its
  // storage write, stops, shows the notice and only then lets go, so the new tab reads everything.

  function storage() { try { return window.localStorage; } catch (e) { return null; } }
  function post(key, value) { var s = storage(); if (s) try { s.setItem(key, value); } catch (e) { /* full */ } }

  function showNotice() {
    $('loading').hidden = true;
    $('notice').hidden = false;
  }

  // The game stops for good in this tab: the next start here is a page load.
  function lose(then) {
    if (lost) return;
    lost = true;
    var done = function () { showNotice(); if (then) then(); };
    if (started && window.Module && Module.skarvelStop) Module.skarvelStop(done);
    else done();
  }

  window.addEventListener('storage', function (e) {
    if (e.key === TAKEOVER && e.newValue && !lost && releaseLock) {
      lose(function () { var r = releaseLock; releaseLock = null; r(); });
    }
  });

  // Web Locks: held for as long as this tab plays; taken away only if the holder never answers.
  function claimWithLocks(wait, granted) {
    var opts = wait ? {} : { ifAvailable: true };
    navigator.locks.request(LOCK, opts, function (lock) {
      if (!lock) { showNotice(); return; }
      return new Promise(function (release) {
        releaseLock = release;
        granted();
      });
    }).catch(function (err) {
      // Stolen by a tab that waited in vain for this one: stop without another write.
      if (err && err.name === 'AbortError') { if (window.Module) Module.skarvelStopNow && Module.skarvelStopNow(); lose(); }
    });
  }

  // Without Web Locks: the holder writes its id and the time every second.
  var beat = null;
  function owner() {
    var s = storage(), v = null;
    try { v = s && JSON.parse(s.getItem(OWNER) || 'null'); } catch (e) { v = null; }
    return v && Date.now() - v.t < 4000 ? v.id : null;
  }
  function holdHeartbeat() {
    post(OWNER, JSON.stringify({ id: me, t: Date.now() }));
    beat = setInterval(function () {
      if (lost) { clearInterval(beat); return; }
      post(OWNER, JSON.stringify({ id: me, t: Date.now() }));
    }, 1000);
    releaseLock = function () { clearInterval(beat); post(OWNER, 'null'); };
    window.addEventListener('pagehide', function () { if (!lost && owner() === me) post(OWNER, 'null'); });
  }
  function claimWithHeartbeat(wait, granted) {
    var o = owner();
    if (!o || o === me) { holdHeartbeat(); granted(); return; }
    if (!wait) { showNotice(); return; }
    var until = Date.now() + 6000;
    var poll = setInterval(function () {
      if (owner() && Date.now() < until) return;
      clearInterval(poll);
      holdHeartbeat();
      granted();
    }, 200);
  }

  function claim(wait, granted) {
    if (navigator.locks && navigator.locks.request) claimWithLocks(wait, granted);
    else claimWithHeartbeat(wait, granted);
  }

  // Taking over: ask the holder to let go, then wait for the game. A holder that never answers (a frozen
  // tab) has its lock taken after a while.
  function takeOver() {
    $('notice').hidden = true;
    $('loading').hidden = false;
    setStatus('Taking over the game');
    post(TAKEOVER, me + ':' + Date.now());
    var got = false;
    claim(true, function () { got = true; load(); });
    if (navigator.locks && navigator.locks.request) {
      setTimeout(function () {
        if (got || lost) return;
        warn('The other tab did not let go of the game; taking it');
        navigator.locks.request(LOCK, { steal: true }, function () {
          return new Promise(function (release) { releaseLock = release; if (!got) { got = true; load(); } });
        });
      }, 8000);
    }
  }

  $('takeover').addEventListener('click', function () {
    if (started) {
      // This tab played before: a fresh start, as at a page load, reads what the other tab saved.
      try { sessionStorage.setItem(TAKE_ON_LOAD, '1'); } catch (e) { /* private mode */ }
      location.reload();
    } else {
      takeOver();
    }
  });

  // ---- the download -----------------------------------------------------------------------------------

  function setStatus(text) { $('status').textContent = text; }
  var parts = ['index.js', 'index.wasm', 'index.data'];
  var total = 0, got = {};
  parts.forEach(function (p) { total += build.files[p] || 0; got[p] = 0; });
  function progress() {
    var sum = 0;
    parts.forEach(function (p) { sum += got[p]; });
    var f = total > 0 ? Math.min(1, sum / total) : 0;
    $('fill').style.width = (f * 100).toFixed(1) + '%';
    $('loading').setAttribute('aria-valuenow', String(Math.round(f * 100)));
    setStatus('Loading ' + Math.round(f * 100) + '%');
  }

  // The bytes as they arrive, counted after the transfer encoding is undone: the sizes of build.files.
  function download(name) {
    return fetch(name).then(function (res) {
      if (!res.ok) throw new Error(name + ': ' + res.status);
      if (!res.body || !res.body.getReader) {
        return res.arrayBuffer().then(function (b) { got[name] = b.byteLength; progress(); return b; });
      }
      var reader = res.body.getReader(), chunks = [], n = 0;
      return (function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var out = new Uint8Array(n), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(r.value);
          n += r.value.length;
          got[name] = n;
          progress();
          return pump();
        });
      })();
    });
  }

  function load() {
    if (started || lost) return;
    started = true;
    progress();
    Promise.all(parts.map(download)).then(function (b) {
      if (lost) return;
      var M = window.Module = window.Module || {};
      M.wasmBinary = b[1];
      var data = b[2];
      M.getPreloadedPackage = function () { var d = data; data = null; return d; };
      M.skarvelVersion = build.version;
      var s = document.createElement('script');
      s.src = URL.createObjectURL(new Blob([b[0]], { type: 'text/javascript' }));
      document.body.appendChild(s);
      keepOffline();
    }).catch(function (err) {
      started = false;
      setStatus('The game could not be loaded. Check the connection and reload the page.');
      warn('Loading failed: ' + (err && err.message || err));
    });
  }

  // ---- offline ----------------------------------------------------------------------------------------
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (err) {
      warn('No offline play: ' + (err && err.message || err));
    });
  }

  // A new version waiting in the service worker takes over before anything of the game is fetched, and the
  // page loads again from it whole.
  function newVersionFirst(then) {
    var sw = navigator.serviceWorker;
    if (!sw || !window.isSecureContext || !sw.controller) return then();
    sw.getRegistration().then(function (reg) {
      if (!reg || !reg.waiting) return then();
      sw.addEventListener('controllerchange', function () { location.reload(); });
      reg.waiting.postMessage('skarvel-update');
    }, function () { then(); });
  }

  newVersionFirst(function () {
    var takeOnLoad = false;
    try { takeOnLoad = sessionStorage.getItem(TAKE_ON_LOAD) === '1'; sessionStorage.removeItem(TAKE_ON_LOAD); } catch (e) { /* none */ }
    if (takeOnLoad) takeOver();
    else claim(false, load);
  });
})();
