// The page side of the tab, joined to chessboard.js: the canvas, the status
// line, the page's events into the game, the on-screen keys, the two looks
// and fullscreen. The game's side decides what every key is. Each event
// goes into the game's key queue at once; a step of the game (queued as a
// microtask, so that the events of one task go in together, as keys typed
// ahead) then plays what waits there and shows the picture. A step says
// when the next is due by itself: the held key's repeat, a finger held
// down, or the next slice of a long journal being resumed.
var chessPage = (function () {
  'use strict';
  var W = 640, H = 350;
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var statusLine = document.getElementById('status');
  var context = canvas.getContext('2d', { alpha: false });
  var image = null;
  var imageAt = 0;
  var timer = 0;
  var stepQueued = false;
  // A step said the next one is to follow at once.
  var busy = false;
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
  // What the page's events ask of the game before it has started (the first
  // picture is shown meanwhile), in order; null once it has.
  var early = [];

  // Runs `call` (the part of an event that goes to the game) now, or once
  // the game has started.
  function later(call) {
    if (early === null) call(); else early.push(call);
  }

  function text(index, value) {
    stringToUTF8(value, _chess_text(index), 64);
  }

  // Something went into the game's queue: a step follows.
  function notify() {
    if (stepQueued) return;
    stepQueued = true;
    queueMicrotask(step);
  }
  function step() {
    stepQueued = false;
    stepped(_chess_step());
  }
  // What a step said: -2 another at once (after the page's events), -1 none
  // due, else one due in that many milliseconds.
  function stepped(next) {
    clearTimeout(timer);
    busy = next === -2;
    if (next !== -1) timer = setTimeout(step, busy ? 0 : next);
    if (!busy && !stepQueued) {
      var waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach(function (settle) { settle(); });
    }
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

  // The page's own controls: reached with Shift+Tab (no key of the game)
  // from the board; on them the keys are theirs, and Esc goes back to the
  // board.
  // On a phone the page's own controls are shown over the keys by the Game
  // button, and go again with it (or Esc).
  var gameButton = document.getElementById('game');
  function showOwn(shown) {
    document.body.classList.toggle('own-open', shown);
    gameButton.setAttribute('aria-expanded', String(shown));
  }
  gameButton.addEventListener('click', function () {
    showOwn(!document.body.classList.contains('own-open'));
  });

  function onControl(event) {
    var target = event.target;
    if (target === canvas && event.key === 'Tab' && event.shiftKey) {
      // The board comes first in the page: Shift+Tab from it goes round to
      // the last of the controls (on a phone, shown over the keys first).
      showOwn(true);
      var controls = [...document.querySelectorAll('#own button, #own select, #own input')]
        .filter(function (e) { return !e.hidden && e.offsetParent !== null; });
      if (controls.length) {
        controls[controls.length - 1].focus();
        event.preventDefault();
      }
      return true;
    }
    if (!target || !target.closest || !target.closest('.own')) return false;
    if (event.type === 'keydown' && event.key === 'Escape') {
      showOwn(false);
      canvas.focus({ preventScroll: true });
      event.preventDefault();
    }
    return true;
  }

  // Keys the game has no use for keep the browser's meaning as well: F4 to
  // F10 (F5 reloads). They still go to the game, which journals them (at
  // the exit question any key but Esc is an answer). F1 to F3 are the
  // game's alone.
  function browserKey(event) {
    var number = /^F(\d+)$/.exec(event.key);
    return number !== null && Number(number[1]) >= 4 && Number(number[1]) <= 10;
  }

  function keyDown(event) {
    if (onControl(event)) return;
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
  }
  function keyUp(event) {
    later(function () {
      text(1, event.code);
      _chess_key_up();
      notify();
    });
  }
  // The keys pressed before this script came (the page's own script kept
  // them, chessEarly) are the first keys, in order.
  removeEventListener('keydown', chessKeep);
  removeEventListener('keyup', chessKeep);
  chessEarly.forEach(function (event) { (event.type === 'keyup' ? keyUp : keyDown)(event); });
  window.addEventListener('keydown', keyDown);
  window.addEventListener('keyup', keyUp);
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
  // Sized before the first paint, without holding up the game's start. The
  // board (role="application") has the focus, so that a screen reader hands
  // the keys to the game instead of reading the page with them: given in
  // the same frame, whose layout the focus needs (given now, it would lay
  // the page out before the game's code can run).
  requestAnimationFrame(function () {
    fit();
    canvas.focus({ preventScroll: true });
  });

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

  // Save keys: the game being played (from memory, whatever the storage
  // took), or the finished game chosen; before the game runs, or where it
  // stopped, what the storage holds (index.html).
  var kept = document.getElementById('kept');
  function keptNames() {
    return (storageGet('chessboard.games') || '').split('\n').filter(Boolean).reverse();
  }
  function listKept() {
    var chosen = kept.value;
    kept.length = 1;
    keptNames().forEach(function (name, i) {
      kept.add(new Option('Finished game ' + (i + 1), name));
    });
    kept.value = chosen;
    if (kept.selectedIndex < 0) kept.selectedIndex = 0;
  }
  kept.addEventListener('focus', listKept);
  kept.addEventListener('pointerdown', listKept);
  document.getElementById('download').onclick = function () {
    var text = null;
    if (kept.value) {
      text = storageGet(kept.value);
    } else if (early === null && !stopped) {
      var at = _chess_keys_text();
      if (at) text = UTF8ToString(at);
    }
    chessSave(text !== null ? text : chessStored());
  };

  // Open keys: a keys file chosen or dropped on the page is played as the
  // replay tool plays it, and goes on as this tab's game.
  function openFile(file) {
    if (!file) return;
    file.text().then(function (text) {
      later(function () {
        var size = lengthBytesUTF8(text);
        stringToUTF8(text, _chess_open_buffer(size), size + 1);
        _chess_open(size);
        notify();
      });
    });
  }
  var open = document.getElementById('open');
  open.addEventListener('change', function () {
    openFile(open.files[0]);
    open.value = '';
  });
  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    openFile(event.dataTransfer.files[0]);
  });

  // A button clicked with a pointer gives the focus back to the board.
  document.getElementById('own').addEventListener('click', function (event) {
    if (event.detail > 0 && event.target.tagName === 'BUTTON') canvas.focus({ preventScroll: true });
  });

  // New game: Esc, as on the game's own keys, so the game asks first.
  document.getElementById('new').addEventListener('click', function () {
    later(function () {
      text(0, 'Esc');
      _chess_press(1);
      _chess_press(0);
      notify();
    });
  });

  // One tab of the page writes the journal: the one holding its lock. Take
  // over reloads this tab to take the lock from the one holding it, which
  // then only shows the game.
  var takeOver = document.getElementById('takeover');
  var stopped = false;
  // Once the tab that has the game lets it go (it is closed), this one
  // comes back as the one that plays it.
  function showTakeOver() {
    takeOver.hidden = false;
    navigator.locks.request('chessboard.journal', function () { location.reload(); });
  }
  takeOver.addEventListener('click', function () {
    sessionStorage.setItem('chessboard.takeover', '1');
    location.reload();
  });
  // The page's head asked for the lock at once (chessHeld: whether this tab
  // has it); a lock taken over by another tab ends chessLock.
  // (A browser whose Web Locks fail outright has this tab play the game, as
  // one without them does.)
  var lockHeld = chessHeld.catch(function () { return 1; });
  lockHeld.then(function (held) {
    if (!held) showTakeOver();
  });
  if (chessLock) {
    chessLock.catch(function () {
      showTakeOver();
      later(function () {
        _chess_journal_lost();
        notify();
      });
    });
  }
  window.addEventListener('error', function () { stopped = true; });
  window.addEventListener('unhandledrejection', function () { stopped = true; });

  // frames counts the game's own; firstFrameMs is when the first picture
  // was on the canvas (the page's or the game's), gameFrameMs when the
  // game's was.
  var page = {
    frames: 0,
    firstFrameMs: typeof chessFirstPictureMs === 'number' ? chessFirstPictureMs : -1,
    gameFrameMs: -1,
    present: function (rgba, first, count) {
      // A grown memory is a new buffer: the picture's view follows it.
      if (image === null || image.data.buffer !== HEAPU8.buffer || imageAt !== rgba) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, W * H * 4), W, H);
        imageAt = rgba;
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
    // The status line, and whether the game waits for a promotion's letter:
    // then its four keys stand in for the moving keys.
    setStatus: function (value, promoting) {
      statusLine.textContent = value;
      document.title = value;
      document.body.classList.toggle('promoting', promoting !== 0);
    },
    // The game's words for a screen reader, in the live region #speech
    // (aria-live="assertive": read at once, cutting short what was being
    // read). Each text replaces the region's text node with a new one, so
    // that the same words twice are read twice. spoken counts them.
    spoken: 0,
    speak: function (value) {
      var region = document.getElementById('speech');
      if (region !== null) region.replaceChildren(document.createTextNode(value));
      page.spoken += 1;
    },
    // The game's code is up (its main has run): the game starts once the
    // journal's lock is known, and the events that came before go to it.
    ready: function () {
      lockHeld.then(function (held) {
        var calls = early;
        early = null;
        var next = _chess_start(held);
        calls.forEach(function (call) { call(); });
        stepped(next);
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
    // 0 when stored, else why not: 1 full, 2 blocked, 3 anything else.
    storageSet: function (name, value) {
      try {
        window.localStorage.setItem(name, value);
        return 0;
      } catch (error) {
        storageWarning(error);
        if (error && (error.name === 'QuotaExceededError' || error.code === 22)) return 1;
        return error && error.name === 'SecurityError' ? 2 : 3;
      }
    },
    storageJoin: function (names, to) {
      var joined = '';
      for (var i = 0; i < names.length; i += 1) joined += storageGet(names[i]) || '';
      return page.storageSet(to, joined);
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
      if (early === null && !busy && !stepQueued) return Promise.resolve();
      return new Promise(function (resolve) { settledWaiters.push(resolve); });
    },
  };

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
