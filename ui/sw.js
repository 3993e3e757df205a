/* global self, caches */
// The web runtime's service worker: keeps the application shell and the built-in data for
// offline use. Cross-origin requests (content service, audio, fonts) pass untouched; they have
// caches of their own, which a new version of this worker must leave alone.
const SHELL_CACHE = 'miraq-shell-v4';
const SHELL_PREFIX = 'miraq-shell-';
const SHELL_FILES = [
  '/',
  '/index.html',
  '/manifest.webmanifest',
  '/favicon.svg',
  '/favicon.ico',
  '/apple-touch-icon.png',
  '/data/chapters-en.json',
  '/data/chapters-ar.json',
  '/data/quran-full.json.gz',
];

self.addEventListener('install', (event) => {
  // A failed addAll rejects the install, so the old worker stays in charge.
  event.waitUntil(
    caches
      .open(SHELL_CACHE)
      .then((cache) => cache.addAll(SHELL_FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith(SHELL_PREFIX) && name !== SHELL_CACHE).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

function keepCopy(request, response) {
  if (response.ok) {
    const copy = response.clone();
    caches
      .open(SHELL_CACHE)
      .then((cache) => cache.put(request, copy))
      .catch(() => {});
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(
      fetch(request)
        .then((response) => keepCopy(request, response))
        .catch(() => caches.match('/index.html').then((cached) => cached ?? Promise.reject(new TypeError('offline')))),
    );
    return;
  }
  event.respondWith(caches.match(request).then((cached) => cached ?? fetch(request).then((response) => keepCopy(request, response))));
});
