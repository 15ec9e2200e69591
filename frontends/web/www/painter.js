// Paints the game's draw list on a Canvas 2D. The list is read straight out
// of the module's memory through typed-array views; everything that looks
// the same from frame to frame (the cabinet, a lamp in a colour, a text, a
// display's dots, a reel's mark) is drawn once into a bitmap of its own and
// copied after that, at whole device pixels. A frame thus calls little more
// than drawImage with small integers, and allocates nothing: no strings, no
// objects, no boxed numbers.

// The design is always this wide; its height is the view's (taller on a tall phone).
export const DESIGN_WIDTH = 1080;

// The words of one item of the draw list (frontends/web/BRIDGE.md).
const KIND = 0,
  ART = 1,
  LIT = 2,
  SYMBOL = 3,
  REEL = 4,
  ID = 5;
const X = 6,
  Y = 7,
  W = 8,
  H = 9,
  CLIP_X = 10,
  CLIP_Y = 11,
  CLIP_W = 12,
  CLIP_H = 13;
const COLOR = 14,
  COLOR2 = 15,
  RADIUS = 16,
  TEXT = 17,
  FONT_SIZE = 18,
  WRAP = 19,
  DOTS = 20;
export const ITEM_WORDS = 21;
// The words of one dot-matrix display. Its first two, x and y, repeat its
// item's place, which is where the painter copies the drawn dots.
const D_W = 2,
  D_H = 3,
  D_COLUMNS = 4,
  D_PITCH = 5,
  D_ORIGIN_X = 6,
  D_ORIGIN_Y = 7;
const D_DOTS = 8,
  D_TEXT = 9;
export const DISPLAY_WORDS = 10;
const DOT_ROWS = 7;

export const FONT_FAMILY = 'system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif';
const SYMBOL_FILES = ['', 'cherry', 'lemon', 'orange', 'plum', 'straw', 'melon', 'bell', 'bar', 'seven', 'diamond'];
const SHADE_HEIGHT = 60;
const GOLD = '#f2c14e',
  GOLD_DARK = '#8a5a12';
const DIGITS = ['', '1', '2', '3'];
// A lamp that flashes takes two colours; a few more room for the rest.
const COLOURS_PER_ITEM = 4;
// A frame that changes in more places than this, or over more than a
// fraction of the screen, is painted whole.
const MAX_DIRTY = 16;
const MAX_ITEM_ID = 8192;
const MOST_DIRTY_FRACTION = 0.4;

// The art files each art name of the draw list is drawn from.
const ART_FILES = {
  Lamp: 'assets/lamp.svg',
  Button: 'assets/button.svg',
  PanelButton: 'assets/panel_button.svg',
  Exchange: 'assets/exchange.svg',
  BonusMark: 'assets/bonus.svg',
  AdvertPicture: 'assets/vortane.svg',
};
const GLOSS_FILE = 'assets/gloss.svg';
// Art stretched to its rectangle with its rounded corners kept; the rest is fitted.
const STRETCHED = new Set(['Lamp', 'Button', 'PanelButton']);
const GLASSY = new Set(['Lamp', 'Button', 'PanelButton']);
const GLOWING = new Set(['Lamp', 'Button']);
// How much of its shine an unlit lamp or button keeps.
const UNLIT_SHINE = 0.4;

// Every file of art the painter needs.
export function artFiles() {
  const files = Object.values(ART_FILES).concat([GLOSS_FILE]);
  for (let s = 1; s < SYMBOL_FILES.length; s++) files.push(`assets/symbols/${SYMBOL_FILES[s]}.svg`);
  return files;
}

function loadImage(src) {
  const img = new Image();
  img.src = src;
  return img.decode().then(
    () => img,
    () => {
      throw new Error(`the picture ${src} is missing or damaged`);
    },
  );
}

// Loads the art; rejects, naming the file, when one cannot be drawn.
export async function loadArt() {
  const files = artFiles();
  const images = await Promise.all(files.map(loadImage));
  const art = new Map();
  files.forEach((f, i) => art.set(f, images[i]));
  return art;
}

function makeCanvas(w, h) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.ceil(w));
  c.height = Math.max(1, Math.ceil(h));
  // Where the bitmap stands in the box it was drawn for (a text's bitmap
  // keeps only the part its letters cover).
  c.inkX = 0;
  c.inkY = 0;
  return c;
}

function roundRectPath(ctx, x, y, w, h, r) {
  r = Math.max(0, Math.min(r, w / 2, h / 2));
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}

const red = (c) => c >>> 24;
const green = (c) => (c >>> 16) & 255;
const blue = (c) => (c >>> 8) & 255;
const alpha = (c) => (c & 255) / 255;

// CSS colours by packed RGBA, kept in a small open-addressed table of
// int32 keys, so that looking one up allocates nothing.
class ColourTable {
  constructor() {
    this.size = 2048;
    this.keys = new Int32Array(this.size);
    this.used = new Uint8Array(this.size);
    this.css = new Array(this.size).fill('');
  }

  get(packed) {
    let h = Math.imul(packed, -1640531535) >>> 21;
    for (;;) {
      if (this.used[h] === 0) return this.add(h, packed);
      if (this.keys[h] === packed) return this.css[h];
      h = (h + 1) & (this.size - 1);
    }
  }

  add(h, packed) {
    const css = `rgba(${red(packed)},${green(packed)},${blue(packed)},${alpha(packed).toFixed(3)})`;
    // A full table (never in practice) starts again.
    if (this.count === this.size / 2) this.clear();
    this.used[h] = 1;
    this.keys[h] = packed;
    this.css[h] = css;
    this.count = (this.count || 0) + 1;
    return css;
  }

  clear() {
    this.used.fill(0);
    this.count = 0;
  }
}

// A canvas of the given size, cleared: the one passed in when it has that
// size already (so that a text or a display redrawn often reuses its
// bitmap), else a new one.
function canvasFor(reuse, w, h) {
  w = Math.max(1, Math.ceil(w));
  h = Math.max(1, Math.ceil(h));
  if (reuse === null || reuse.width !== w || reuse.height !== h) return makeCanvas(w, h);
  const ctx = reuse.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = 'source-over';
  ctx.clearRect(0, 0, w, h);
  return reuse;
}

// What a drawn thing was made for, and the bitmaps of the colours it takes.
class Slot {
  constructor() {
    this.pw = -1;
    this.ph = -1;
    this.art = -1;
    this.symbol = -1;
    this.text = -1;
    this.size = 0;
    this.colours = new Int32Array(COLOURS_PER_ITEM);
    this.valid = new Uint8Array(COLOURS_PER_ITEM);
    this.bitmaps = new Array(COLOURS_PER_ITEM).fill(null);
    this.next = 0;
    this.owned = false;
  }

  // Makes the slot hold bitmaps of this shape. A change of size drops the
  // bitmaps; a change of words only marks them stale, to be drawn over.
  fits(pw, ph, art, symbol, text, size) {
    if (
      this.text === text &&
      this.size === size &&
      this.pw === pw &&
      this.ph === ph &&
      this.art === art &&
      this.symbol === symbol
    ) {
      return;
    }
    if (this.pw !== pw || this.ph !== ph || !this.owned) this.bitmaps.fill(null);
    this.pw = pw;
    this.ph = ph;
    this.art = art;
    this.symbol = symbol;
    this.text = text;
    this.size = size;
    this.valid.fill(0);
    this.next = 0;
  }

  find(colour) {
    for (let i = 0; i < COLOURS_PER_ITEM; i++) {
      if (this.valid[i] === 1 && this.colours[i] === colour) return this.bitmaps[i];
    }
    return null;
  }

  // Keeps a bitmap that others share (a lamp in a colour).
  keep(colour, bitmap) {
    const i = this.next;
    this.next = (i + 1) % COLOURS_PER_ITEM;
    this.colours[i] = colour;
    this.valid[i] = 1;
    this.bitmaps[i] = bitmap;
    this.owned = false;
    return bitmap;
  }

  // The canvas of its own to draw the bitmap of a new colour into (cleared).
  take(colour, w, h) {
    const i = this.next;
    this.next = (i + 1) % COLOURS_PER_ITEM;
    this.colours[i] = colour;
    this.valid[i] = 1;
    this.bitmaps[i] = canvasFor(this.owned ? this.bitmaps[i] : null, w, h);
    this.owned = true;
    return this.bitmaps[i];
  }
}

export class Painter {
  constructor(canvas, module, art, kindNames, artNames) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.module = module;
    this.art = art;
    this.scale = 1;
    this.texts = [];
    this.textGeneration = -1;
    this.decoder = new TextDecoder();
    this.colours = new ColourTable();
    this.slots = []; // by item id
    this.rasters = new Map(); // art drawn at one size, by name and size
    this.squares = new Map(); // stretched art drawn large, by name
    this.composites = new Map(); // lamps by art, size and colour
    this.displays = [];
    this.backdrop = null;
    // The view's placement the cabinet was drawn for.
    this.placement = -1;
    this.shades = [];
    // The handler of each kind of item, by the number the list uses for it.
    const handlers = {
      Cabinet: this.box,
      Board: this.box,
      TitlePlate: this.box,
      GamblePanel: this.box,
      ReelFrame: this.box,
      ReelWindow: this.box,
      LcdBezel: this.box,
      Socket: this.box,
      Slot: this.box,
      DisplayFrame: this.box,
      CounterWindow: this.box,
      WinLineMarker: this.marker,
      Lamp: this.composite,
      SymbolLamp: this.composite,
      Button: this.composite,
      Highlight: this.fill,
      Dim: this.fill,
      Text: this.text,
      DotDisplay: this.dots,
      ReelSymbol: this.reelSymbol,
      ReelMark: this.reelMark,
      ReelShade: this.reelShade,
      Card: this.card,
      Picture: this.picture,
    };
    this.handlers = kindNames.map((name) => handlers[name] || this.fill);
    // Kinds whose handler draws through blit or a cropped fill; the rest are
    // clipped by the canvas when only part of them is drawn.
    const uncropped = new Set([this.box, this.marker, this.card]);
    this.croppable = Uint8Array.from(this.handlers, (h) => (uncropped.has(h) ? 0 : 1));
    this.textKind = kindNames.indexOf('Text');
    this.cardKind = kindNames.indexOf('Card');
    this.dotsKind = kindNames.indexOf('DotDisplay');
    // The part of the canvas being drawn, in device pixels.
    this.cropX0 = 0;
    this.cropY0 = 0;
    this.cropX1 = 0;
    this.cropY1 = 0;
    // The frame on the canvas: its items' words and its displays' words, so
    // that the next frame repaints only the places where they differ.
    this.shownWords = new Int32Array(0);
    this.shownF32 = new Float32Array(0);
    this.shownDisplays = new Int32Array(0);
    this.shownCount = -1;
    // The index of each item id in the shown frame (-1 for none), and which
    // of the shown items this frame has matched.
    this.shownAt = new Int32Array(MAX_ITEM_ID).fill(-1);
    this.matched = new Uint8Array(0);
    // Up to MAX_DIRTY boxes to repaint (x0, y0, x1, y1 each).
    this.dirty = new Int32Array(MAX_DIRTY * 4);
    this.dirtyCount = 0;
    // The item's painted extent, set by extent().
    this.ex0 = 0;
    this.ey0 = 0;
    this.ex1 = 0;
    this.ey1 = 0;
    this.artNames = artNames;
    this.bonusArt = artNames.indexOf('BonusMark');
    this.advertCardArt = artNames.indexOf('AdvertCard');
    this.clipped = false;
    this.clipX = -1;
    this.clipY = -1;
    // The device-pixel box of the item being drawn.
    this.px = 0;
    this.py = 0;
    this.pw = 0;
    this.ph = 0;
  }

  // The canvas now covers cssWidth x cssHeight CSS pixels at this many device pixels each.
  resize(cssWidth, cssHeight, dpr) {
    const w = Math.round(cssWidth * dpr),
      h = Math.round(cssHeight * dpr);
    this.canvas.width = w;
    this.canvas.height = h;
    this.canvas.style.width = `${cssWidth}px`;
    this.canvas.style.height = `${cssHeight}px`;
    this.scale = w / DESIGN_WIDTH;
    this.slots.length = 0;
    this.rasters.clear();
    this.composites.clear();
    this.displays.length = 0;
    this.backdrop = null;
    this.shades.length = 0;
    this.shownCount = -1;
  }

  color(packed) {
    return this.colours.get(packed | 0);
  }

  // The texts the list refers to by number; only new ones are decoded.
  syncTexts() {
    const m = this.module;
    const generation = m._ft_text_generation();
    if (generation !== this.textGeneration) {
      this.texts.length = 0;
      this.slots.length = 0;
      this.textGeneration = generation;
      this.shownCount = -1;
    }
    const count = m._ft_text_count();
    for (let id = this.texts.length; id < count; id++) {
      const at = m._ft_text(id);
      this.texts.push(this.decoder.decode(m.HEAPU8.subarray(at, at + m._ft_text_length(id))));
    }
  }

  slot(id) {
    let s = this.slots[id];
    if (s === undefined) {
      s = new Slot();
      this.slots[id] = s;
    }
    return s;
  }

  // Sets px, py, pw, ph to the item's box in whole device pixels. The size
  // is rounded on its own, so a moving symbol keeps one size (and bitmap).
  place(f32, w) {
    const s = this.scale;
    this.px = (f32[w + X] * s + 0.5) | 0;
    this.py = (f32[w + Y] * s + 0.5) | 0;
    this.pw = (f32[w + W] * s + 0.5) | 0;
    this.ph = (f32[w + H] * s + 0.5) | 0;
  }

  // Draws the items [0, count) of the list starting at byte `pointer`; at
  // whole device pixels, or (the cabinet) in design units.
  paintList(ctx, pointer, count, devicePixels) {
    const m = this.module;
    const i32 = m.HEAP32,
      f32 = m.HEAPF32,
      u32 = m.HEAPU32;
    let w = pointer >> 2;
    for (let n = 0; n < count; n++, w += ITEM_WORDS) {
      if (f32[w + CLIP_W] > 0) this.clipTo(ctx, f32, w);
      else if (this.clipped) this.unclip(ctx);
      if (devicePixels) this.place(f32, w);
      this.handlers[i32[w + KIND]].call(this, ctx, i32, f32, u32, w);
    }
    if (this.clipped) this.unclip(ctx);
  }

  clipTo(ctx, f32, w) {
    const s = this.scale;
    const x = (f32[w + CLIP_X] * s + 0.5) | 0,
      y = (f32[w + CLIP_Y] * s + 0.5) | 0;
    if (this.clipped && this.clipX === x && this.clipY === y) return;
    if (this.clipped) ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.rect(
      x,
      y,
      (((f32[w + CLIP_X] + f32[w + CLIP_W]) * s + 0.5) | 0) - x,
      (((f32[w + CLIP_Y] + f32[w + CLIP_H]) * s + 0.5) | 0) - y,
    );
    ctx.clip();
    this.clipped = true;
    this.clipX = x;
    this.clipY = y;
  }

  unclip(ctx) {
    ctx.restore();
    this.clipped = false;
  }

  // A frame: the cabinet (drawn once for each placement of the machine)
  // and this frame's items over it. Only
  // the places where the frame differs from the one on the canvas are
  // painted again, so that a frame in which little moves makes few calls of
  // the canvas (each of which allocates a little inside the browser).
  paint(count) {
    const m = this.module,
      ctx = this.ctx;
    this.syncTexts();
    if (this.backdrop === null || this.placement !== m._ft_placement()) this.drawBackdrop();
    const pointer = m._ft_items();
    const width = this.canvas.width,
      height = this.canvas.height;
    if (this.shownCount < 0 || !this.findChanges(pointer, count)) {
      this.paintPart(ctx, pointer, count, 0, 0, width, height);
    } else {
      const d = this.dirty;
      for (let r = 0; r < this.dirtyCount * 4; r += 4)
        this.paintPart(ctx, pointer, count, d[r], d[r + 1], d[r + 2], d[r + 3]);
    }
    this.keepShown(pointer, count);
  }

  // Repaints the box [x0, x1) x [y0, y1): the cabinet, then every item that
  // reaches into it, cut to it.
  paintPart(ctx, pointer, count, x0, y0, x1, y1) {
    x0 = Math.max(0, x0);
    y0 = Math.max(0, y0);
    x1 = Math.min(this.canvas.width, x1);
    y1 = Math.min(this.canvas.height, y1);
    if (x1 <= x0 || y1 <= y0) return;
    const m = this.module;
    const i32 = m.HEAP32,
      f32 = m.HEAPF32,
      u32 = m.HEAPU32;
    this.cropX0 = x0;
    this.cropY0 = y0;
    this.cropX1 = x1;
    this.cropY1 = y1;
    this.blit(ctx, this.backdrop, 0, 0);
    let w = pointer >> 2;
    for (let n = 0; n < count; n++, w += ITEM_WORDS) {
      this.place(f32, w);
      this.extent(i32, f32, w, this.px, this.py, this.pw, this.ph);
      if (this.ex1 <= x0 || this.ex0 >= x1 || this.ey1 <= y0 || this.ey0 >= y1) continue;
      this.cropX0 = Math.max(x0, this.ex0);
      this.cropY0 = Math.max(y0, this.ey0);
      this.cropX1 = Math.min(x1, this.ex1);
      this.cropY1 = Math.min(y1, this.ey1);
      const kind = i32[w + KIND];
      const inside = f32[w + CLIP_W] <= 0 && this.ex0 >= x0 && this.ey0 >= y0 && this.ex1 <= x1 && this.ey1 <= y1;
      if (inside || this.croppable[kind] === 1) {
        this.handlers[kind].call(this, ctx, i32, f32, u32, w);
      } else {
        ctx.save();
        ctx.beginPath();
        ctx.rect(this.cropX0, this.cropY0, this.cropX1 - this.cropX0, this.cropY1 - this.cropY0);
        ctx.clip();
        this.handlers[kind].call(this, ctx, i32, f32, u32, w);
        ctx.restore();
      }
      this.cropX0 = x0;
      this.cropY0 = y0;
      this.cropX1 = x1;
      this.cropY1 = y1;
    }
  }

  // Sets ex0, ey0, ex1, ey1 to the device pixels the item at word w can
  // paint, given its box: the box (a text a quarter of its width more each
  // side and 0.6 of its letters' size above and below, a card its edge's
  // stroke), cut to its clip, with a pixel to spare.
  extent(i32, f32, w, px, py, pw, ph) {
    const s = this.scale,
      kind = i32[w + KIND];
    let spareX = 1,
      spareY = 1;
    if (kind === this.textKind) {
      spareX += Math.round(f32[w + W] * 0.25 * s);
      spareY += Math.ceil(f32[w + FONT_SIZE] * 0.6 * s);
    } else if (kind === this.cardKind) {
      spareX += Math.ceil(4 * s);
      spareY += Math.ceil(4 * s);
    }
    this.ex0 = px - spareX;
    this.ey0 = py - spareY;
    this.ex1 = px + pw + spareX;
    this.ey1 = py + ph + spareY;
    if (f32[w + CLIP_W] > 0) {
      const x = (f32[w + CLIP_X] * s + 0.5) | 0,
        y = (f32[w + CLIP_Y] * s + 0.5) | 0;
      this.ex0 = Math.max(this.ex0, x);
      this.ey0 = Math.max(this.ey0, y);
      this.ex1 = Math.min(this.ex1, ((f32[w + CLIP_X] + f32[w + CLIP_W]) * s + 0.5) | 0);
      this.ey1 = Math.min(this.ey1, ((f32[w + CLIP_Y] + f32[w + CLIP_H]) * s + 0.5) | 0);
    }
  }

  // Gathers the boxes where this frame differs from the shown one: where an
  // item that changed (its words, its display's words, its place in the
  // order) was and where it is, where one that went was, where a new one
  // is. Items are matched by their id. False when the frame is better
  // painted whole.
  findChanges(pointer, count) {
    const m = this.module;
    const i32 = m.HEAP32,
      f32 = m.HEAPF32;
    const shown = this.shownWords,
      shownF32 = this.shownF32,
      shownAt = this.shownAt,
      matched = this.matched;
    const displays = m._ft_displays() >> 2;
    this.dirtyCount = 0;
    matched.fill(0, 0, this.shownCount);
    let lastShown = -1;
    let w = pointer >> 2;
    for (let n = 0; n < count; n++, w += ITEM_WORDS) {
      const id = i32[w + ID];
      if (id < 0 || id >= shownAt.length) return false;
      const o = shownAt[id];
      if (o >= this.shownCount) return false;
      let same = o >= 0 && matched[o] === 0;
      if (same) {
        matched[o] = 1;
        if (o < lastShown) same = false;
        else lastShown = o;
      }
      const ow = o * ITEM_WORDS;
      for (let k = 0; same && k < ITEM_WORDS; k++) same = i32[w + k] === shown[ow + k];
      if (same && i32[w + KIND] === this.dotsKind) same = this.sameDisplay(i32, displays, i32[w + DOTS]);
      if (same) continue;
      if (o >= 0) this.addShownDirty(shown, shownF32, ow);
      this.place(f32, w);
      this.extent(i32, f32, w, this.px, this.py, this.pw, this.ph);
      this.addDirty();
    }
    for (let o = 0; o < this.shownCount; o++) if (matched[o] === 0) this.addShownDirty(shown, shownF32, o * ITEM_WORDS);
    let area = 0;
    const d = this.dirty;
    for (let r = 0; r < this.dirtyCount * 4; r += 4) area += (d[r + 2] - d[r]) * (d[r + 3] - d[r + 1]);
    return area <= MOST_DIRTY_FRACTION * this.canvas.width * this.canvas.height;
  }

  // Where the shown item at word o was painted.
  addShownDirty(shown, shownF32, o) {
    const s = this.scale;
    this.extent(
      shown,
      shownF32,
      o,
      (shownF32[o + X] * s + 0.5) | 0,
      (shownF32[o + Y] * s + 0.5) | 0,
      (shownF32[o + W] * s + 0.5) | 0,
      (shownF32[o + H] * s + 0.5) | 0,
    );
    this.addDirty();
  }

  sameDisplay(i32, displays, index) {
    if (index < 0) return true;
    const at = displays + index * DISPLAY_WORDS,
      o = index * DISPLAY_WORDS;
    if (o + DISPLAY_WORDS > this.shownDisplays.length) return false;
    for (let k = 0; k < DISPLAY_WORDS; k++) if (i32[at + k] !== this.shownDisplays[o + k]) return false;
    return true;
  }

  // Adds the extent to the boxes to repaint, merged with those it meets;
  // when there are boxes enough, with the one it grows least. (Boxes may
  // overlap: a place painted twice comes out the same.)
  addDirty() {
    let x0 = this.ex0,
      y0 = this.ey0,
      x1 = this.ex1,
      y1 = this.ey1;
    if (x1 <= x0 || y1 <= y0) return;
    const d = this.dirty;
    for (let r = 0; r < this.dirtyCount * 4;) {
      if (d[r] <= x1 && x0 <= d[r + 2] && d[r + 1] <= y1 && y0 <= d[r + 3]) {
        x0 = Math.min(x0, d[r]);
        y0 = Math.min(y0, d[r + 1]);
        x1 = Math.max(x1, d[r + 2]);
        y1 = Math.max(y1, d[r + 3]);
        // The merged box may now meet boxes already passed: take this one
        // out and look again from the start.
        this.dirtyCount--;
        const last = this.dirtyCount * 4;
        d[r] = d[last];
        d[r + 1] = d[last + 1];
        d[r + 2] = d[last + 2];
        d[r + 3] = d[last + 3];
        r = 0;
        continue;
      }
      r += 4;
    }
    let at = this.dirtyCount * 4;
    if (this.dirtyCount === MAX_DIRTY) {
      let growth = Infinity;
      for (let r = 0; r < MAX_DIRTY * 4; r += 4) {
        const grown =
          (Math.max(x1, d[r + 2]) - Math.min(x0, d[r])) * (Math.max(y1, d[r + 3]) - Math.min(y0, d[r + 1])) -
          (d[r + 2] - d[r]) * (d[r + 3] - d[r + 1]);
        if (grown < growth) {
          growth = grown;
          at = r;
        }
      }
      x0 = Math.min(x0, d[at]);
      y0 = Math.min(y0, d[at + 1]);
      x1 = Math.max(x1, d[at + 2]);
      y1 = Math.max(y1, d[at + 3]);
      this.dirtyCount--;
    }
    d[at] = x0;
    d[at + 1] = y0;
    d[at + 2] = x1;
    d[at + 3] = y1;
    this.dirtyCount++;
  }

  // Keeps the words of the frame now on the canvas.
  keepShown(pointer, count) {
    const m = this.module,
      i32 = m.HEAP32;
    const shownAt = this.shownAt;
    if (this.shownWords.length < count * ITEM_WORDS) {
      const buffer = new ArrayBuffer(Math.max(1024, count * 2) * ITEM_WORDS * 4);
      this.shownWords = new Int32Array(buffer);
      this.shownF32 = new Float32Array(buffer);
      this.matched = new Uint8Array(Math.max(1024, count * 2));
      this.shownCount = -1;
    }
    const shown = this.shownWords,
      displays = m._ft_displays() >> 2;
    if (this.shownCount < 0) shownAt.fill(-1);
    for (let o = 0; o < this.shownCount; o++) {
      const id = shown[o * ITEM_WORDS + ID];
      if (id >= 0 && id < shownAt.length) shownAt[id] = -1;
    }
    let w = pointer >> 2;
    for (let k = 0; k < count * ITEM_WORDS; k++) shown[k] = i32[w + k];
    // Where each id is in the shown frame; a frame with an id out of range
    // or twice over is painted whole next time.
    for (let n = 0; n < count; n++) {
      const id = shown[n * ITEM_WORDS + ID];
      if (id >= 0 && id < shownAt.length) shownAt[id] = shownAt[id] === -1 ? n : shownAt.length;
    }
    for (let n = 0; n < count; n++, w += ITEM_WORDS) {
      if (i32[w + KIND] !== this.dotsKind || i32[w + DOTS] < 0) continue;
      const o = i32[w + DOTS] * DISPLAY_WORDS;
      if (this.shownDisplays.length < o + DISPLAY_WORDS) {
        const grown = new Int32Array(o + DISPLAY_WORDS * 4);
        grown.set(this.shownDisplays);
        this.shownDisplays = grown;
      }
      for (let k = 0; k < DISPLAY_WORDS; k++) this.shownDisplays[o + k] = i32[displays + o + k];
    }
    this.shownCount = count;
  }

  drawBackdrop() {
    const m = this.module;
    this.placement = m._ft_placement();
    this.shownCount = -1;
    this.backdrop = makeCanvas(this.canvas.width, this.canvas.height);
    const ctx = this.backdrop.getContext('2d', { alpha: false });
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.backdrop.width, this.backdrop.height);
    ctx.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    this.paintList(ctx, m._ft_backdrop(), m._ft_backdrop_count(), false);
  }

  // Backdrop shapes, in design units: rounded boxes shaded from color at the
  // top to color2 at the bottom.
  box(ctx, i32, f32, u32, w) {
    const x = f32[w + X],
      y = f32[w + Y],
      width = f32[w + W],
      height = f32[w + H];
    const top = u32[w + COLOR],
      bottom = u32[w + COLOR2];
    if (top === bottom) {
      ctx.fillStyle = this.color(top);
    } else {
      const g = ctx.createLinearGradient(0, y, 0, y + height);
      g.addColorStop(0, this.color(top));
      g.addColorStop(1, this.color(bottom));
      ctx.fillStyle = g;
    }
    roundRectPath(ctx, x, y, width, height, f32[w + RADIUS]);
    ctx.fill();
  }

  // A win-line marker, in design units: an arrow pointing at the reels from
  // the side it stands on.
  marker(ctx, i32, f32, u32, w) {
    const x = f32[w + X],
      y = f32[w + Y],
      width = f32[w + W],
      height = f32[w + H];
    ctx.fillStyle = this.color(u32[w + COLOR]);
    ctx.beginPath();
    if (x < DESIGN_WIDTH / 2) {
      ctx.moveTo(x, y);
      ctx.lineTo(x + width, y + height / 2);
      ctx.lineTo(x, y + height);
    } else {
      ctx.moveTo(x + width, y);
      ctx.lineTo(x, y + height / 2);
      ctx.lineTo(x + width, y + height);
    }
    ctx.closePath();
    ctx.fill();
  }

  // A cell, a plate (rounded, as a held reel's tag) or the dimming of the screen.
  fill(ctx, i32, f32, u32, w) {
    const c = i32[w + COLOR];
    if ((c & 255) === 0) return;
    const x0 = Math.max(this.px, this.cropX0),
      y0 = Math.max(this.py, this.cropY0);
    const x1 = Math.min(this.px + this.pw, this.cropX1),
      y1 = Math.min(this.py + this.ph, this.cropY1);
    if (x1 <= x0 || y1 <= y0) return;
    ctx.fillStyle = this.colours.get(c);
    const radius = f32[w + RADIUS];
    if (radius <= 0) {
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      return;
    }
    // A rounded plate cut short is cut by the canvas.
    const cut = x0 !== this.px || y0 !== this.py || x1 !== this.px + this.pw || y1 !== this.py + this.ph;
    if (cut) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
    }
    roundRectPath(ctx, this.px, this.py, this.pw, this.ph, radius * this.scale);
    ctx.fill();
    if (cut) ctx.restore();
  }

  // Copies a bitmap at whole device pixels, only the part inside the crop
  // box: the same pixels a clip would leave, without the clip's saved state
  // (which the browser allocates afresh on every save).
  blit(ctx, bitmap, x, y) {
    const x0 = Math.max(x, this.cropX0),
      y0 = Math.max(y, this.cropY0);
    const x1 = Math.min(x + bitmap.width, this.cropX1),
      y1 = Math.min(y + bitmap.height, this.cropY1);
    if (x1 <= x0 || y1 <= y0) return;
    if (x0 === x && y0 === y && x1 - x0 === bitmap.width && y1 - y0 === bitmap.height) ctx.drawImage(bitmap, x, y);
    else ctx.drawImage(bitmap, x0 - x, y0 - y, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
  }

  artImage(name, symbol) {
    if (name === 'Symbol') return this.art.get(`assets/symbols/${SYMBOL_FILES[symbol]}.svg`);
    return this.art.get(ART_FILES[name]);
  }

  // The art drawn once at a size: stretched art in nine pieces so that its
  // corners stay round, the rest fitted and centred.
  raster(name, symbol, pw, ph) {
    const key = `${name}/${symbol}/${pw}x${ph}`;
    let out = this.rasters.get(key);
    if (out !== undefined) return out;
    out = makeCanvas(pw, ph);
    const ctx = out.getContext('2d');
    const img = name === 'Gloss' ? this.art.get(GLOSS_FILE) : this.artImage(name, symbol);
    if (img && (STRETCHED.has(name) || name === 'Gloss')) {
      const src = img.naturalWidth || 96;
      const corner = src * 0.3,
        dst = Math.min(pw, ph) * 0.3;
      const sx = [0, corner, src - corner, src],
        dx = [0, dst, pw - dst, pw],
        dy = [0, dst, ph - dst, ph];
      const square = this.square(name, img, src * 4);
      for (let r = 0; r < 3; r++) {
        for (let q = 0; q < 3; q++) {
          ctx.drawImage(
            square,
            sx[q] * 4,
            sx[r] * 4,
            (sx[q + 1] - sx[q]) * 4,
            (sx[r + 1] - sx[r]) * 4,
            dx[q],
            dy[r],
            dx[q + 1] - dx[q],
            dy[r + 1] - dy[r],
          );
        }
      }
    } else if (img) {
      const iw = img.naturalWidth || 1,
        ih = img.naturalHeight || 1;
      const fit = Math.min(pw / iw, ph / ih);
      ctx.drawImage(img, (pw - iw * fit) / 2, (ph - ih * fit) / 2, iw * fit, ih * fit);
    }
    this.rasters.set(key, out);
    return out;
  }

  // Stretched art drawn once, large, to cut its nine pieces from.
  square(name, img, size) {
    let out = this.squares.get(name);
    if (out === undefined) {
      out = makeCanvas(size, size);
      out.getContext('2d').drawImage(img, 0, 0, size, size);
      this.squares.set(name, out);
    }
    return out;
  }

  // A lamp, a button or a symbol lamp: its drawing in greys multiplied by its
  // colour, lit ones glowing, glass ones with their shine; made once for each
  // size and colour it takes.
  composite(ctx, i32, f32, u32, w) {
    const pw = this.pw,
      ph = this.ph,
      art = i32[w + ART],
      symbol = i32[w + SYMBOL],
      c = i32[w + COLOR];
    const slot = this.slot(i32[w + ID]);
    slot.fits(pw, ph, art, symbol, -1, 0);
    let bitmap = slot.find(c);
    if (bitmap === null)
      bitmap = slot.keep(c, this.sharedComposite(this.artNames[art], symbol, pw, ph, c, i32[w + LIT] !== 0));
    this.blit(ctx, bitmap, this.px, this.py);
  }

  // Lamps of one size and colour share one bitmap.
  sharedComposite(name, symbol, pw, ph, packed, lit) {
    const key = `${name}/${symbol}/${pw}x${ph}/${packed}/${lit}`;
    let bitmap = this.composites.get(key);
    if (bitmap === undefined) {
      bitmap = makeCanvas(pw, ph);
      this.makeComposite(bitmap, name, symbol, pw, ph, packed, lit);
      this.composites.set(key, bitmap);
    }
    return bitmap;
  }

  makeComposite(out, name, symbol, pw, ph, packed, lit) {
    const ctx = out.getContext('2d');
    const r = red(packed),
      g = green(packed),
      b = blue(packed),
      a = alpha(packed);
    const body = this.raster(name, symbol, pw, ph);
    ctx.drawImage(body, 0, 0);
    ctx.globalCompositeOperation = 'multiply';
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.fillRect(0, 0, pw, ph);
    ctx.globalCompositeOperation = 'destination-in';
    ctx.drawImage(body, 0, 0);
    if (lit && GLOWING.has(name)) {
      const glow = ctx.createRadialGradient(pw / 2, ph / 2, 0, pw / 2, ph / 2, Math.max(pw, ph) * 0.5);
      glow.addColorStop(0, `rgba(${((r + 510) / 3) | 0},${((g + 510) / 3) | 0},${((b + 510) / 3) | 0},0.9)`);
      glow.addColorStop(1, `rgba(${r},${g},${b},0)`);
      ctx.globalCompositeOperation = 'source-atop';
      ctx.fillStyle = glow;
      ctx.fillRect(0, 0, pw, ph);
    }
    ctx.globalCompositeOperation = 'source-over';
    // An unlit lamp or button is dim glass: it shines less.
    ctx.globalAlpha = !lit && GLOWING.has(name) ? UNLIT_SHINE : 1;
    if (GLASSY.has(name)) ctx.drawImage(this.raster('Gloss', 0, pw, ph), 0, 0);
    ctx.globalAlpha = 1;
    if (a >= 1) return;
    // The colour's opacity fades the whole lamp.
    ctx.globalCompositeOperation = 'destination-in';
    ctx.fillStyle = `rgba(0,0,0,${a})`;
    ctx.fillRect(0, 0, pw, ph);
    ctx.globalCompositeOperation = 'source-over';
  }

  font(size) {
    return `bold ${size}px ${FONT_FAMILY}`;
  }

  // A text, centred in its rectangle, on one line or wrapped; kept as a
  // bitmap until its words, colour or size change. It may stand a little
  // wider than its rectangle, as a caption on a narrow lamp does, and its
  // line taller: the view sizes letters by the width alone, so they are
  // drawn at their size however low the rectangle.
  text(ctx, i32, f32, u32, w) {
    const textId = i32[w + TEXT];
    if (textId < 0) return;
    const c = i32[w + COLOR],
      size = f32[w + FONT_SIZE];
    const slot = this.slot(i32[w + ID]);
    slot.fits(this.pw, this.ph, -1, -1, textId, size);
    let bitmap = slot.find(c);
    const width = f32[w + W],
      padX = Math.round(width * 0.25 * this.scale);
    const padY = Math.ceil(size * 0.6 * this.scale);
    if (bitmap === null) {
      bitmap = this.makeText(slot, c, this.pw + 2 * padX, this.ph + 2 * padY, this.texts[textId], size, f32[w + WRAP]);
    }
    this.blit(ctx, bitmap, this.px - padX + bitmap.inkX, this.py - padY + bitmap.inkY);
  }

  // Draws the text as it stands centred in a box of boxWidth x boxHeight,
  // into a bitmap of the part of that box its letters cover (most of the
  // box is empty, and bitmaps take the browser's memory): the letters are
  // placed in it by whole pixels, so they come out as in the whole box.
  makeText(slot, packed, boxWidth, boxHeight, words, size, wrap) {
    const s = this.scale;
    const font = this.font(size * s);
    const measure = this.measurer();
    measure.font = font;
    const lines = wrap > 0 ? this.wrap(measure, words, wrap * s) : [words];
    const lineHeight = size * 1.2 * s;
    const top = boxHeight / 2 - (lineHeight * (lines.length - 1)) / 2;
    let x0 = boxWidth,
      y0 = boxHeight,
      x1 = 0,
      y1 = 0;
    for (let i = 0; i < lines.length; i++) {
      const metrics = measure.measureText(lines[i]),
        y = top + i * lineHeight;
      // A line wider than the box is squeezed into it.
      const squeezed = metrics.width > boxWidth;
      x0 = Math.min(x0, squeezed ? 0 : boxWidth / 2 - metrics.actualBoundingBoxLeft);
      x1 = Math.max(x1, squeezed ? boxWidth : boxWidth / 2 + metrics.actualBoundingBoxRight);
      y0 = Math.min(y0, y - metrics.actualBoundingBoxAscent);
      y1 = Math.max(y1, y + metrics.actualBoundingBoxDescent);
    }
    // Room for the letters' soft edges.
    const spare = 2 + Math.ceil(size * s * 0.05);
    const left = Math.max(0, Math.floor(x0) - spare),
      right = Math.min(boxWidth, Math.ceil(x1) + spare);
    const above = Math.max(0, Math.floor(y0) - spare),
      below = Math.min(boxHeight, Math.ceil(y1) + spare);
    const out = slot.take(packed, Math.max(1, right - left), Math.max(1, below - above));
    out.inkX = left;
    out.inkY = above;
    const ctx = out.getContext('2d');
    ctx.font = font;
    ctx.fillStyle = this.color(packed);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    for (let i = 0; i < lines.length; i++)
      ctx.fillText(lines[i], boxWidth / 2 - left, top + i * lineHeight - above, boxWidth);
    return out;
  }

  // A context to measure letters with.
  measurer() {
    if (this.measuring === undefined) {
      this.measuring = makeCanvas(1, 1).getContext('2d');
      // Measured from where the letters are drawn from: centred, on the middle line.
      this.measuring.textAlign = 'center';
      this.measuring.textBaseline = 'middle';
    }
    return this.measuring;
  }

  wrap(ctx, words, width) {
    const lines = [];
    for (const paragraph of words.split('\n')) {
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tried = line ? `${line} ${word}` : word;
        if (line && ctx.measureText(tried).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = tried;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  // A dot-matrix display: the glass with every dot faint and the lit ones
  // bright, redrawn only when its text or colour changes.
  dots(ctx, i32, f32, u32, w) {
    const index = i32[w + DOTS];
    const d = (this.module._ft_displays() >> 2) + index * DISPLAY_WORDS;
    const c = i32[w + COLOR];
    let slot = this.displays[index];
    if (slot === undefined) {
      slot = new Slot();
      this.displays[index] = slot;
    }
    slot.fits(this.pw, this.ph, -1, -1, i32[d + D_TEXT], 0);
    let bitmap = slot.find(c);
    if (bitmap === null) {
      bitmap = slot.take(c, this.pw, this.ph);
      this.makeDots(bitmap, i32, f32, d, c);
    }
    this.blit(ctx, bitmap, this.px, this.py);
  }

  makeDots(out, i32, f32, d, packed) {
    const m = this.module;
    const width = f32[d + D_W],
      height = f32[d + D_H];
    const ctx = out.getContext('2d');
    ctx.setTransform(out.width / width, 0, 0, out.height / height, 0, 0);
    ctx.fillStyle = '#0b0704';
    roundRectPath(ctx, 0, 0, width, height, 8);
    ctx.fill();
    const columns = i32[d + D_COLUMNS],
      pitch = f32[d + D_PITCH];
    const ox = f32[d + D_ORIGIN_X],
      oy = f32[d + D_ORIGIN_Y];
    const bits = m.HEAPU8,
      at = i32[d + D_DOTS];
    const radius = pitch * 0.38;
    const faint = `rgba(${red(packed)},${green(packed)},${blue(packed)},0.12)`;
    for (const lit of [false, true]) {
      ctx.fillStyle = lit ? this.color(packed) : faint;
      ctx.beginPath();
      for (let col = 0; col < columns; col++) {
        const rows = bits[at + col];
        for (let row = 0; row < DOT_ROWS; row++) {
          if (((rows >> row) & 1) !== (lit ? 1 : 0)) continue;
          const cx = ox + (col + 0.5) * pitch,
            cy = oy + (row + 0.5) * pitch;
          ctx.moveTo(cx + radius, cy);
          ctx.arc(cx, cy, radius, 0, Math.PI * 2);
        }
      }
      ctx.fill();
    }
  }

  // Art that takes no colour, drawn at its item's size.
  plain(ctx, id, name, symbol) {
    const slot = this.slot(id);
    slot.fits(this.pw, this.ph, -1, symbol, -1, 0);
    let bitmap = slot.find(0);
    if (bitmap === null) bitmap = slot.keep(0, this.raster(name, symbol, this.pw, this.ph));
    this.blit(ctx, bitmap, this.px, this.py);
  }

  reelSymbol(ctx, i32, f32, u32, w) {
    this.plain(ctx, i32[w + ID], 'Symbol', i32[w + SYMBOL]);
  }

  // A number mark in the ink of the trail it climbs, or the bonus star.
  reelMark(ctx, i32, f32, u32, w) {
    const art = i32[w + ART],
      mark = i32[w + SYMBOL];
    if (art === this.bonusArt) {
      this.plain(ctx, i32[w + ID], 'BonusMark', 0);
      return;
    }
    const c = i32[w + COLOR];
    const slot = this.slot(i32[w + ID]);
    slot.fits(this.pw, this.ph, art, mark, -1, 0);
    let bitmap = slot.find(c);
    if (bitmap === null) {
      bitmap = slot.take(c, this.pw, this.ph);
      this.makeMark(bitmap, DIGITS[mark] || '', c, this.pw, this.ph);
    }
    this.blit(ctx, bitmap, this.px, this.py);
  }

  makeMark(out, digit, packed, pw, ph) {
    const ctx = out.getContext('2d');
    ctx.fillStyle = this.color(packed);
    ctx.beginPath();
    ctx.arc(pw / 2, ph / 2, pw / 2, 0, Math.PI * 2);
    ctx.fill();
    ctx.fillStyle = '#fff';
    ctx.font = this.font(ph * 0.7);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(digit, pw / 2, ph / 2 + ph * 0.04);
  }

  // The curve of a reel: its window darkened towards the top and bottom.
  reelShade(ctx, i32, f32, u32, w) {
    const reel = i32[w + REEL];
    let shade = this.shades[reel];
    if (shade === undefined) {
      const band = Math.round(SHADE_HEIGHT * this.scale);
      const c = this.color(u32[w + COLOR]);
      const none = 'rgba(0,0,0,0)';
      const make = (from, to) => {
        const out = makeCanvas(this.pw, band);
        const g = out.getContext('2d');
        const gradient = g.createLinearGradient(0, 0, 0, band);
        gradient.addColorStop(0, from);
        gradient.addColorStop(1, to);
        g.fillStyle = gradient;
        g.fillRect(0, 0, this.pw, band);
        return out;
      };
      shade = { top: make(c, none), bottom: make(none, c), band };
      this.shades[reel] = shade;
    }
    this.blit(ctx, shade.top, this.px, this.py);
    this.blit(ctx, shade.bottom, this.px, this.py + this.ph - shade.band);
  }

  // A panel's or the advert's card: a dark card with a bright edge.
  card(ctx, i32, f32, u32, w) {
    const s = this.scale;
    const x = this.px,
      y = this.py,
      width = this.pw,
      height = this.ph;
    const advert = i32[w + ART] === this.advertCardArt;
    roundRectPath(ctx, x, y, width, height, 48 * s);
    ctx.fillStyle = advert ? '#12052a' : '#1d0e3a';
    ctx.fill();
    ctx.lineWidth = 8 * s;
    ctx.strokeStyle = advert ? '#5ce1ff' : GOLD;
    ctx.stroke();
    roundRectPath(ctx, x + 10 * s, y + 10 * s, width - 20 * s, height - 20 * s, 40 * s);
    ctx.lineWidth = 3 * s;
    ctx.strokeStyle = advert ? '#b48cff' : GOLD_DARK;
    ctx.stroke();
  }

  picture(ctx, i32, f32, u32, w) {
    this.plain(ctx, i32[w + ID], this.artNames[i32[w + ART]], i32[w + SYMBOL]);
  }
}
