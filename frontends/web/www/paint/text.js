// The words on the screen: the texts the draw list refers to by number,
// decoded once each, and each text item drawn once into a bitmap of the part
// its letters cover, kept until its words, colour or size change.

import { COLOR, FONT_SIZE, ID, TEXT, W, WRAP } from './items.js';
import { freeCanvas, makeCanvas } from './bitmaps.js';

const FONT_FAMILY = 'system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif';

export function font(size) {
  return `bold ${size}px ${FONT_FAMILY}`;
}

// A text stands this much of its width wider each side than its rectangle
// at most, and this much of its letters' size above and below.
export const TEXT_SPARE_WIDTH = 0.25;
export const TEXT_SPARE_HEIGHT = 0.6;
// A text's canvas that its words outgrow is made again this much larger each
// way, so that its next words (a counter's next figure) most often fit in it.
const TEXT_ROOM = 1.25;

export class Texts {
  constructor() {
    this.list = [];
    this.generation = -1;
    this.decoder = new TextDecoder();
    this.measuring = null;
    this.penCanvas = null;
  }

  // Decodes the texts the module numbered since the last call; true when
  // the numbering started again (every text drawn before is stale).
  sync(m) {
    const generation = m._ft_text_generation();
    const renumbered = generation !== this.generation;
    if (renumbered) {
      this.list.length = 0;
      this.generation = generation;
    }
    const count = m._ft_text_count();
    for (let id = this.list.length; id < count; id++) {
      const at = m._ft_text(id);
      this.list.push(this.decoder.decode(m.HEAPU8.subarray(at, at + m._ft_text_length(id))));
    }
    return renumbered;
  }

  // A context to measure letters with.
  measurer() {
    if (this.measuring === null) {
      this.measuring = makeCanvas(1, 1).getContext('2d');
      // Measured from where the letters are drawn from: centred, on the middle line.
      this.measuring.textAlign = 'center';
      this.measuring.textBaseline = 'middle';
    }
    return this.measuring;
  }

  // The screen's size changed: the pen is made again for the new size's letters.
  resized() {
    if (this.penCanvas !== null) freeCanvas(this.penCanvas);
    this.penCanvas = null;
  }

  // A canvas at least w x h, clear there, to draw letters on and copy them
  // into a bitmap of their own: a canvas that draws letters keeps its own
  // caches of their shapes (tens of KB each, in the browser's collected
  // heap, traced and moved by its major collections), so all the words
  // drawn on one canvas keep one set. One it is too small for is made again
  // with room to spare.
  pen(w, h) {
    let c = this.penCanvas;
    if (c === null || c.width < w || c.height < h) {
      const grown = makeCanvas(Math.max(w, c?.width ?? 0), Math.max(h, c?.height ?? 0), TEXT_ROOM);
      if (c !== null) freeCanvas(c);
      c = this.penCanvas = grown;
      const ctx = c.getContext('2d');
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
    }
    const ctx = c.getContext('2d');
    ctx.clearRect(0, 0, w, h);
    return ctx;
  }
}

// Copies the pen's top left w x h pixels into a cleared bitmap.
export function inked(p, out, w, h) {
  out.getContext('2d').drawImage(p.words.penCanvas, 0, 0, w, h, 0, 0, w, h);
  return out;
}

function wrap(ctx, words, width) {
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

// Draws the text as it stands centred in a box of boxWidth x boxHeight,
// into a bitmap of the part of that box its letters cover (most of the
// box is empty, and bitmaps take the browser's memory): the letters are
// placed in it by whole pixels, so they come out as in the whole box.
function makeText(p, slot, packed, boxWidth, boxHeight, words, size, wrapWidth) {
  const s = p.scale;
  const letters = font(size * s);
  const measure = p.words.measurer();
  measure.font = letters;
  const lines = wrapWidth > 0 ? wrap(measure, words, wrapWidth * s) : [words];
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
  const w = Math.max(1, right - left),
    h = Math.max(1, below - above);
  const out = slot.take(packed, w, h, TEXT_ROOM);
  out.inkX = left;
  out.inkY = above;
  const ctx = p.words.pen(w, h);
  ctx.font = letters;
  ctx.fillStyle = p.color(packed);
  for (let i = 0; i < lines.length; i++)
    ctx.fillText(lines[i], boxWidth / 2 - left, top + i * lineHeight - above, boxWidth);
  return inked(p, out, w, h);
}

// The painter's handler of a text item: centred in its rectangle, on one
// line or wrapped. It may stand a little wider than its rectangle, as a
// caption on a narrow lamp does, and its line taller: the view sizes letters
// by the width alone, so they are drawn at their size however low the
// rectangle.
export function text(p, ctx, i32, f32, u32, w) {
  const textId = i32[w + TEXT];
  if (textId < 0) return;
  const c = i32[w + COLOR],
    size = f32[w + FONT_SIZE];
  const slot = p.slots.get(i32[w + ID]);
  slot.fits(p.pw, p.ph, -1, -1, textId, size);
  let bitmap = slot.find(c);
  const padX = Math.round(f32[w + W] * TEXT_SPARE_WIDTH * p.scale);
  const padY = Math.ceil(size * TEXT_SPARE_HEIGHT * p.scale);
  if (bitmap === null) {
    bitmap = makeText(p, slot, c, p.pw + 2 * padX, p.ph + 2 * padY, p.texts[textId], size, f32[w + WRAP]);
  }
  p.blit(ctx, bitmap, p.px - padX + bitmap.inkX, p.py - padY + bitmap.inkY);
}
