// The page's service worker (sw.js, written by make_service_worker.py when
// the page is built): it keeps the files of one build of the game in one
// cache, so that after the first visit the game starts with no network.
//
// A build is its files' digests. A new build (a new sw.js, which browsers
// look for at each visit) downloads all of its files, each checked against
// its digest, into a cache of its own, then takes over and deletes the old
// build's cache: a page gets every file from one build, never old code with
// new data. page.js asks for a new build before it starts the game and
// reloads when one takes over before its first frame.
'use strict';

const build = '@BUILD@';
const files = @FILES@;
const cacheName = 'claw-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Each file checked with the server (a file the browser has just
    // downloaded for the page is not downloaded again when the server says
    // it did not change) and against its digest; all of them or none.
    const responses = await Promise.all(Object.entries(files).map(async ([file, digest]) => {
      const response = await fetch(new Request(file, { cache: 'no-cache', integrity: digest }));
      if (!response.ok) {
        throw new Error(`${file}: ${response.status}`);
      }
      return [file, response];
    }));
    const cache = await caches.open(cacheName);
    await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
    await self.skipWaiting();
  })().catch(async (error) => {
    await caches.delete(cacheName);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('claw-') && name !== cacheName) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page whatever its query ("?trace"), the build's files by name.
    const key = request.mode === 'navigate' ? 'index.html' : request;
    const kept = await cache.match(key, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
