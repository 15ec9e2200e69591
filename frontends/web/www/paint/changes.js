// Painting only what changed: the words of the frame now on the canvas, and
// the boxes of device pixels where the next frame differs from it. A frame
// in which little moves thus makes few calls of the canvas (each of which
// allocates a little inside the browser).
//
// Index of this file:
// - extent, extentOf: the device pixels an item can paint
// - find, sameDisplay: where this frame differs from the shown one
// - addDirty: the boxes to repaint, merged
// - keep: the words of the frame now on the canvas

import {
  CLIP_H,
  CLIP_W,
  CLIP_X,
  CLIP_Y,
  DISPLAY_WORDS,
  DOTS,
  FONT_SIZE,
  H,
  ID,
  ITEM_WORDS,
  KIND,
  W,
  X,
  Y,
} from './items.js';
import { TEXT_SPARE_HEIGHT, TEXT_SPARE_WIDTH } from './text.js';

// A frame that changes in more places than this, or over more than a
// fraction of the screen, is painted whole.
const MAX_DIRTY = 16;
const MAX_ITEM_ID = 8192;
const MOST_DIRTY_FRACTION = 0.4;

// How far a card's edge (its stroke, smoothed) reaches outside its box, in
// device pixels.
export function cardEdge(scale) {
  return 1 + Math.ceil(4 * scale);
}

export class FrameChanges {
  constructor(kindNames) {
    this.textKind = kindNames.indexOf('Text');
    this.cardKind = kindNames.indexOf('Card');
    this.dotsKind = kindNames.indexOf('DotDisplay');
    // Device pixels per design unit.
    this.scale = 1;
    // The frame on the canvas: its items' words and its displays' words.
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
  }

  // Nothing on the canvas can be relied on: the next frame is painted whole.
  forget() {
    this.shownCount = -1;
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
      spareX += Math.round(f32[w + W] * TEXT_SPARE_WIDTH * s);
      spareY += Math.ceil(f32[w + FONT_SIZE] * TEXT_SPARE_HEIGHT * s);
    } else if (kind === this.cardKind) {
      spareX = cardEdge(s);
      spareY = spareX;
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

  // The extent of the item at word w of these words, from its box in whole
  // device pixels (as the painter places it).
  extentOf(i32, f32, w) {
    const s = this.scale;
    this.extent(
      i32,
      f32,
      w,
      (f32[w + X] * s + 0.5) | 0,
      (f32[w + Y] * s + 0.5) | 0,
      (f32[w + W] * s + 0.5) | 0,
      (f32[w + H] * s + 0.5) | 0,
    );
  }

  // Gathers the boxes where this frame differs from the shown one: where an
  // item that changed (its words, its display's words, its place in the
  // order) was and where it is, where one that went was, where a new one
  // is. Items are matched by their id. False when the frame is better
  // painted whole (the canvas is width x height).
  find(m, pointer, count, width, height) {
    if (this.shownCount < 0) return false;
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
      if (o >= 0) {
        this.extentOf(shown, shownF32, ow);
        this.addDirty();
      }
      this.extentOf(i32, f32, w);
      this.addDirty();
    }
    for (let o = 0; o < this.shownCount; o++) {
      if (matched[o] !== 0) continue;
      this.extentOf(shown, shownF32, o * ITEM_WORDS);
      this.addDirty();
    }
    let area = 0;
    const d = this.dirty;
    for (let r = 0; r < this.dirtyCount * 4; r += 4) area += (d[r + 2] - d[r]) * (d[r + 3] - d[r + 1]);
    return area <= MOST_DIRTY_FRACTION * width * height;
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
  keep(m, pointer, count) {
    const i32 = m.HEAP32;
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
}
