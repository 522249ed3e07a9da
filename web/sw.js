// SPDX-License-Identifier: GPL-3.0-or-later
// Korvane's service worker: serves the site with the headers of cross-origin
// isolation, which the engine's shared-memory input queue needs, on any
// static server; and keeps every file it fetched, so that the page works
// offline once it has been loaded (the network first, the copy when offline).
const CACHE = "korvane";

self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(respond(request));
});

async function respond(request) {
    let response;
    try {
        response = await fetch(request);
        if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
    } catch (error) {
        response = await caches.match(request, { ignoreSearch: true });
        if (!response) throw error;
    }
    return isolated(response);
}

function isolated(response) {
    if (response.status === 0) return response;
    const headers = new Headers(response.headers);
    headers.set("Cross-Origin-Opener-Policy", "same-origin");
    headers.set("Cross-Origin-Embedder-Policy", "require-corp");
    headers.set("Cross-Origin-Resource-Policy", "same-origin");
    return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}
