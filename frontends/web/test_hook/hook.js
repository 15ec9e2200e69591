// The page's test hook, loaded only when the page is opened with ?test:
// `loadTestBuild()` puts the test build of the game (the players' build with
// the script engine) in place of the players' one before the page starts
// it, and `attach(app)` then gives tests `window.fruitTrailsTest`, which
// runs the scripted runner's lines on the page's game and whole scripts as
// fresh games.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function cString(module, at) {
  let end = at;
  while (module.HEAPU8[end] !== 0) end++;
  return decoder.decode(module.HEAPU8.subarray(at, end));
}

const rgba = (packed) => [packed >>> 24, (packed >>> 16) & 255, (packed >>> 8) & 255, packed & 255];

function textOf(module, id) {
  const at = module._ft_text(id);
  return decoder.decode(module.HEAPU8.subarray(at, at + module._ft_text_length(id)));
}

function names(module, count, nameAt) {
  return Array.from({ length: count }, (_, i) => cString(module, nameAt(i)));
}

// The place of each word of a draw-list item, by the name the module gives
// it (BRIDGE.md), and how many words an item has.
function itemWords(module) {
  const words = names(module, module._ft_item_word_count(), (i) => module._ft_item_word_name(i));
  return { ...Object.fromEntries(words.map((name, i) => [name, i])), count: words.length };
}

// The room is made first: making it may grow the test build's memory, which
// gives the module a new HEAPU8.
function hand(module, text) {
  const bytes = encoder.encode(text);
  const at = module._ft_test_input(bytes.length);
  module.HEAPU8.set(bytes, at);
}

function result(module, status) {
  return { status, out: cString(module, module._ft_test_output()), err: cString(module, module._ft_test_errors()) };
}

// Notes every call of one of the module's exports. The glue's first call of
// an export puts the WebAssembly function in its place by assigning the
// module's property, which would drop a plain wrapper after one call; the
// property keeps the wrapper and takes the swapped-in function as the one
// it calls.
function listen(module, name, note) {
  let call = module[name];
  const wrapper = (...args) => {
    const returned = call(...args);
    note(args, returned);
    return returned;
  };
  Object.defineProperty(module, name, {
    configurable: true,
    get: () => wrapper,
    set: (swapped) => {
      call = swapped;
    },
  });
}

// The test build's glue defines the same factory as the players' build, so
// loading it after theirs makes the page start the test build.
export function loadTestBuild() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = new URL('fruit-trails-test.js', import.meta.url).href;
    script.onload = resolve;
    script.onerror = () => reject(new Error('the test build of the game did not load'));
    document.head.append(script);
  });
}

export function attach(app) {
  const module = app.module;
  if (typeof module._ft_test_run_on_page !== 'function') {
    throw new Error('the page was opened with ?test but runs the players\u2019 build');
  }
  // Every press the page hands the game, and whether it pressed anything.
  const presses = [];
  listen(module, '_ft_press_at', ([x, y], pressed) => presses.push({ via: 'point', x, y, pressed: pressed === 1 }));
  listen(module, '_ft_press_target', ([index]) => presses.push({ via: 'target', index }));
  // Every clip the game asks the page to play, and whether the page had
  // rendered it.
  const clipsAsked = [];
  const playClip = app.sound.playClip.bind(app.sound);
  app.sound.playClip = (clip) => {
    clipsAsked.push({ clip, rendered: Boolean(app.sound.clips[clip]) });
    playClip(clip);
  };
  const hook = {
    // The presses since the last call.
    takePresses() {
      return presses.splice(0);
    },
    // Runs n steps of the page's game, as its clock runs them, then paints.
    step(n) {
      module._ft_step(n);
      app.paintNow();
    },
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
    // This moment's draw list, as the painter gets it: each item's kind,
    // art, rectangle in design units, colours (r, g, b, a from 0 to 255)
    // and text with its letter size in design units.
    items() {
      const kinds = names(module, module._ft_kind_count(), (i) => module._ft_kind_name(i));
      const arts = names(module, module._ft_art_count(), (i) => module._ft_art_name(i));
      const at = itemWords(module);
      const count = module._ft_draw();
      const i32 = module.HEAP32;
      const f32 = module.HEAPF32;
      const u32 = module.HEAPU32;
      const list = [];
      for (let i = 0, w = module._ft_items() >> 2; i < count; i++, w += at.count) {
        list.push({
          kind: kinds[i32[w + at.kind]],
          art: arts[i32[w + at.art]] ?? null,
          lit: i32[w + at.lit],
          id: i32[w + at.id],
          rect: { x: f32[w + at.x], y: f32[w + at.y], w: f32[w + at.w], h: f32[w + at.h] },
          color: rgba(u32[w + at.color]),
          color2: rgba(u32[w + at.color2]),
          text: i32[w + at.text] >= 0 ? textOf(module, i32[w + at.text]) : null,
          fontSize: f32[w + at.fontSize],
        });
      }
      return list;
    },
    // How many device pixels of the canvas change when this moment's frame
    // is painted whole, rather than only where it differs from the last.
    pixelsAPaintWholeChanges() {
      const canvas = app.painter.canvas;
      const ctx = canvas.getContext('2d');
      const before = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      app.painter.forgetShown();
      app.paintNow();
      const after = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      let changed = 0;
      for (let i = 0; i < before.length; i += 4) {
        if (before[i] !== after[i] || before[i + 1] !== after[i + 1] || before[i + 2] !== after[i + 2]) changed++;
      }
      return changed;
    },
    // Paints this moment whole, then repaints each tile of a grid over the
    // canvas (`tile` device pixels square, so that their edges cut items) as
    // a frame that changed only there is repainted; returns the tiles whose
    // pixels then differ from the whole painting, and by how many pixels.
    tilesAPartRepaintChanges(tile) {
      const painter = app.painter;
      const canvas = painter.canvas;
      const ctx = canvas.getContext('2d');
      painter.forgetShown();
      app.paintNow();
      const width = canvas.width;
      const whole = ctx.getImageData(0, 0, width, canvas.height).data;
      const count = module._ft_draw();
      const pointer = module._ft_items();
      const differing = [];
      for (let y = 0; y < canvas.height; y += tile) {
        for (let x = 0; x < width; x += tile) {
          const w = Math.min(tile, width - x);
          const h = Math.min(tile, canvas.height - y);
          painter.paintPart(ctx, pointer, count, x, y, x + w, y + h);
          const part = ctx.getImageData(x, y, w, h).data;
          let changed = 0;
          for (let row = 0; row < h; row++) {
            for (let col = 0; col < w; col++) {
              const i = ((y + row) * width + x + col) * 4;
              const j = (row * w + col) * 4;
              if (whole[i] !== part[j] || whole[i + 1] !== part[j + 1] || whole[i + 2] !== part[j + 2]) changed++;
            }
          }
          if (changed > 0) differing.push({ x, y, changed });
        }
      }
      painter.forgetShown();
      return differing;
    },
    // Draws the cabinet again and puts the painter's kept pieces of it back
    // on a canvas of their own, in `tile`-pixel squares (so that their edges
    // cut its runs of colour and of pixels): the pixels that differ from the
    // drawing, and the bytes the pieces keep beside the drawing's own.
    backdropChanges(tile) {
      const painter = app.painter;
      const full = painter.drawCabinet();
      const width = full.width,
        height = full.height;
      const drawn = full.getContext('2d').getImageData(0, 0, width, height).data;
      const put = document.createElement('canvas');
      put.width = width;
      put.height = height;
      const ctx = put.getContext('2d', { alpha: false });
      for (let y = 0; y < height; y += tile) {
        for (let x = 0; x < width; x += tile) painter.backdrop.restore(ctx, x, y, x + tile, y + tile);
      }
      const back = ctx.getImageData(0, 0, width, height).data;
      let changed = 0;
      for (let i = 0; i < drawn.length; i += 4) {
        if (drawn[i] !== back[i] || drawn[i + 1] !== back[i + 1] || drawn[i + 2] !== back[i + 2]) changed++;
      }
      return { changed, keptBytes: painter.backdrop.bytes(), drawnBytes: width * height * 4 };
    },
    // Where the view shows a control of the layout (by its layout name,
    // "HiButton", "Trail2_9") or its own "HintLine" and "HeldTag1".."HeldTag3":
    // a rectangle in design units; throws for a name it does not know.
    place(name) {
      hand(module, name);
      const at = module._ft_test_place() >> 2;
      const [x, y, w, h] = module.HEAPF32.subarray(at, at + 4);
      if (w < 0) throw new Error(`the view shows nothing named ${name}`);
      return { x, y, w, h };
    },
    // The sounds as the page holds them: how many clips and loops the module
    // has, which clips the page rendered, and the clips asked for since the
    // last call.
    sounds() {
      return {
        clipCount: module._ft_clip_count(),
        musicCount: module._ft_music_count(),
        rendered: app.sound.clips.map((buffer) => Boolean(buffer)),
        asked: clipsAsked.splice(0),
      };
    },
    // Runs exactly n steps of the page's clock (the replay's while one is
    // watched), then paints.
    steps(n) {
      module._ft_step(n);
      app.paintNow();
    },
    // One name's value as `get` prints it.
    read(name) {
      const { status, out, err } = hook.run(`get ${name}`);
      if (status !== 0) throw new Error(err.trim());
      return out.trim().slice(name.length + 3);
    },
    // Whether this page keeps its game in progress for its next visit
    // (one tab at a time does).
    keepsTheGame() {
      return module._ft_test_keeps_game() === 1;
    },
    // The design the view placed the machine in for the page's safe area:
    // 1080 units wide upright (taller on a tall phone), 2160 side by side;
    // the placement's count, and whether it asks to turn the phone upright.
    design() {
      return {
        width: module._ft_design_width(),
        height: module._ft_design_height(),
        placement: module._ft_placement(),
        landscape: module._ft_design_width() > 1080,
        asksUpright: module._ft_asks_upright() === 1,
      };
    },
  };
  window.fruitTrailsTest = hook;
  document.documentElement.dataset.testHook = 'ready';
}
