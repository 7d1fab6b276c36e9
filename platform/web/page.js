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
  // wide), board beside (on a phone on its side), square pixels, the
  // monitor's 4:3; the game's codes for them.
  var kBoardFirst = 2, kSquare = 0, kMonitor = 1, kBeside = 3;
  var onItsSide = window.matchMedia('(orientation: landscape) and (max-height: 560px)');
  // The player's pick, or -1 for the first of the screen's looks.
  var chosenLook = -1;
  var lookNames = ['Square', '4:3', 'Board', 'Board'];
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
    queueMicrotask(queuedStep);
  }
  function queuedStep() {
    if (stepQueued) step();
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
    if (onItsSide.matches) return [kBeside, kSquare, kMonitor];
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
    var look = currentLook();
    // Board beside: the stage is the whole page, the keys over its part
    // under the panel.
    document.body.classList.toggle('beside', look === kBeside);
    var cssW = stage.clientWidth, cssH = stage.clientHeight;
    if (cssW <= 0 || cssH <= 0) return;
    var w = Math.round(cssW * dpr), h = Math.round(cssH * dpr);
    var shape = [w, h, look, dpr].join();
    if (shape === laidOut) return;
    laidOut = shape;
    watchRatio(dpr);
    monitorLook = look === kMonitor;
    document.body.classList.toggle('monitor', monitorLook);
    // The button says what it turns to.
    lookButton.textContent = lookNames[nextLook()];
    var layout = function () {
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
      if (_chess_view_piece(0, 4) === kBeside) {
        document.body.style.setProperty('--board-w', Math.ceil(pw) + 'px');
        document.body.style.setProperty('--panel-h',
          Math.ceil((_chess_view_piece(1, 1) + _chess_view_piece(1, 3)) / dpr) + 'px');
      }
    };
    if (early === null) layout(); else layoutDue = layout;
  }
  // Before the game has started, the last layout asked for waits for it:
  // the keys pressed meanwhile are answered first (on canvas#screen, shown
  // until then), and the shown canvas is laid out and painted after.
  var layoutDue = null;
  function layOut() {
    var layout = layoutDue;
    layoutDue = null;
    if (layout) layout();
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

  // An on-screen key with the focus: Enter and Space press it (down, then
  // up as the key comes up); Tab moves on from it; other keys are the
  // game's, as on the board. Any other button with the focus is the
  // browser's to press.
  var keyDownOn = null;
  function onScreenKey(event) {
    var target = event.target;
    if (!target || target.tagName !== 'BUTTON' || (event.key !== 'Enter' && event.key !== ' ')) return false;
    var name = target.getAttribute('data-key');
    if (!name) return true;
    event.preventDefault();
    if (event.type === 'keydown' && !event.repeat) {
      keyDownOn = name;
      later(function () {
        text(0, name);
        _chess_press(1);
        notify();
      });
    } else if (event.type === 'keyup' && keyDownOn === name) {
      keyDownOn = null;
      later(function () {
        text(0, name);
        _chess_press(0);
        notify();
      });
    }
    return true;
  }

  function onControl(event) {
    var target = event.target;
    if (event.key === 'Tab' && !event.shiftKey && !event.ctrlKey && !event.altKey) {
      // Tab is no key of the game: it goes on to the page's controls.
      if (event.type === 'keydown') page.hush();
      return true;
    }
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
    if (onScreenKey(event) || onControl(event)) return;
    var browserToo = browserKey(event);
    later(function () {
      text(0, event.key);
      text(1, event.code);
      var action = _chess_key_down(modifiers(event), event.repeat ? 1 : 0);
      // A key that gives the game nothing (a lone Ctrl or Shift) still
      // stops the words being read.
      if (action === 0 && !event.repeat) page.hush();
      if (action !== 0 && !browserToo) event.preventDefault();
      if (action === 2) toggleFullscreen();
      if (action === 3) toggleLook();
      notify();
    });
  }
  function keyUp(event) {
    if (onScreenKey(event)) return;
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
    layOut();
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

  // The key journal's storage: IndexedDB (the database chessboard, its
  // texts by name). The game reads and writes a copy of it here at once
  // (texts), and each step's writes go to the database in order: all that
  // waits in one transaction, which the database takes whole or not at all,
  // so that what it holds is always what the game had at the end of some
  // step. A transaction refused (the storage full, say) leaves its writes
  // waiting: the game is told at once, and the next write tries them all
  // again. The kept games' texts are read from the database when they are
  // wanted (kLater in the copy).
  var kLater = {};
  var texts = new Map();
  var waiting = new Map();
  var inFlight = null;
  var db = null;
  // 0 while every write is stored, else why not: 1 full, 2 blocked, 3 other.
  var trouble = 0;
  var writtenWaiters = [];
  var warnedOfStorage = false;
  var lastRead = '';
  var kStore = 'texts';
  function storageWarning(error) {
    if (warnedOfStorage) return;
    warnedOfStorage = true;
    console.warn('chessboard: the browser keeps no journal of this game: ' + error);
  }
  function troubleOf(error) {
    var name = error && error.name;
    if (name === 'QuotaExceededError') return 1;
    return name === 'SecurityError' || name === 'InvalidStateError' ? 2 : 3;
  }
  function isKeptGame(name) {
    return /^chessboard\.games\.\d+$/.test(name);
  }
  function done(request) {
    return new Promise(function (resolve, reject) {
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }
  // An earlier build kept everything in localStorage: taken over on the
  // first visit that plays the game, and removed there once the database
  // holds it. What the database holds already stays: a journal of the old
  // storage goes in as the old builds' last game (kept with the finished
  // ones), its kept games as older than the database's.
  function takeOverLocalStorage() {
    var old = [];
    try {
      for (var i = 0; i < window.localStorage.length; i += 1) {
        var name = window.localStorage.key(i);
        if (/^chessboard\.(journal|games|bad|last)/.test(name)) old.push(name);
      }
    } catch (error) {
      return;
    }
    if (old.length === 0) return;
    var get = function (name) { return window.localStorage.getItem(name); };
    var put = function (name, value) { if (value !== null) page.storageSet(name, value); };
    var journal = null;
    for (var piece = 0; get(journalPiece(piece)) !== null; piece += 1) {
      journal = (journal || '') + get(journalPiece(piece));
    }
    if (journal !== null) {
      var mine = storedJournal();
      if (!mine.replace(/#.*/g, '').trim()) {
        // This storage's journal holds no key yet: the old one goes on.
        for (piece = 0; texts.has(journalPiece(piece)); piece += 1) page.storageRemove(journalPiece(piece));
        for (piece = 0; get(journalPiece(piece)) !== null; piece += 1) {
          put(journalPiece(piece), get(journalPiece(piece)));
        }
      } else if (!texts.has('chessboard.last')) {
        put('chessboard.last', journal);
      } else {
        put(freeName('chessboard.bad'), journal);
      }
    }
    if (get('chessboard.last') !== null) {
      put(texts.has('chessboard.last') ? freeName('chessboard.bad') : 'chessboard.last',
        get('chessboard.last'));
    }
    var list = (texts.get('chessboard.games') || '').split('\n').filter(Boolean);
    var last = 0;
    list.forEach(function (name) { last = Math.max(last, Number(name.split('.')[2]) || 0); });
    var oldList = (get('chessboard.games') || '').split('\n').filter(Boolean).filter(function (name) {
      return get(name) !== null;
    });
    var moved = oldList.map(function (name) {
      var to = list.length ? 'chessboard.games.' + (last += 1) : name;
      put(to, get(name));
      return to;
    });
    if (moved.length) put('chessboard.games', moved.concat(list).map(function (n) { return n + '\n'; }).join(''));
    old.filter(function (name) { return /^chessboard\.bad/.test(name); }).forEach(function (name) {
      put(texts.has(name) ? freeName('chessboard.bad') : name, get(name));
    });
    written().then(function () {
      if (trouble !== 0) return;
      old.forEach(function (name) { window.localStorage.removeItem(name); });
    });
  }
  function journalPiece(index) {
    return 'chessboard.journal' + (index ? '.' + index : '');
  }
  function freeName(start) {
    var name = start;
    for (var n = 2; texts.has(name); n += 1) name = start + '.' + n;
    return name;
  }
  // The database read (and the old storage taken over, by the tab that
  // plays): the game may start. Without it, nothing is kept. The page's
  // head opened the database and read every text but the kept games'
  // (chessRead: the database to come, the texts, a kept game's null), so
  // that they are there by the time the game's code is. A database the
  // head had to make holds nothing: the game starts at once, and its writes
  // wait for the database to be open (opening).
  var opening = false;
  function opened(database) {
    db = database;
    db.onversionchange = function () { db.close(); };
  }
  var storageReady = chessHeld.catch(function () { return 1; }).then(function (held) {
    if (!window.indexedDB) throw new Error('no IndexedDB');
    return chessRead.then(function (read) {
      read[1].forEach(function (value, name) { texts.set(name, value === null ? kLater : value); });
      if (!read[2]) return read[0].then(opened);
      opening = true;
      read[0].then(function (database) {
        opening = false;
        opened(database);
        writeWaiting();
      }, function (error) {
        opening = false;
        storageFailed(error);
        later(function () {
          _chess_storage_trouble(trouble, 0);
          notify();
        });
        settleWritten();
      });
    }).then(function () {
      // What a reload cut short before the database had it: in the copy,
      // and written again by the tab that plays.
      var ahead = null;
      try {
        ahead = JSON.parse(window.localStorage.getItem(kAhead) || 'null');
      } catch (error) {
      }
      if (ahead) {
        Object.keys(ahead).forEach(function (name) {
          if (ahead[name] === null) texts.delete(name); else texts.set(name, ahead[name]);
          if (held) queueWrite(name, ahead[name]);
        });
      }
      if (held) takeOverLocalStorage();
      // Kept however full the disk: asked once the game is being stored.
      if (held && navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function () {});
      }
    });
  }).catch(storageFailed);
  function storageFailed(error) {
    db = null;
    trouble = troubleOf(error);
    if (trouble === 3) trouble = 2;
    storageWarning(error);
  }

  function queueWrite(name, value) {
    waiting.set(name, value);
    if (!inFlight) queueMicrotask(writeWaiting);
  }
  // The writes not yet in the database, in localStorage too (written at
  // once), while they are few: a reload a moment after a key, before the
  // database's transaction is done, finds them there (storageReady).
  var kAhead = 'chessboard.ahead';
  function writeAhead() {
    var all = {};
    var size = 0;
    [inFlight, waiting].forEach(function (writes) {
      if (writes) writes.forEach(function (value, name) {
        all[name] = value;
        size += value === null ? 0 : value.length;
      });
    });
    try {
      if (size > 65536 || Object.keys(all).length === 0) window.localStorage.removeItem(kAhead);
      else window.localStorage.setItem(kAhead, JSON.stringify(all));
    } catch (error) {
      try { window.localStorage.removeItem(kAhead); } catch (e) {}
    }
  }
  function writeWaiting() {
    // Until the database is open, the writes wait in localStorage too.
    if (db === null && opening) return writeAhead();
    if (inFlight || waiting.size === 0 || db === null) return settleWritten();
    var writes = waiting;
    waiting = new Map();
    inFlight = writes;
    writeAhead();
    var transaction;
    var failed = function (error) {
      inFlight = null;
      // The writes wait again, under what came after them.
      writes.forEach(function (value, name) { if (!waiting.has(name)) waiting.set(name, value); });
      var kept = false;
      writes.forEach(function (value, name) { if (value !== null && isKeptGame(name)) kept = true; });
      storageWarning(error);
      trouble = troubleOf(error);
      later(function () {
        _chess_storage_trouble(trouble, kept ? 1 : 0);
        notify();
      });
      settleWritten();
    };
    try {
      transaction = db.transaction(kStore, 'readwrite');
      var store = transaction.objectStore(kStore);
      writes.forEach(function (value, name) {
        if (value === null) store.delete(name); else store.put(value, name);
      });
    } catch (error) {
      if (transaction) try { transaction.abort(); } catch (e) {}
      return failed(error);
    }
    transaction.oncomplete = function () {
      inFlight = null;
      if (waiting.size === 0) writeAhead();
      // A kept game once stored is read from the database when wanted.
      writes.forEach(function (value, name) {
        if (value !== null && isKeptGame(name) && texts.get(name) === value) texts.set(name, kLater);
      });
      if (trouble !== 0) {
        trouble = 0;
        later(function () {
          _chess_storage_trouble(0, 0);
          notify();
        });
      }
      if (waiting.size) writeWaiting(); else settleWritten();
    };
    transaction.onabort = function () {
      if (inFlight === writes) failed(transaction.error || new DOMException('aborted', 'AbortError'));
    };
  }
  function settleWritten() {
    if (inFlight || (waiting.size && trouble === 0 && (db !== null || opening))) return;
    var waiters = writtenWaiters;
    writtenWaiters = [];
    waiters.forEach(function (settle) { settle(); });
  }
  // Resolves once the database holds every write so far (or has refused it).
  function written() {
    return new Promise(function (resolve) {
      writtenWaiters.push(resolve);
      settleWritten();
    });
  }
  // A text as the game has it; a kept game's from the database.
  function storedText(name) {
    var value = texts.get(name);
    if (value === undefined) return Promise.resolve(null);
    if (value !== kLater) return Promise.resolve(value);
    return done(db.transaction(kStore).objectStore(kStore).get(name)).then(function (text) {
      return typeof text === 'string' ? text : null;
    });
  }
  // The journal as the database holds it, for Save keys where the game has
  // stopped: the same as index.html's, once the game's code is there.
  function storedJournal() {
    var text = '';
    for (var i = 0; texts.get(journalPiece(i)) !== undefined; i += 1) text += texts.get(journalPiece(i));
    return text;
  }

  // Save keys: the game being played (from memory, whatever the storage
  // took), or the finished game chosen; before the game runs, or where it
  // stopped, what the storage holds (index.html).
  var kept = document.getElementById('kept');
  function keptNames() {
    var list = texts.get('chessboard.games');
    return (typeof list === 'string' ? list : '').split('\n').filter(Boolean).reverse();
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
    if (kept.value) {
      storedText(kept.value).then(function (text) { chessSave(text || ''); });
      return;
    }
    var text = null;
    if (early === null && !stopped) {
      var at = _chess_keys_text();
      if (at) text = UTF8ToString(at);
    }
    if (text !== null) chessSave(text);
    else if (early === null) chessSave(storedJournal());
    else chessStored().then(chessSave);
  };

  // The keys of the game being played, or of the kept game chosen: then.
  function chosenText(then) {
    if (kept.value) return storedText(kept.value).then(function (text) { then(text || ''); });
    var at = early === null && !stopped ? _chess_keys_text() : 0;
    if (at) then(UTF8ToString(at));
    else if (early === null) then(storedJournal());
    else chessStored().then(then);
  }
  function toGame(text) {
    var size = lengthBytesUTF8(text);
    stringToUTF8(text, _chess_page_buffer(size), size + 1);
    return size;
  }
  function saveFile(text, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); });
  }
  // Save PGN and Copy FEN: the record of the game being played, or of the
  // kept game chosen, made from its keys by a program of its own
  // (chessboard-record.js), fetched the first time it is wanted.
  var recorder = null;
  function recordProgram() {
    if (!recorder) {
      recorder = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'chessboard-record.js';
        script.onload = function () { window['chessRecord']().then(resolve, reject); };
        script.onerror = function () { reject(new Error('chessboard-record.js did not load')); };
        document.head.append(script);
      });
      recorder.catch(function () { recorder = null; });
    }
    return recorder;
  }
  function toProgram(program, text) {
    var size = program['lengthBytesUTF8'](text);
    program['stringToUTF8'](text, program['_chess_record_buffer'](size), size + 1);
    return size;
  }
  function record(fen, then) {
    chosenText(function (text) {
      recordProgram().then(function (program) {
        var at = program['_chess_record'](toProgram(program, text), fen);
        if (at) then(program['UTF8ToString'](at));
      }, function (error) {
        statusLine.textContent = 'Chess Program \u2014 the record of the game did not load: ' + error.message;
      });
    });
  }
  document.getElementById('pgn').addEventListener('click', function () {
    record(0, function (pgn) { saveFile(pgn, 'chessboard.pgn'); });
  });
  document.getElementById('fen').addEventListener('click', function () {
    var clipboard = navigator.clipboard;
    record(1, function (fen) {
      fen = fen.trim();
      var said = function (words) {
        page.speak(words);
        statusLine.textContent = 'Chess Program \u2014 ' + words;
      };
      (clipboard ? clipboard.writeText(fen) : Promise.reject(new Error('no clipboard')))
        .then(function () { said('FEN copied: ' + fen); },
          function () { said('FEN (not copied): ' + fen); });
    });
  });
  // A kept game chosen in the list is stepped through, read-only, until Esc
  // (or the game in progress is chosen again), by the program of the
  // record: the game's keys go to it (reviewKey), and its picture and title
  // come back to the game, which shows them in place of its own.
  var reviewed = null;
  var reviewShowQueued = false;
  function leaveReview() {
    reviewed = null;
    _chess_review_leave();
    notify();
  }
  function showReview() {
    reviewShowQueued = false;
    if (!reviewed) return;
    var program = reviewed;
    var at = program['_chess_review_picture']();
    HEAPU8.set(program['HEAPU8'].subarray(at, at + W * H), _chess_review_frame());
    _chess_review_show(toGame(program['UTF8ToString'](program['_chess_review_title']())));
  }
  function reviewWords() {
    page.speak(reviewed['UTF8ToString'](reviewed['_chess_review_words']()));
  }
  kept.addEventListener('change', function () {
    var name = kept.value;
    var program = name ? recordProgram() : Promise.reject(null);
    Promise.all([storedText(name), program]).then(function (both) {
      later(function () {
        if (both[0] === null || kept.value !== name ||
            both[1]['_chess_review_open'](toProgram(both[1], both[0])) < 0) return leaveReview();
        reviewed = both[1];
        showReview();
        reviewWords();
      });
    }, function () { later(leaveReview); });
    showOwn(false);
    canvas.focus({ preventScroll: true });
  });
  document.getElementById('openkeys').addEventListener('click', function () {
    document.getElementById('open').click();
  });

  // Open keys: a keys file chosen or dropped on the page is played as the
  // replay tool plays it, and goes on as this tab's game.
  // The file is read a slice at a time, as the game asks for it
  // (readOpened): only a slice or two of it is ever in memory, and the page
  // answers all the while. Esc stops it.
  var openedFile = null;
  function openFile(file) {
    if (!file) return;
    later(function () {
      openedFile = file;
      _chess_open_file(file.size);
      notify();
    });
  }
  function readOpened(offset, size) {
    var file = openedFile;
    if (file === null) return;
    file.slice(offset, offset + size).arrayBuffer().then(function (buffer) {
      if (openedFile !== file) return;
      var bytes = new Uint8Array(buffer);
      // (The buffer may grow the memory: HEAPU8 is read after it.)
      var at = _chess_open_slice_buffer(bytes.length);
      HEAPU8.set(bytes, at);
      _chess_open_slice(bytes.length);
      notify();
    }, function (error) {
      if (openedFile !== file) return;
      console.warn('chessboard: the file could not be read: ' + error);
      _chess_open_slice_buffer(0);
      _chess_open_slice(0);
      notify();
    });
  }
  window.addEventListener('keydown', function (event) {
    if (event.key !== 'Escape' || early !== null || !_chess_opening()) return;
    _chess_open_cancel();
    event.preventDefault();
    event.stopImmediatePropagation();
    notify();
  }, true);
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

  // A button clicked with a pointer gives the focus back to the board (the
  // keys typed next are the game's, not the button's).
  ['own', 'keys'].forEach(function (id) {
    document.getElementById(id).addEventListener('click', function (event) {
      if (event.detail > 0 && event.target.closest('button')) canvas.focus({ preventScroll: true });
    });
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
  // then only shows the game (the reloaded page's history entry says so:
  // its head reads it without touching the storage).
  var takeOver = document.getElementById('takeover');
  var stopped = false;
  // Once the tab that has the game lets it go (it is closed), this one
  // comes back as the one that plays it.
  function showTakeOver() {
    takeOver.hidden = false;
    // The game's keys do nothing here: Take over stands in for them.
    document.body.classList.add('following');
    navigator.locks.request('chessboard.journal', function () { location.reload(); });
  }
  takeOver.addEventListener('click', function () {
    history.replaceState({ 'chessboard.takeover': 1 }, '');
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
    // A kept game is stepped through (1) or no longer (0).
    reviewing: function (shown) {
      if (!shown) kept.value = '';
    },
    // A key of the review (from the game's step, so what it leads to waits
    // for the step's end): 0 anything, 1 back, 2 on, 3 start, 4 end, 5 Esc.
    reviewKey: function (command) {
      if (!reviewed) return;
      if (!reviewed['_chess_review_key'](command)) {
        reviewed = null;
        return queueMicrotask(leaveReview);
      }
      reviewWords();
      if (!reviewShowQueued) queueMicrotask(showReview);
      reviewShowQueued = true;
    },
    // Lines for the tabs that show this tab's game read-only.
    tellFollowers: function (lines) {
      if (followers) followers.postMessage(lines);
    },
    // Stops the words being read: the live region is emptied.
    hush: function () {
      var region = document.getElementById('speech');
      if (region !== null && region.firstChild) region.replaceChildren();
    },
    // The game's code is up (its runtime has started): the game starts once
    // the journal's lock and the storage are known, and the events that
    // came before go to it.
    ready: function () {
      Promise.all([lockHeld, storageReady]).then(function (both) {
        var held = both[0];
        var calls = early;
        early = null;
        follow(!held);
        var next = _chess_start(held);
        calls.forEach(function (call) { call(); });
        stepped(next);
        // What they asked of the game, played and shown at once; then the
        // shown canvas laid out.
        if (stepQueued) step();
        layOut();
      });
    },
    // The key journal's storage: the copy above, written to the database
    // after the step. The copy follows the length at once: the text is
    // read once.
    storageLength: function (name) {
      var value = texts.get(name);
      lastRead = typeof value === 'string' ? value : '';
      return typeof value === 'string' ? lengthBytesUTF8(value) : -1;
    },
    storageCopy: function (out, size) {
      stringToUTF8(lastRead, out, size);
      lastRead = '';
    },
    // 0 when stored, else why not: 1 full, 2 blocked, 3 anything else
    // (what the database's last transaction said: the text waits, and goes
    // in with the next that the database takes).
    storageSet: function (name, value) {
      if (db === null && !opening) return trouble || 2;
      texts.set(name, value);
      queueWrite(name, value);
      return trouble;
    },
    storageJoin: function (names, to) {
      var joined = '';
      for (var i = 0; i < names.length; i += 1) {
        var value = texts.get(names[i]);
        if (typeof value === 'string') joined += value;
      }
      return page.storageSet(to, joined);
    },
    storageRemove: function (name) {
      if ((db === null && !opening) || !texts.has(name)) return;
      texts.delete(name);
      queueWrite(name, null);
    },
    // The opened file's bytes from `offset`, for the game.
    readOpened: function (offset, size) { readOpened(offset, size); },
    // What a reload finds under `name`, once every write so far is done
    // (for tests and benchmarks).
    stored: function (name) {
      return written().then(function () {
        if (db === null) return null;
        return done(db.transaction(kStore).objectStore(kStore).get(name));
      }).then(function (value) { return value === undefined ? null : value; });
    },
    written: function () { return written(); },
    // Resolves once the game has done all it can with the events so far and
    // waits for the next one (for tests and benchmarks).
    settled: function () {
      if (early === null && !busy && !stepQueued) return Promise.resolve();
      return new Promise(function (resolve) { settledWaiters.push(resolve); });
    },
  };

  // The tabs of the page that show the game read-only follow the one that
  // plays it, which tells them each key its game takes (tellFollowers). A
  // tab listens from the moment its game starts, and is told the game whole
  // then, as a file's game is.
  var followers = null;
  function follow(reading) {
    if (!window.BroadcastChannel) return;
    followers = new BroadcastChannel('chessboard.game');
    followers.onmessage = function (event) {
      if (typeof event.data !== 'string') return;
      stepped(_chess_follow(toGame(event.data)));
    };
    // What was told between the storage's read and now is not in what was
    // read: a tab that only shows the game asks for it whole.
    if (reading) followers.postMessage('?');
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
  // There is no main to run (and no exit thrown after it): the game starts
  // when the runtime has.
  Module['onRuntimeInitialized'] = page.ready;
  return page;
})();
