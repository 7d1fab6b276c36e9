// The page side of the tab, joined to chessboard.js: the canvas, the status
// line, the page's events into the game, the on-screen keys, the two looks
// and fullscreen. The game's side decides what every key is.
var chessPage = (function () {
  'use strict';
  var W = 640, H = 350;
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var statusLine = document.getElementById('status');
  var context = canvas.getContext('2d', { alpha: false });
  var image = null;
  var wake = null;
  var timer = 0;
  var waiting = false;
  var settledWaiters = [];
  var monitorLook = false;
  var view = document.getElementById('view');
  var viewContext = view.getContext('2d', { alpha: false });
  var viewImage = null;
  // The looks a player steps through: board first (on a screen taller than
  // wide), square pixels, the monitor's 4:3; the game's codes for them.
  var kBoardFirst = 2, kSquare = 0, kMonitor = 1;
  // The player's pick, or -1 for the first of the screen's looks.
  var chosenLook = -1;
  var lookNames = ['Square', '4:3', 'Board'];
  var lookButton = document.getElementById('look');
  // What the page's events ask of the game before it is running (the first
  // picture is shown meanwhile), in order; null once the game waits.
  var early = [];

  // Runs `call` (the part of an event that goes to the game) now, or once
  // the game has come up to its first wait.
  function later(call) {
    if (early === null) call(); else early.push(call);
  }

  function text(index, value) {
    stringToUTF8(value, _chess_text(index), 64);
  }

  // An event for the game: the game's wait ends, if it is waiting.
  function notify() {
    if (wake === null) return;
    var resume = wake;
    wake = null;
    waiting = false;
    clearTimeout(timer);
    resume();
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  function looks() {
    return stage.clientHeight > stage.clientWidth ? [kBoardFirst, kSquare, kMonitor] : [kSquare, kMonitor];
  }
  function currentLook() {
    var all = looks();
    return all.indexOf(chosenLook) < 0 ? all[0] : chosenLook;
  }
  function nextLook() {
    var all = looks();
    return all[(all.indexOf(currentLook()) + 1) % all.length];
  }

  // The shown canvas: the stage's size in device pixels, painted by the
  // game's scaler. canvas#screen keeps the game's own 640x350 picture; once
  // the game paints the shown canvas it lies, unseen, over the picture's
  // place (where presses on it land).
  var fitQueued = false;
  var laidOut = '';
  function fit() {
    fitQueued = false;
    var dpr = window.devicePixelRatio || 1;
    var cssW = stage.clientWidth, cssH = stage.clientHeight;
    if (cssW <= 0 || cssH <= 0) return;
    var w = Math.round(cssW * dpr), h = Math.round(cssH * dpr);
    var look = currentLook();
    var shape = [w, h, look, dpr].join();
    if (shape === laidOut) return;
    laidOut = shape;
    watchRatio(dpr);
    monitorLook = look === kMonitor;
    document.body.classList.toggle('monitor', monitorLook);
    // The button says what it turns to.
    lookButton.textContent = lookNames[nextLook()];
    later(function () {
      if (view.width !== w || view.height !== h) {
        view.width = w;
        view.height = h;
      }
      view.style.width = cssW + 'px';
      view.style.height = cssH + 'px';
      _chess_view_layout(w, h, look, dpr);
      var x = _chess_view_piece(0, 0) / dpr, y = _chess_view_piece(0, 1) / dpr;
      var pw = _chess_view_piece(0, 2) / dpr, ph = _chess_view_piece(0, 3) / dpr;
      canvas.style.left = x + 'px';
      canvas.style.top = y + 'px';
      canvas.style.width = pw + 'px';
      canvas.style.height = ph + 'px';
    });
  }
  // One new layout for any number of resizes in a frame.
  function queueFit() {
    if (fitQueued) return;
    fitQueued = true;
    requestAnimationFrame(fit);
  }
  // A new devicePixelRatio alone (a zoom, a move to another screen) need not
  // resize anything: a media query for the ratio of the moment says so.
  var ratioQuery = null;
  function watchRatio(dpr) {
    if (ratioQuery) ratioQuery.removeEventListener('change', queueFit);
    ratioQuery = window.matchMedia('(resolution: ' + dpr + 'dppx)');
    ratioQuery.addEventListener('change', queueFit);
  }

  function toggleLook() {
    chosenLook = nextLook();
    if (chosenLook === looks()[0]) chosenLook = -1;
    fit();
  }

  // Fullscreen is the whole game: the picture, the status line and the keys.
  function toggleFullscreen() {
    var root = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(function () {});
    }
  }

  // Keys the game has no use for keep the browser's meaning as well: F4 to
  // F10 (F5 reloads). They still go to the game, which journals them (at
  // the exit question any key but Esc is an answer). F1 to F3 are the
  // game's alone.
  function browserKey(event) {
    var number = /^F(\d+)$/.exec(event.key);
    return number !== null && Number(number[1]) >= 4 && Number(number[1]) <= 10;
  }

  window.addEventListener('keydown', function (event) {
    var browserToo = browserKey(event);
    later(function () {
      text(0, event.key);
      text(1, event.code);
      var action = _chess_key_down(modifiers(event), event.repeat ? 1 : 0);
      if (action !== 0 && !browserToo) event.preventDefault();
      if (action === 2) toggleFullscreen();
      if (action === 3) toggleLook();
      notify();
    });
  });
  window.addEventListener('keyup', function (event) {
    later(function () {
      text(1, event.code);
      _chess_key_up();
      notify();
    });
  });
  window.addEventListener('blur', function () {
    later(function () {
      _chess_blur();
      notify();
    });
  });
  window.addEventListener('resize', queueFit);
  document.addEventListener('fullscreenchange', queueFit);
  // The stage's size in device pixels changes with a resize and with the
  // devicePixelRatio alike.
  if (window.ResizeObserver) {
    try {
      new ResizeObserver(queueFit).observe(stage, { box: 'device-pixel-content-box' });
    } catch (error) {
      new ResizeObserver(queueFit).observe(stage);
    }
  }

  // On-screen keys: a press is a key going down, so holding one repeats it.
  document.querySelectorAll('[data-key]').forEach(function (button) {
    var name = button.getAttribute('data-key');
    function release() {
      later(function () {
        text(0, name);
        _chess_press(0);
        notify();
      });
    }
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      later(function () {
        text(0, name);
        _chess_press(1);
        notify();
      });
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  });
  document.getElementById('look').addEventListener('click', toggleLook);
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  // Presses on the canvas, in picture pixels. A mouse's right button is the
  // secondary press. A finger goes to the game's side, which tells a tap
  // from a finger held down, as on the desktop's touch screens.
  function picturePoint(event) {
    var rect = view.getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return [-1, -1];
    var x = Math.floor((event.clientX - rect.left) * view.width / rect.width);
    var y = Math.floor((event.clientY - rect.top) * view.height / rect.height);
    var at = _chess_view_at(x, y);
    if (at < 0) return [-1, -1];
    return [at % W, Math.floor(at / W)];
  }
  function finger(what, event) {
    if (event.pointerType === 'mouse') return;
    later(function () {
      var point = picturePoint(event);
      _chess_touch(what, event.pointerId, point[0], point[1]);
      notify();
    });
  }
  stage.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    if (event.pointerType !== 'mouse') return finger(0, event);
    if (event.button !== 0 && event.button !== 2) return;
    later(function () {
      var point = picturePoint(event);
      if (point[0] < 0) return;
      _chess_pointer(point[0], point[1], event.button === 2 ? 1 : 0);
      notify();
    });
  });
  stage.addEventListener('pointermove', function (event) { finger(1, event); });
  stage.addEventListener('pointerup', function (event) { finger(2, event); });
  stage.addEventListener('pointercancel', function (event) { finger(3, event); });
  stage.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  // Sized before the first paint, without holding up the game's start.
  requestAnimationFrame(fit);

  var warnedOfStorage = false;
  var lastRead = '';
  function storageWarning(error) {
    if (warnedOfStorage) return;
    warnedOfStorage = true;
    console.warn('chessboard: the browser keeps no journal of this game: ' + error);
  }
  function storageGet(name) {
    try {
      return window.localStorage.getItem(name);
    } catch (error) {
      storageWarning(error);
      return null;
    }
  }

  // The keys of the game being played (or else of the last one) as a key
  // file that the replay tool and the desktop window's --keys-file read.
  document.getElementById('download').addEventListener('click', function () {
    var text = storageGet('chessboard.journal') || storageGet('chessboard.last') || '';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'chessboard.keys';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  });

  // frames counts the game's own; firstFrameMs is when the first picture
  // was on the canvas (the page's or the game's), gameFrameMs when the
  // game's was.
  var page = {
    frames: 0,
    firstFrameMs: typeof chessFirstPictureMs === 'number' ? chessFirstPictureMs : -1,
    gameFrameMs: -1,
    present: function (rgba, first, count) {
      if (image === null || image.data.buffer !== HEAPU8.buffer) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, W * H * 4), W, H);
      }
      context.putImageData(image, 0, 0, 0, first, W, count);
      if (page.frames === 0) {
        page.gameFrameMs = performance.now();
        if (page.firstFrameMs < 0) page.firstFrameMs = page.gameFrameMs;
      }
      page.frames += 1;
    },
    // A part of the shown canvas, from the game's buffer of it.
    presentView: function (pixels, width, height, x, y, w, h) {
      if (viewImage === null || viewImage.data.buffer !== HEAPU8.buffer ||
          viewImage.data.byteOffset !== pixels || viewImage.width !== width ||
          viewImage.height !== height) {
        viewImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
          width, height);
      }
      if (view.width !== width || view.height !== height) return;
      viewContext.putImageData(viewImage, 0, 0, x, y, w, h);
      document.body.classList.add('shown');
    },
    setStatus: function (value) {
      statusLine.textContent = value;
      document.title = value;
      promotionKeys(value);
    },
    waitForEvent: function (timeoutMs) {
      return new Promise(function (resolve) {
        wake = resolve;
        waiting = true;
        if (timeoutMs >= 0) timer = setTimeout(notify, timeoutMs);
        var waiters = settledWaiters;
        settledWaiters = [];
        waiters.forEach(function (settle) { settle(); });
        // The events that came before the game, once this wait is set up.
        if (early !== null) {
          var calls = early;
          early = null;
          Promise.resolve().then(function () {
            calls.forEach(function (call) { call(); });
          });
        }
      });
    },
    // The key journal's storage. A browser that keeps no storage for the
    // page (switched off, or full) gets nothing kept, and says so once.
    // The copy follows the length at once: the text is read once.
    storageLength: function (name) {
      var value = storageGet(name);
      lastRead = value || '';
      return value === null ? -1 : lengthBytesUTF8(value);
    },
    storageCopy: function (out, size) {
      stringToUTF8(lastRead, out, size);
      lastRead = '';
    },
    storageSet: function (name, value) {
      try {
        window.localStorage.setItem(name, value);
        return true;
      } catch (error) {
        storageWarning(error);
        return false;
      }
    },
    storageRemove: function (name) {
      try {
        window.localStorage.removeItem(name);
      } catch (error) {
        storageWarning(error);
      }
    },
    // Resolves once the game has done all it can with the events so far and
    // waits for the next one (for tests and benchmarks).
    settled: function () {
      if (waiting) return Promise.resolve();
      return new Promise(function (resolve) { settledWaiters.push(resolve); });
    },
  };
  // While the game waits for a promotion's letter its four keys stand in
  // for the moving keys.
  function promotionKeys(value) {
    document.body.classList.toggle('promoting', /choose Q, H, E or F/.test(value));
  }

  // Installed and offline: a service worker keeps the site's files. When a
  // new build has taken over, the page says so.
  function serviceWorker() {
    if (!('serviceWorker' in navigator)) return;
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (hadController) document.getElementById('update').hidden = false;
      hadController = true;
    });
    document.getElementById('reload').addEventListener('click', function () { location.reload(); });
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('chessboard: the tab is not kept for offline use: ' + error);
    });
  }
  serviceWorker();

  window.chessPage = page;
  return page;
})();
