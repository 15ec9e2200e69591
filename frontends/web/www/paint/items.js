// The words of the flat records the game's bridge lays out in its memory
// (frontends/web/BRIDGE.md): an item of the draw list, a dot-matrix display
// an item points at, and a control that can be pressed now. The bridge names
// every word of each record in order; readWords takes their places from the
// module before anything is read, so the page keeps no copy of the layout.
// Every part of the page reads the records through these.

// The design is always this wide; its height is the view's (taller on a tall phone).
export const DESIGN_WIDTH = 1080;

// The words of one item of the draw list, and how many an item has.
export let KIND, ART, LIT, SYMBOL, REEL, ID;
export let X, Y, W, H, CLIP_X, CLIP_Y, CLIP_W, CLIP_H;
export let COLOR, COLOR2, RADIUS, TEXT, FONT_SIZE, WRAP, DOTS;
export let ITEM_WORDS;

// The words of one dot-matrix display. Its first two, x and y, repeat its
// item's place, which is where the painter copies the drawn dots.
export let D_W, D_H, D_COLUMNS, D_PITCH, D_ORIGIN_X, D_ORIGIN_Y, D_DOTS, D_TEXT;
export let DISPLAY_WORDS;

// The words of one control that can be pressed now: its touch target, its
// name, whether a press would act now, a toggle's state (-1 for a plain
// button) and whether it closes its panel.
export let T_X, T_Y, T_W, T_H, T_NAME, T_LIVE, T_PRESSED, T_CLOSES;
export let TARGET_WORDS;

// The words of the screen reader's record: the line to say now, the hint
// line, and the panel shown as a dialog (its serial, title, how many lines,
// columns and cells, and where their text ids are).
export let R_SAID, R_HINT, R_PANEL, R_TITLE, R_LINES, R_COLUMNS, R_CELLS, R_TEXTS;

// A display's column is one byte, a bit for each of its rows.
export const DOT_ROWS = 7;

// The module's zero-terminated names, by number.
export function moduleNames(module, count, nameOf) {
  const decoder = new TextDecoder();
  const out = [];
  for (let i = 0; i < count; i++) {
    const at = nameOf(i);
    let end = at;
    while (module.HEAPU8[end] !== 0) end++;
    out.push(decoder.decode(module.HEAPU8.subarray(at, end)));
  }
  return out;
}

// The place of each word of a record, by its name; a word the page needs
// that the module does not lay out stops the page with a line naming it.
function places(record, names) {
  const at = new Map(names.map((name, i) => [name, i]));
  const place = (name) => {
    if (!at.has(name)) throw new Error(`the game\u2019s ${record} has no word \u2018${name}\u2019`);
    return at.get(name);
  };
  return { place, count: names.length };
}

export function readWords(module) {
  const item = places(
    'draw list item',
    moduleNames(module, module._ft_item_word_count(), (i) => module._ft_item_word_name(i)),
  );
  KIND = item.place('kind');
  ART = item.place('art');
  LIT = item.place('lit');
  SYMBOL = item.place('symbol');
  REEL = item.place('reel');
  ID = item.place('id');
  X = item.place('x');
  Y = item.place('y');
  W = item.place('w');
  H = item.place('h');
  CLIP_X = item.place('clipX');
  CLIP_Y = item.place('clipY');
  CLIP_W = item.place('clipW');
  CLIP_H = item.place('clipH');
  COLOR = item.place('color');
  COLOR2 = item.place('color2');
  RADIUS = item.place('radius');
  TEXT = item.place('text');
  FONT_SIZE = item.place('fontSize');
  WRAP = item.place('wrapWidth');
  DOTS = item.place('dots');
  ITEM_WORDS = item.count;

  const display = places(
    'dot-matrix display',
    moduleNames(module, module._ft_display_word_count(), (i) => module._ft_display_word_name(i)),
  );
  D_W = display.place('w');
  D_H = display.place('h');
  D_COLUMNS = display.place('columns');
  D_PITCH = display.place('pitch');
  D_ORIGIN_X = display.place('originX');
  D_ORIGIN_Y = display.place('originY');
  D_DOTS = display.place('dots');
  D_TEXT = display.place('text');
  DISPLAY_WORDS = display.count;

  const target = places(
    'pressable control',
    moduleNames(module, module._ft_target_word_count(), (i) => module._ft_target_word_name(i)),
  );
  T_X = target.place('x');
  T_Y = target.place('y');
  T_W = target.place('w');
  T_H = target.place('h');
  T_NAME = target.place('name');
  T_LIVE = target.place('live');
  T_PRESSED = target.place('pressed');
  T_CLOSES = target.place('closes');
  TARGET_WORDS = target.count;

  const reading = places(
    'screen reader\u2019s record',
    moduleNames(module, module._ft_reading_word_count(), (i) => module._ft_reading_word_name(i)),
  );
  R_SAID = reading.place('said');
  R_HINT = reading.place('hint');
  R_PANEL = reading.place('panel');
  R_TITLE = reading.place('title');
  R_LINES = reading.place('lines');
  R_COLUMNS = reading.place('columns');
  R_CELLS = reading.place('cells');
  R_TEXTS = reading.place('texts');
}
