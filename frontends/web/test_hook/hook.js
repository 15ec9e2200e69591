// The page's test hook, loaded only when the page is opened with ?test and
// only with the test build of the game (the players' build has no script
// engine): `window.fruitTrailsTest` runs the scripted runner's lines on the
// page's game and whole scripts as fresh games, and tells where the page
// placed its controls.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function cString(module, at) {
  let end = at;
  while (module.HEAPU8[end] !== 0) end++;
  return decoder.decode(module.HEAPU8.subarray(at, end));
}

function hand(module, text) {
  const bytes = encoder.encode(text);
  module.HEAPU8.set(bytes, module._ft_test_input(bytes.length));
}

function result(module, status) {
  return { status, out: cString(module, module._ft_test_output()), err: cString(module, module._ft_test_errors()) };
}

export function attach(app) {
  const module = app.module;
  if (typeof module._ft_test_run_on_page !== 'function') {
    throw new Error('the page was opened with ?test but runs the players\u2019 build');
  }
  const hook = {
    // Script lines against the running game; the page shows what they did.
    run(lines) {
      hand(module, lines);
      const outcome = result(module, module._ft_test_run_on_page());
      app.paintNow();
      return outcome;
    },
    // A whole scenario script as a fresh headless game.
    runFresh(fileName, text) {
      hand(module, `${fileName}\n${text}`);
      return result(module, module._ft_test_run_fresh());
    },
    // One name's value as `get` prints it.
    read(name) {
      const { status, out, err } = hook.run(`get ${name}`);
      if (status !== 0) throw new Error(err.trim());
      return out.trim().slice(name.length + 3);
    },
  };
  window.fruitTrailsTest = hook;
  document.documentElement.dataset.testHook = 'ready';
}
