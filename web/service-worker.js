'use strict';
// The page's offline copy. The first visit keeps every file of the site in a cache named after
// the site's version; later visits take each file from the network while there is one and from
// that cache when there is none. A new version of the site (the build writes its version and
// file list below) installs a new service worker, which fills its own cache and drops the old.

const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const CACHE = `sablewind-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith('sablewind-') && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The page's address carries its command line (?args=): the cached page serves every one.
async function fromCache(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) return kept;
  return Response.error();
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() => fromCache(request)));
});
