// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's input queue is shared memory, which a browser gives only to a
// cross-origin isolated page. A server that sends the isolation headers
// (tools/serve-web.mjs does) makes the page isolated at once; for any other
// static server our service worker (sw.js) adds them to every response it
// serves, which takes effect from the next load, so the page reloads once.
// The service worker also keeps the site for use offline. Browsers allow
// service workers only in a secure context: https, or http on localhost.
const RELOADED = "korvane-isolation-reload";

export async function ensureIsolation() {
    if ("serviceWorker" in navigator && window.isSecureContext) {
        try {
            await navigator.serviceWorker.register("sw.js");
        } catch (error) {
            console.warn(`Korvane's service worker did not register: ${error.message}`);
        }
    }
    if (window.crossOriginIsolated) {
        sessionStorage.removeItem(RELOADED);
        return true;
    }
    if (!("serviceWorker" in navigator) || !window.isSecureContext || sessionStorage.getItem(RELOADED)) {
        return false;
    }
    sessionStorage.setItem(RELOADED, "1");
    await navigator.serviceWorker.ready;
    window.location.reload();
    return new Promise(() => {}); // the page is going
}
