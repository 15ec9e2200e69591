// Paints the game's draw list on a Canvas 2D. The list is read straight out
// of the module's memory through typed-array views; everything that looks
// the same from frame to frame (the cabinet, a lamp in a colour, a text, a
// display's dots, a reel's mark) is drawn once into a bitmap of its own and
// copied after that, at whole device pixels. A frame thus calls little more
// than drawImage with small integers, and allocates nothing: no strings, no
// objects, no boxed numbers.
//
// This file holds the frame and the plain shapes; each other job is a
// module of paint/: the list's words (items.js), the art (art.js), the
// colours and bitmaps kept (bitmaps.js), the cabinet behind the items
// (backdrop.js), what changed (changes.js), the
// texts (text.js), the dot-matrix displays (dots.js) and the reels' marks
// (marks.js). Every item's handler is called as handler(painter, ctx, i32,
// f32, u32, w) with the painter's px, py, pw, ph set to the item's box.
//
// Index of this file:
// - the painter: its caches, resize, the texts
// - a frame: the cabinet, the parts that changed, clipping, blit
// - the plain shapes: boxes, win-line markers, fills, cards

import {
  ART,
  CLIP_H,
  CLIP_W,
  CLIP_X,
  CLIP_Y,
  COLOR,
  COLOR2,
  DESIGN_WIDTH,
  H,
  ID,
  ITEM_WORDS,
  KIND,
  RADIUS,
  REEL,
  W,
  X,
  Y,
} from './paint/items.js';
import { ArtBitmaps, lamp, picture, reelSymbol } from './paint/art.js';
import { Backdrop } from './paint/backdrop.js';
import { ColourTable, Slots, freeCanvas, makeCanvas, roundRectPath } from './paint/bitmaps.js';
import { FrameChanges, cardEdge } from './paint/changes.js';
import { dots } from './paint/dots.js';
import { reelMark, reelShade } from './paint/marks.js';
import { Texts, text } from './paint/text.js';

export { DESIGN_WIDTH } from './paint/items.js';
export { loadArt } from './paint/art.js';

const GOLD = '#f2c14e',
  GOLD_DARK = '#8a5a12';

// ---------------------------------------------------------------------------
// The painter
// ---------------------------------------------------------------------------

export class Painter {
  constructor(canvas, module, art, kindNames, artNames) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.module = module;
    this.scale = 1;
    this.words = new Texts();
    // The texts by number (the page reads them too).
    this.texts = this.words.list;
    this.colours = new ColourTable();
    this.bitmaps = new ArtBitmaps(art);
    this.slots = new Slots(); // by item id
    this.displaySlots = new Slots(); // by display number
    this.dotFaces = []; // by display number (paint/dots.js)
    this.shades = []; // by reel
    this.marks = new Map(); // the reels' number marks, by size, number and ink
    this.backdrop = new Backdrop();
    // The view's placement the cabinet was drawn for.
    this.placement = -1;
    this.changes = new FrameChanges(kindNames);
    // The handler of each kind of item, by the number the list uses for it.
    const handlers = {
      Cabinet: box,
      Board: box,
      TitlePlate: box,
      GamblePanel: box,
      ReelFrame: box,
      ReelWindow: box,
      LcdBezel: box,
      Socket: box,
      Slot: box,
      DisplayFrame: box,
      CounterWindow: box,
      WinLineMarker: marker,
      Lamp: lamp,
      SymbolLamp: lamp,
      Button: lamp,
      Highlight: fill,
      Dim: fill,
      Text: text,
      DotDisplay: dots,
      ReelSymbol: reelSymbol,
      ReelMark: reelMark,
      ReelShade: reelShade,
      Card: card,
      Picture: picture,
    };
    this.handlers = kindNames.map((name) => handlers[name] || fill);
    // Kinds whose handler draws through blit or a cropped fill; the rest
    // (the cabinet's shapes, drawn once in design units) are clipped by the
    // canvas when only part of them is drawn.
    const uncropped = new Set([box, marker]);
    this.croppable = Uint8Array.from(this.handlers, (h) => (uncropped.has(h) ? 0 : 1));
    // The part of the canvas being drawn, in device pixels.
    this.cropX0 = 0;
    this.cropY0 = 0;
    this.cropX1 = 0;
    this.cropY1 = 0;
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

  // The canvas now covers cssWidth x cssHeight CSS pixels at this many device
  // pixels each, showing a design designWidth units wide.
  resize(cssWidth, cssHeight, dpr, designWidth = DESIGN_WIDTH) {
    const w = Math.round(cssWidth * dpr),
      h = Math.round(cssHeight * dpr);
    this.canvas.width = w;
    this.canvas.height = h;
    this.canvas.style.width = `${cssWidth}px`;
    this.canvas.style.height = `${cssHeight}px`;
    this.scale = w / designWidth;
    this.changes.scale = this.scale;
    this.slots.clear();
    this.words.resized();
    this.bitmaps.resized();
    this.displaySlots.clear();
    this.dotFaces.length = 0;
    this.backdrop.forget();
    this.shades.length = 0;
    this.marks.clear();
    this.changes.forget();
  }

  // The next frame is painted whole, whatever it shares with the canvas.
  forgetShown() {
    this.changes.forget();
  }

  color(packed) {
    return this.colours.get(packed | 0);
  }

  // The texts the list refers to by number; only new ones are decoded.
  syncTexts() {
    if (this.words.sync(this.module)) {
      this.slots.clear();
      this.changes.forget();
    }
  }

  // -------------------------------------------------------------------------
  // A frame
  // -------------------------------------------------------------------------

  // A frame: the cabinet (drawn once for each placement of the machine)
  // and this frame's items over it. Only the places where the frame differs
  // from the one on the canvas are painted again.
  paint(count) {
    const m = this.module,
      ctx = this.ctx,
      changes = this.changes;
    this.syncTexts();
    if (!this.backdrop.ready || this.placement !== m._ft_placement()) this.drawBackdrop();
    const pointer = m._ft_items();
    const width = this.canvas.width,
      height = this.canvas.height;
    if (!changes.find(m, pointer, count, width, height)) {
      this.paintPart(ctx, pointer, count, 0, 0, width, height);
    } else {
      const d = changes.dirty;
      for (let r = 0; r < changes.dirtyCount * 4; r += 4)
        this.paintPart(ctx, pointer, count, d[r], d[r + 1], d[r + 2], d[r + 3]);
    }
    changes.keep(m, pointer, count);
    this.bitmaps.painted();
  }

  // The cabinet, drawn once for each placement and kept in pieces
  // (paint/backdrop.js); the canvas it was drawn on goes at once.
  drawBackdrop() {
    this.placement = this.module._ft_placement();
    this.changes.forget();
    this.dotFaces.length = 0;
    const full = this.drawCabinet();
    this.backdrop.keep(full);
    freeCanvas(full);
  }

  // The cabinet on a canvas of its own, the size of the screen.
  drawCabinet() {
    const m = this.module;
    const full = makeCanvas(this.canvas.width, this.canvas.height);
    const ctx = full.getContext('2d', { alpha: false, willReadFrequently: true });
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, full.width, full.height);
    ctx.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    this.paintList(ctx, m._ft_backdrop(), m._ft_backdrop_count(), false);
    return full;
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
      this.handlers[i32[w + KIND]](this, ctx, i32, f32, u32, w);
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

  // Repaints the box [x0, x1) x [y0, y1): the cabinet, then every item that
  // reaches into it, cut to it.
  paintPart(ctx, pointer, count, x0, y0, x1, y1) {
    x0 = Math.max(0, x0);
    y0 = Math.max(0, y0);
    x1 = Math.min(this.canvas.width, x1);
    y1 = Math.min(this.canvas.height, y1);
    if (x1 <= x0 || y1 <= y0) return;
    const m = this.module,
      changes = this.changes;
    const i32 = m.HEAP32,
      f32 = m.HEAPF32,
      u32 = m.HEAPU32;
    this.cropX0 = x0;
    this.cropY0 = y0;
    this.cropX1 = x1;
    this.cropY1 = y1;
    this.backdrop.restore(ctx, x0, y0, x1, y1);
    let w = pointer >> 2;
    for (let n = 0; n < count; n++, w += ITEM_WORDS) {
      this.place(f32, w);
      changes.extent(i32, f32, w, this.px, this.py, this.pw, this.ph);
      const ex0 = changes.ex0,
        ey0 = changes.ey0,
        ex1 = changes.ex1,
        ey1 = changes.ey1;
      if (ex1 <= x0 || ex0 >= x1 || ey1 <= y0 || ey0 >= y1) continue;
      this.cropX0 = Math.max(x0, ex0);
      this.cropY0 = Math.max(y0, ey0);
      this.cropX1 = Math.min(x1, ex1);
      this.cropY1 = Math.min(y1, ey1);
      const kind = i32[w + KIND];
      const inside = f32[w + CLIP_W] <= 0 && ex0 >= x0 && ey0 >= y0 && ex1 <= x1 && ey1 <= y1;
      if (inside || this.croppable[kind] === 1) {
        this.handlers[kind](this, ctx, i32, f32, u32, w);
      } else {
        ctx.save();
        ctx.beginPath();
        ctx.rect(this.cropX0, this.cropY0, this.cropX1 - this.cropX0, this.cropY1 - this.cropY0);
        ctx.clip();
        this.handlers[kind](this, ctx, i32, f32, u32, w);
        ctx.restore();
      }
      this.cropX0 = x0;
      this.cropY0 = y0;
      this.cropX1 = x1;
      this.cropY1 = y1;
    }
  }

  // Copies a bitmap (the used part of its canvas) at whole device pixels,
  // only the part inside the crop box: the same pixels a clip would leave,
  // without the clip's saved state (which the browser allocates afresh on
  // every save).
  blit(ctx, bitmap, x, y) {
    const x0 = Math.max(x, this.cropX0),
      y0 = Math.max(y, this.cropY0);
    const x1 = Math.min(x + bitmap.usedW, this.cropX1),
      y1 = Math.min(y + bitmap.usedH, this.cropY1);
    if (x1 <= x0 || y1 <= y0) return;
    if (x0 === x && y0 === y && x1 - x0 === bitmap.width && y1 - y0 === bitmap.height) ctx.drawImage(bitmap, x, y);
    else ctx.drawImage(bitmap, x0 - x, y0 - y, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
  }
}

// ---------------------------------------------------------------------------
// The plain shapes
// ---------------------------------------------------------------------------

// Backdrop shapes, in design units: rounded boxes shaded from color at the
// top to color2 at the bottom.
function box(p, ctx, i32, f32, u32, w) {
  const x = f32[w + X],
    y = f32[w + Y],
    width = f32[w + W],
    height = f32[w + H];
  const top = u32[w + COLOR],
    bottom = u32[w + COLOR2];
  if (top === bottom) {
    ctx.fillStyle = p.color(top);
  } else {
    const g = ctx.createLinearGradient(0, y, 0, y + height);
    g.addColorStop(0, p.color(top));
    g.addColorStop(1, p.color(bottom));
    ctx.fillStyle = g;
  }
  roundRectPath(ctx, x, y, width, height, f32[w + RADIUS]);
  ctx.fill();
}

// A win-line marker, in design units: an arrow pointing at the reels from
// the side it stands on (beside reel 1 or reel 3).
function marker(p, ctx, i32, f32, u32, w) {
  const x = f32[w + X],
    y = f32[w + Y],
    width = f32[w + W],
    height = f32[w + H];
  ctx.fillStyle = p.color(u32[w + COLOR]);
  ctx.beginPath();
  if (i32[w + REEL] !== 3) {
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
function fill(p, ctx, i32, f32, u32, w) {
  const c = i32[w + COLOR];
  if ((c & 255) === 0) return;
  const x0 = Math.max(p.px, p.cropX0),
    y0 = Math.max(p.py, p.cropY0);
  const x1 = Math.min(p.px + p.pw, p.cropX1),
    y1 = Math.min(p.py + p.ph, p.cropY1);
  if (x1 <= x0 || y1 <= y0) return;
  ctx.fillStyle = p.colours.get(c);
  const radius = f32[w + RADIUS];
  if (radius <= 0) {
    ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    return;
  }
  // A rounded plate cut short is cut by the canvas.
  const cut = x0 !== p.px || y0 !== p.py || x1 !== p.px + p.pw || y1 !== p.py + p.ph;
  if (cut) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(x0, y0, x1 - x0, y1 - y0);
    ctx.clip();
  }
  roundRectPath(ctx, p.px, p.py, p.pw, p.ph, radius * p.scale);
  ctx.fill();
  if (cut) ctx.restore();
}

// A panel's or the advert's card: a dark card with a bright edge, drawn
// once into a bitmap of its own with room for the edge's stroke. Copied, it
// comes out the same however much of it a frame repaints (a path drawn
// under a clip is smoothed differently at its curves).
function card(p, ctx, i32, f32, u32, w) {
  const art = i32[w + ART];
  const slot = p.slots.get(i32[w + ID]);
  slot.fits(p.pw, p.ph, art, -1, -1, 0);
  const edge = cardEdge(p.scale);
  let bitmap = slot.find(0);
  if (bitmap === null) {
    bitmap = slot.take(0, p.pw + 2 * edge, p.ph + 2 * edge);
    drawCard(bitmap.getContext('2d'), p.scale, edge, edge, p.pw, p.ph, art === p.advertCardArt);
  }
  p.blit(ctx, bitmap, p.px - edge, p.py - edge);
}

function drawCard(ctx, s, x, y, width, height, advert) {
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
