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

  // The picture as large as the stage allows, with its proportions: 640x350
  // square pixels, or the 4:3 of an EGA monitor.
  function fit() {
    var aspect = monitorLook ? 4 / 3 : W / H;
    var w = stage.clientWidth, h = stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    if (w / h > aspect) w = h * aspect; else h = w / aspect;
    canvas.style.width = Math.floor(w) + 'px';
    canvas.style.height = Math.floor(h) + 'px';
  }

  function toggleLook() {
    monitorLook = !monitorLook;
    document.body.classList.toggle('monitor', monitorLook);
    fit();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
  }

  window.addEventListener('keydown', function (event) {
    later(function () {
      text(0, event.key);
      text(1, event.code);
      var action = _chess_key_down(modifiers(event), event.repeat ? 1 : 0);
      if (action !== 0) event.preventDefault();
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
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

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
    var rect = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - rect.left) * W / rect.width);
    var y = Math.floor((event.clientY - rect.top) * H / rect.height);
    if (x < 0 || y < 0 || x >= W || y >= H) return [-1, -1];
    return [x, y];
  }
  function finger(what, event) {
    if (event.pointerType === 'mouse') return;
    var point = picturePoint(event);
    later(function () {
      _chess_touch(what, event.pointerId, point[0], point[1]);
      notify();
    });
  }
  canvas.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    if (event.pointerType !== 'mouse') return finger(0, event);
    var point = picturePoint(event);
    if (point[0] < 0 || (event.button !== 0 && event.button !== 2)) return;
    later(function () {
      _chess_pointer(point[0], point[1], event.button === 2 ? 1 : 0);
      notify();
    });
  });
  canvas.addEventListener('pointermove', function (event) { finger(1, event); });
  canvas.addEventListener('pointerup', function (event) { finger(2, event); });
  canvas.addEventListener('pointercancel', function (event) { finger(3, event); });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  // Sized before the first paint, without holding up the game's start.
  requestAnimationFrame(fit);
  // The board (role="application") has the focus, so that a screen reader
  // hands the keys to the game instead of reading the page with them.
  canvas.focus({ preventScroll: true });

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
      if (image === null) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, W * H * 4), W, H);
      }
      context.putImageData(image, 0, 0, 0, first, W, count);
      if (page.frames === 0) {
        page.gameFrameMs = performance.now();
        if (page.firstFrameMs < 0) page.firstFrameMs = page.gameFrameMs;
      }
      page.frames += 1;
    },
    setStatus: function (value) {
      statusLine.textContent = value;
      document.title = value;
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
  window.chessPage = page;
  return page;
})();
