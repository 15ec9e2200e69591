// Makes the game installable and playable offline: the service worker keeps
// every file of the build. Where there is no secure context (plain HTTP
// from another machine) the game plays on without it.
if ('serviceWorker' in navigator && isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Only the offline copy is missing; the game itself is unaffected.
  });
}
