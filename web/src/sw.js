// Keeps every file of one build of the edition, so that it works without a network after the
// first visit. The build writes its version (a hash of the files) and the file list below; a new
// build is a new sw.js, which the browser installs beside the old one and which then deletes the
// old build's files.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `kestrix-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kestrix-") && k !== CACHE)
        .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The build's own files from the cache; the folder's address is index.html. Anything else goes
// to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let file = url.pathname.slice(scope.pathname.length);
  if (file === "") file = "index.html";
  if (!FILES.includes(file)) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(file))
      .then((hit) => hit || fetch(request)));
});
