// The tab's service worker: keeps the site's files for a visit with no
// server. It fetches them all when it installs; a new build (another
// version here) installs its own copy, takes over and drops the old one.
// Its fetches ask the server whether the browser's copy is still the
// build's (never a stale one, and no second download of an unchanged
// file). The page is kept once, as the folder: every visit to a page of the
// site is that one. Anything else comes from the network. (Short names:
// every byte of it is downloaded as it stands.)
const kCache = 'chessboard-@VERSION@';
// install: the cache c of the files f.
addEventListener('install', (e) => e.waitUntil(caches.open(kCache)
  .then((c) => c.addAll(['./', 'chessboard.js', 'chessboard.wasm', 'manifest.webmanifest', 'icon-192.png',
    'icon-512.png', 'icon-maskable-512.png'].map((f) => new Request(f, { cache: 'no-cache' }))))
  .then(() => skipWaiting())));
// activate: every older build's cache n goes.
addEventListener('activate', (e) => e.waitUntil(caches.keys()
  .then((n) => Promise.all(n.filter((n) => n.startsWith('chessboard-') && n !== kCache)
    .map((n) => caches.delete(n))))
  .then(() => clients.claim())));
// fetch: the request r, from the cache when it holds it; the record's files
// (PGN, FEN), no part of a first visit, are kept when first fetched (s).
addEventListener('fetch', (e) => {
  const r = e.request;
  if (r.method === 'GET') {
    e.respondWith(caches.match(r.mode === 'navigate' ? './' : r, { cacheName: kCache, ignoreSearch: true })
      .then((k) => k || fetch(r).then((s) => {
        if (s.ok && /\/chessboard-record\.(js|wasm)$/.test(new URL(r.url).pathname)) {
          const c = s.clone();
          e.waitUntil(caches.open(kCache).then((x) => x.put(r, c)));
        }
        return s;
      })));
  }
});
