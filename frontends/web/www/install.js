// Makes the game installable and playable offline (the service worker), and
// turns a damaged build into one plain message instead of a blank screen.

import { showFault } from './fault.js';

// A file of the build that fails to load (an art file, the game's script)
// reports here; so does a rejection nobody caught, such as a wasm that will
// not compile.
addEventListener(
  'error',
  (event) => {
    const target = event.target;
    if (target instanceof HTMLElement && target !== document.body) {
      showFault(`A file of the game could not be loaded (${target.getAttribute('src') ?? target.getAttribute('href')}).`);
    }
  },
  true,
);
addEventListener('unhandledrejection', (event) => {
  event.preventDefault();
  showFault(`The game could not start: ${event.reason?.message ?? event.reason}`);
});

if ('serviceWorker' in navigator && isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // The game plays without it; only the offline copy is missing.
  });
}
