// One plain message in place of the game when its build is damaged (the
// wasm will not load, an art file is missing): the page says what failed
// rather than staying blank. The first fault is the one shown.

let shown = false;

export function showFault(text) {
  if (shown) return;
  shown = true;
  const message = document.createElement('p');
  message.id = 'fault';
  message.setAttribute('role', 'alert');
  message.textContent = `Fruit Trails cannot start. ${text} Reload the page to try again.`;
  const main = document.createElement('main');
  // Set through the style object: the page's policy allows no style markup.
  main.style.cssText =
    'display:flex;align-items:center;justify-content:center;min-height:100vh;margin:0;padding:1.5rem;' +
    'box-sizing:border-box;background:#1b1b1b;color:#f4f4f4;font:1.125rem/1.5 system-ui,sans-serif;text-align:center';
  main.append(message);
  document.body.replaceChildren(main);
}
