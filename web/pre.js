// The page's half of the browser back end: the documents directory in IndexedDB, sound unlocked by the first
// touch, the canvas and the loading line.
Module.canvas = document.getElementById('canvas');
Module.setStatus = function (text) {
  var el = document.getElementById('status');
  if (!el) return;
  el.textContent = text || '';
  el.className = text ? '' : 'done';
};
// The engine's diagnostics arrive on standard error as "<name>: <level>: <text>": only its errors are console
// errors. The game's own console lines (standard output) are console.log.
Module.printErr = function (text) {
  (/^[^:\s]+: error:/.test(text) ? console.error : console.warn)(text);
};
Module.preRun = [].concat(Module.preRun || []);

(function () {
  var DOCS = '/documents';
  var loaded = false;   // written back only once read: a failed read must never wipe the stored saves
  var syncing = false, again = false, queued = false;

  function warn(text) { Module.printErr('skarvel: warning: ' + text); }

  function writeBack() {
    queued = false;
    if (!loaded) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      // The files stay in memory, so the next save tries again with everything.
      if (err) warn('Could not keep the documents in the browser\'s storage: ' + (err.message || err));
      if (again) { again = false; schedule(); }
    });
  }
  // After the handler that saved has returned: one write-back for everything a frame changed.
  function schedule() {
    if (!queued) { queued = true; setTimeout(writeBack, 0); }
  }
  function inDocs(path) { return typeof path === 'string' && (path === DOCS || path.indexOf(DOCS + '/') === 0); }

  Module.skarvelDocumentsSynced = function () { return loaded && !syncing && !queued; };

  Module.preRun.push(function () {
    FS.mkdir(DOCS);
    var idb = null;
    try { idb = window.indexedDB; } catch (e) { /* a sandboxed frame may not even ask */ }
    if (!idb) {
      warn('This browser offers no IndexedDB; this visit keeps its saves in memory only');
      return;
    }
    FS.mount(IDBFS, {}, DOCS);
    // Every way a file there changes: a written file closed, a rename (the store's temp file), a removal.
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, mkdir = FS.mkdir, rmdir = FS.rmdir;
    FS.close = function (stream) {
      var changed = stream && inDocs(stream.path) && (stream.flags & 3) !== 0;
      var r = close.apply(this, arguments);
      if (changed) schedule();
      return r;
    };
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      if (inDocs(from) || inDocs(to)) schedule();
      return r;
    };
    [['unlink', unlink], ['mkdir', mkdir], ['rmdir', rmdir]].forEach(function (f) {
      FS[f[0]] = function (path) {
        var r = f[1].apply(this, arguments);
        if (inDocs(path)) schedule();
        return r;
      };
    });
    // main waits for the saved documents, so the settings bootstrap finds the player's file; a storage that
    // never answers does not keep the game from starting.
    var settled = false;
    function settle(err) {
      if (settled) return;
      settled = true;
      if (err) warn('Could not read the saved documents from the browser\'s storage (' + (err.message || err) +
                    '); this visit keeps its saves in memory only');
      else loaded = true;
      removeRunDependency('skarvel-documents');
    }
    addRunDependency('skarvel-documents');
    var timer = setTimeout(function () { settle('no answer in 10 s'); }, 10000);
    FS.syncfs(true, function (err) { clearTimeout(timer); settle(err); });
  });

  // SDL reports a cancelled touch as a finger lifted. The browser's own word is kept per finger here, ahead
  // of SDL's listener on the canvas, and the back end asks for it when the finger comes up. A touchcancel
  // cannot be cancelled, and SDL asking the browser to would only draw a console error.
  var cancelled = {};
  Module.skarvelTakeCancelledTouch = function (id) {
    if (!cancelled[id]) return false;
    if (--cancelled[id] === 0) delete cancelled[id];
    return true;
  };
  window.addEventListener('touchcancel', function (e) {
    if (e.target !== Module.canvas) return;  // SDL hears only the canvas's touches
    for (var i = 0; i < e.changedTouches.length; i++) {
      var id = e.changedTouches[i].identifier;
      cancelled[id] = (cancelled[id] || 0) + 1;
    }
    if (!e.cancelable) e.preventDefault = function () {};
  }, { capture: true, passive: true });

  // A hidden page or a phone held upright (the turn-your-device overlay): the game stands still and silent,
  // and a flight pauses. Said the moment it happens: a hidden page gets no frames to notice it in.
  var soundHeld = false, background = false;
  var portrait = window.matchMedia ? window.matchMedia('(orientation: portrait)') : null;
  function tellBackground() {
    var now = document.visibilityState === 'hidden' || !!(portrait && portrait.matches);
    if (now === background || !runtimeInitialized) return;
    background = now;
    Module._skarvel_background(now ? 1 : 0);
  }
  document.addEventListener('visibilitychange', tellBackground);
  if (portrait) {
    if (portrait.addEventListener) portrait.addEventListener('change', tellBackground);
    else portrait.addListener(tellBackground);
  }
  Module.onRuntimeInitialized = tellBackground;
  Module.skarvelHoldSound = function (on) {
    soundHeld = on;
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (on) ctx.suspend();
    else if (ctx.state === 'suspended') ctx.resume();
  };

  // Browsers start sound only from a user gesture; SDL listens for a few, these cover the rest (touchend,
  // pointerup) on every browser.
  function unlockAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended' && !soundHeld) ctx.resume();
  }
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });
  // The leaderboard server: this page's own origin when the leaderboard server serves the page (its every
  // answer says so in a header), else the address in leaderboard_server.txt beside the page; neither: the game
  // keeps its leaderboard itself. Looked up before main, a few seconds at most.
  Module.skarvelLeaderboardServer = '';
  Module.preRun.push(function () {
    if (typeof fetch !== 'function') return;
    addRunDependency('skarvel-leaderboard');
    var settled = false;
    function settle(address) {
      if (settled) return;
      settled = true;
      Module.skarvelLeaderboardServer = address || '';
      removeRunDependency('skarvel-leaderboard');
    }
    setTimeout(function () { settle(''); }, 3000);
    var here = new URL('.', location.href).href.replace(/\/+$/, '');
    fetch(location.href, { method: 'HEAD', cache: 'no-store' }).then(function (r) {
      if (r.headers.get('X-Skarvel-Leaderboard')) return here;
      return fetch('leaderboard_server.txt', { cache: 'no-store' }).then(function (f) {
        return f.ok ? f.text() : '';
      }).then(function (text) {
        var line = (text || '').split(/\r?\n/).filter(function (l) { return l.trim() && l.trim()[0] !== '#'; })[0];
        return line ? line.trim() : '';
      });
    }).then(settle, function () { settle(''); });
  });
})();
