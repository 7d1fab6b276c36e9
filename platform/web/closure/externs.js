/**
 * @fileoverview Names the optimiser must keep as they are: what the page's
 * inline scripts, the tab's tests and benchmarks and the game's own EM_JS
 * code reach by name, and browser names its own externs do not have yet.
 * @externs
 */

/**
 * The page's side (page.js): window.chessPage, and what its object holds.
 * (The names alone; page.js declares the object.)
 */
var chessPageNames = {
  chessPage: null,
  frames: 0,
  firstFrameMs: 0,
  gameFrameMs: 0,
  spoken: 0,
  present: function (rgba, first, count) {},
  presentView: function (pixels, width, height, x, y, w, h) {},
  setStatus: function (value, promoting) {},
  speak: function (value) {},
  hush: function () {},
  tellFollowers: function (lines) {},
  reviewing: function (shown) {},
  reviewKey: function (command) {},
  ready: function () {},
  storageLength: function (name) {},
  storageCopy: function (out, size) {},
  storageSet: function (name, value) {},
  storageJoin: function (names, to) {},
  storageRemove: function (name) {},
  stored: function (name) {},
  readOpened: function (offset, size) {},
  written: function () {},
  settled: function () {},
};

/** Set by the page's first picture (first_picture.html). */
var chessFirstPictureMs;
/** The keys pressed before chessboard.js came, and the listener that kept
 * them (index.html). */
var chessEarly;
var chessKeep = function (event) {};
/** The journal's lock, asked for by the page's head: whether this tab holds
 * it, and the request (null without Web Locks). */
var chessHeld;
var chessLock;
/** The database and its texts, read by the page's head (index.html). */
var chessRead;
/** The page's own Save keys, before and after the game runs (index.html). */
var chessSave = function (text) {};
var chessStored = function () {};

/** Browser names the optimiser's own list lacks. */

Navigator.prototype.locks;
var webLocksNames = {
  request: function (name, options, callback) {},
  steal: false,
  ifAvailable: false,
};

/** @param {...*} nodes */
Element.prototype.replaceChildren = function (nodes) {};
