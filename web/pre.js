// The page's half of the browser back end: the documents directory in IndexedDB, sound unlocked by the first
// touch, the canvas, and the stop when another tab takes the game (web/loader.js runs before this).
Module.canvas = document.getElementById('canvas');
Module.setStatus = function (text) {
  // The loader's screen stays until the game runs.
  if (!text && document.getElementById('loading')) document.getElementById('loading').hidden = true;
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
  var stopped = false;  // another tab has the game: this one never writes again
  var whenSynced = [];

  function warn(text) { Module.printErr('skarvel: warning: ' + text); }

  function writeBack() {
    queued = false;
    if (!loaded || stopped) return settledAll();
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      // The files stay in memory, so the next save tries again with everything.
      if (err) warn('Could not keep the documents in the browser\'s storage: ' + (err.message || err));
      if (again) { again = false; writeBack(); } else settledAll();
    });
  }
  function settledAll() {
    if (syncing || queued) return;
    var fns = whenSynced;
    whenSynced = [];
    fns.forEach(function (f) { f(); });
  }

  // Another tab takes the game: the frames and the sound stop, what was saved reaches the storage, and only
  // then does the other tab start.
  Module.skarvelStop = function (done) {
    try { if (Module.pauseMainLoop) Module.pauseMainLoop(); } catch (e) { /* not running yet */ }
    if (Module.skarvelHoldSound) Module.skarvelHoldSound(true);
    whenSynced.push(function () { stopped = true; done(); });
    if (queued || syncing) return;
    writeBack();
  };
  // The other tab took the game without waiting: not another write from here.
  Module.skarvelStopNow = function () {
    stopped = true;
    try { if (Module.pauseMainLoop) Module.pauseMainLoop(); } catch (e) { /* not running yet */ }
    if (Module.skarvelHoldSound) Module.skarvelHoldSound(true);
  };
  // After the handler that saved has returned: one write-back for everything a frame changed.
  function schedule() {
    if (!queued && !stopped) { queued = true; setTimeout(writeBack, 0); }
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
  // of SDL's listener on the canvas, and the back end asks for it when the finger comes up.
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
  }, { capture: true, passive: true });
  // A touch event the browser will not let go of (a touchcancel, a touch while the page scrolls or turns
  // full screen) cannot be cancelled, and SDL asking to would only draw a console error.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, function (e) {
      if (!e.cancelable) e.preventDefault = function () {};
    }, { capture: true, passive: true });
  });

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

  // A picture the game takes (the score picture): scaled and encoded by a worker, off the page's thread,
  // then written whole through a temporary name. Where there is no worker it is encoded here (the
  // encoding itself still runs off the thread); false where the browser cannot: the game writes it itself.
  var canEncode = typeof OffscreenCanvas !== 'undefined' && !!OffscreenCanvas.prototype.convertToBlob;
  var encoder = null, encoderBroken = false, waiting = {}, nextPicture = 1;
  function encode(bytes, w, h, outW, outH) {
    // The game's pixels are B, G, R, A in memory; the canvas takes R, G, B, A.
    var px = new Uint8ClampedArray(bytes);
    for (var i = 0; i < px.length; i += 4) { var b = px[i]; px[i] = px[i + 2]; px[i + 2] = b; }
    var canvas = new OffscreenCanvas(w, h);
    canvas.getContext('2d').putImageData(new ImageData(px, w, h), 0, 0);
    if (outW !== w || outH !== h) {
      var scaled = new OffscreenCanvas(outW, outH), ctx = scaled.getContext('2d');
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(canvas, 0, 0, outW, outH);
      canvas = scaled;
    }
    return canvas.convertToBlob({ type: 'image/png' }).then(function (blob) { return blob.arrayBuffer(); });
  }
  function written(path, buf) {
    if (stopped) return;
    FS.writeFile(path + '.tmp', new Uint8Array(buf));
    FS.rename(path + '.tmp', path);
  }
  function failed(path, err) {
    Module.printErr('skarvel: error: Could not write ' + path + ': ' + (err && err.message || err));
  }
  function makeEncoder() {
    if (typeof Worker === 'undefined' || typeof Blob === 'undefined' || !window.URL) return null;
    var code = 'var encode = ' + encode.toString() + ';\n' +
      'onmessage = function (e) { var m = e.data;\n' +
      '  try { encode(m.bytes, m.w, m.h, m.outW, m.outH).then(function (buf) { postMessage({ id: m.id, buf: buf }, [buf]); },\n' +
      '    function (err) { postMessage({ id: m.id, error: String(err && err.message || err) }); }); }\n' +
      '  catch (err) { postMessage({ id: m.id, error: String(err && err.message || err) }); } };';
    try {
      var url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
      var w = new Worker(url);
      URL.revokeObjectURL(url);
      w.onmessage = function (e) {
        var path = waiting[e.data.id];
        delete waiting[e.data.id];
        if (e.data.error) failed(path, e.data.error);
        else written(path, e.data.buf);
      };
      w.onerror = function (e) {
        // A worker that cannot start (a blocked script, say): what it held is lost, the rest is encoded here.
        e.preventDefault();
        encoderBroken = true;
        for (var id in waiting) failed(waiting[id], e.message || 'the encoder stopped');
        waiting = {};
      };
      return w;
    } catch (err) {
      return null;
    }
  }
  // The worker, made at the first ask; null once it could not be made or stopped.
  function theEncoder() {
    if (canEncode && !encoder && !encoderBroken) encoder = makeEncoder() || (encoderBroken = true, null);
    return encoderBroken ? null : encoder;
  }
  // Asked once as the game starts: the worker is made then, not at the first picture.
  Module.skarvelScalesPictures = function () {
    theEncoder();
    return canEncode;
  };
  Module.skarvelWritePng = function (bytes, w, h, outW, outH, path) {
    if (!canEncode) return 0;
    if (theEncoder()) {
      var id = nextPicture++;
      waiting[id] = path;
      encoder.postMessage({ id: id, bytes: bytes.buffer, w: w, h: h, outW: outW, outH: outH }, [bytes.buffer]);
      return 1;
    }
    try {
      encode(bytes.buffer, w, h, outW, outH).then(function (buf) { written(path, buf); }, function (err) { failed(path, err); });
    } catch (err) {
      return 0;
    }
    return 1;
  };
  Module.skarvelPicturesWaiting = function () { return Object.keys(waiting).length; };

  // The phone's whole screen: at the first touch, full screen where the browser allows it and landscape held
  // where it can be; an installed game is full screen already. Refusals are the browser's to make.
  var askedScreen = false;
  function wholeScreen() {
    if (askedScreen) return;
    askedScreen = true;
    var el = document.documentElement;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    var installed = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (installed || document.fullscreenElement || !el.requestFullscreen) return lock();
    el.requestFullscreen({ navigationUI: 'hide' }).then(lock, function () {});
  }
  document.addEventListener('touchend', wholeScreen, { capture: true, passive: true });

  // The screen stays on while a flight is under way (the back end says when); the browser lets go of the
  // lock by itself when the page is hidden.
  var wake = null, wantAwake = false, wakeRefused = false;
  Module.skarvelKeepAwake = function (on) {
    wantAwake = on;
    if (on && !wake && navigator.wakeLock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').then(function (w) {
        if (!wantAwake) { w.release(); return; }
        wake = w;
        w.addEventListener('release', function () { if (wake === w) wake = null; });
      }, function () { wakeRefused = true; /* a battery saver, say: the screen may dim */ });
    } else if (!on && wake) {
      var w = wake;
      wake = null;
      w.release();
    }
  };
  Module.skarvelAwake = function () {
    return { wanted: wantAwake, held: !!wake, refused: wakeRefused || !navigator.wakeLock };
  };

  // The canvas's pixels: at most twice the CSS pixels, and fewer when the frames cannot keep up with the
  // display for a while. SDL re-reads the ratio at every resize (web/library.js).
  var ratioCap = 2, frameTimes = [], lastFrame = 0, lastDrew = false;
  Module.skarvelPixelRatio = function () {
    return Math.max(1, Math.min((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1, ratioCap));
  };
  var capHeld = false;
  Module.skarvelPixelCap = function (cap, hold) {
    if (hold !== undefined) capHeld = hold;
    if (cap !== undefined && cap !== ratioCap) {
      ratioCap = cap;
      window.dispatchEvent(new Event('resize'));
    }
    return ratioCap;
  };
  // Called at every animation frame. Over two seconds of frames drawn one after the other: if a quarter
  // of them came late (half again the display's interval, the shortest seen), the next step down. Idle
  // screens draw nothing and count for nothing.
  Module.skarvelFrame = function (drew) {
    var now = performance.now();
    if (drew && lastDrew && now - lastFrame < 100) frameTimes.push(now - lastFrame);
    lastFrame = now;
    lastDrew = drew;
    if (frameTimes.length < 120) return;
    var best = Math.min.apply(null, frameTimes);
    var late = frameTimes.filter(function (t) { return t > best * 1.5; }).length;
    frameTimes = [];
    if (late > 30 && !capHeld && ratioCap > 1 && Module.skarvelPixelRatio() > 1) {
      var next = Math.max(1, Math.min(ratioCap, Module.skarvelPixelRatio()) - 0.5);
      Module.printErr('skarvel: warning: frames come late; drawing at ' + next + ' pixels per point');
      Module.skarvelPixelCap(next);
    }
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
