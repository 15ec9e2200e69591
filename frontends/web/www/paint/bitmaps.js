// What the painter keeps between frames so that a frame allocates nothing:
// CSS colours by packed RGBA, and the bitmaps each drawn thing is copied
// from (a slot per item, holding the few colours a flashing lamp takes).

// A lamp that flashes takes two colours; a few more room for the rest.
const COLOURS_PER_ITEM = 4;

export const red = (c) => c >>> 24;
export const green = (c) => (c >>> 16) & 255;
export const blue = (c) => (c >>> 8) & 255;
export const alpha = (c) => (c & 255) / 255;

// A canvas of w x h pixels, or more with `room`: its bitmap is its top left
// usedW x usedH pixels (all of it, unless it is reused for a smaller one).
export function makeCanvas(w, h, room = 1) {
  const c = document.createElement('canvas');
  c.usedW = Math.max(1, Math.ceil(w));
  c.usedH = Math.max(1, Math.ceil(h));
  c.width = Math.ceil(c.usedW * room);
  c.height = Math.ceil(c.usedH * room);
  // Where the bitmap stands in the box it was drawn for (a text's bitmap
  // keeps only the part its letters cover).
  c.inkX = 0;
  c.inkY = 0;
  return c;
}

// Gives a canvas's pixels back to the browser now, not when the collector
// finds it: every canvas's pixels count towards the memory at which the
// page's scripts are collected.
export function freeCanvas(c) {
  c.width = 0;
  c.height = 0;
  c.usedW = 0;
  c.usedH = 0;
}

// A cleared canvas for a bitmap of the given size: the one passed in when
// the bitmap fits in it (so that a text or a display redrawn often keeps
// its canvas, and the browser has no canvases to collect), else a new one:
// the first of its size exactly, one that outgrows it `room` times as large
// each way.
function canvasFor(reuse, w, h, room) {
  w = Math.max(1, Math.ceil(w));
  h = Math.max(1, Math.ceil(h));
  if (reuse === null) return makeCanvas(w, h);
  if (reuse.width < w || reuse.height < h) return makeCanvas(w, h, room);
  const ctx = reuse.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = 'source-over';
  ctx.clearRect(0, 0, reuse.width, reuse.height);
  reuse.usedW = w;
  reuse.usedH = h;
  return reuse;
}

export function roundRectPath(ctx, x, y, w, h, r) {
  r = Math.max(0, Math.min(r, w / 2, h / 2));
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}

// CSS colours by packed RGBA, kept in a small open-addressed table of
// int32 keys, so that looking one up allocates nothing.
export class ColourTable {
  constructor() {
    this.size = 2048;
    this.keys = new Int32Array(this.size);
    this.used = new Uint8Array(this.size);
    this.css = new Array(this.size).fill('');
    this.count = 0;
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
    this.count++;
    return css;
  }

  clear() {
    this.used.fill(0);
    this.count = 0;
  }
}

// What a drawn thing was made for, and the bitmaps of the colours it takes.
export class Slot {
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

  // The canvas of its own to draw the bitmap of a new colour into (cleared);
  // a new one with `room` to spare (for a bitmap whose size changes).
  take(colour, w, h, room = 1) {
    const i = this.next;
    this.next = (i + 1) % COLOURS_PER_ITEM;
    this.colours[i] = colour;
    this.valid[i] = 1;
    this.bitmaps[i] = canvasFor(this.owned ? this.bitmaps[i] : null, w, h, room);
    this.owned = true;
    return this.bitmaps[i];
  }
}

// The slot of each index (an item's id, a display's number), made on first use.
export class Slots {
  constructor() {
    this.list = [];
  }

  get(index) {
    let s = this.list[index];
    if (s === undefined) {
      s = new Slot();
      this.list[index] = s;
    }
    return s;
  }

  clear() {
    this.list.length = 0;
  }
}
