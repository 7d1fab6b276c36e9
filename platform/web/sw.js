// The tab's service worker: keeps the site's files for a visit with no
// server. It fetches them all when it installs; a new build (another
// version here) installs its own copy, takes over and drops the old one.
// Its fetches ask the server whether the browser's copy is still the
// build's (never a stale one, and no second download of an unchanged
// file). The page is kept once, as the folder: every visit to a page of the
// site is that one. Anything else comes from the network.
const kCache = 'chessboard-@VERSION@';
const kFiles = ['./', 'chessboard.js', 'chessboard.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
addEventListener('install', (event) => event.waitUntil(caches.open(kCache)
  .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
  .then(() => skipWaiting())));
addEventListener('activate', (event) => event.waitUntil(caches.keys()
  .then((names) => Promise.all(names.filter((name) => name.startsWith('chessboard-') && name !== kCache)
    .map((name) => caches.delete(name))))
  .then(() => clients.claim())));
addEventListener('fetch', (event) => {
  if (event.request.method === 'GET') {
    const wanted = event.request.mode === 'navigate' ? './' : event.request;
    event.respondWith(caches.match(wanted, { cacheName: kCache, ignoreSearch: true })
      .then((kept) => kept || fetch(event.request)));
  }
});
