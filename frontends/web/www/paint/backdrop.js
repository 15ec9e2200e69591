// The cabinet behind the items, kept in pieces instead of as a second canvas
// the size of the screen: most of it is plain colour, which is kept as a
// colour; the rest (gradients, curves, edges) is kept as strips of pixels
// packed into one smaller canvas. Putting a part of it back on the screen
// gives the very pixels the whole drawing had there.

import { freeCanvas, makeCanvas } from './bitmaps.js';

// The cabinet is looked at in squares of this many device pixels.
const TILE = 16;
// A run's words: where it starts and ends along its band, its colour's
// number (-1 for pixels), and where its pixels are in the strips canvas.
const RUN_X0 = 0,
  RUN_X1 = 1,
  RUN_COLOUR = 2,
  RUN_AT_X = 3,
  RUN_AT_Y = 4,
  RUN_WORDS = 5;

export class Backdrop {
  constructor() {
    this.width = 0;
    this.height = 0;
    // Each band of TILE rows is a list of runs left to right: runs of
    // squares of one colour, and runs of squares of pixels.
    this.bandStart = new Int32Array(1);
    this.runs = new Int32Array(0);
    this.colours = [];
    this.strips = null;
    this.ready = false;
  }

  // Nothing kept: the cabinet is drawn again before the next frame.
  forget() {
    if (this.strips !== null) freeCanvas(this.strips);
    this.strips = null;
    this.ready = false;
  }

  // Keeps the cabinet drawn on `full` (opaque, the size of the screen).
  keep(full) {
    this.forget();
    const width = full.width,
      height = full.height;
    const buffer = full.getContext('2d').getImageData(0, 0, width, height).data.buffer;
    const pixels = new Uint32Array(buffer);
    const bands = Math.ceil(height / TILE),
      across = Math.ceil(width / TILE);
    // The colour of each square, or -1 where its pixels differ.
    const square = new Int32Array(across);
    const runs = [];
    const colourIndex = new Map();
    this.colours = [];
    this.bandStart = new Int32Array(bands + 1);
    let stripX = 0,
      stripY = 0;
    for (let b = 0; b < bands; b++) {
      this.bandStart[b] = runs.length / RUN_WORDS;
      const y0 = b * TILE,
        y1 = Math.min(height, y0 + TILE);
      for (let t = 0; t < across; t++)
        square[t] = plainColour(pixels, width, t * TILE, y0, Math.min(width, t * TILE + TILE), y1);
      for (let t = 0; t < across;) {
        let end = t + 1;
        while (
          end < across &&
          (square[end] === -1) === (square[t] === -1) &&
          (square[t] === -1 || square[end] === square[t])
        )
          end++;
        const x0 = t * TILE,
          x1 = Math.min(width, end * TILE);
        if (square[t] !== -1) {
          if (!colourIndex.has(square[t])) {
            colourIndex.set(square[t], this.colours.length);
            this.colours.push(cssOf(square[t]));
          }
          runs.push(x0, x1, colourIndex.get(square[t]), 0, 0);
        } else {
          // Strips are packed in rows as wide as the screen; a run that
          // does not fit in what is left of a row goes on in the next one.
          for (let x = x0; x < x1;) {
            if (stripX === width) {
              stripX = 0;
              stripY += TILE;
            }
            const piece = Math.min(x1 - x, width - stripX);
            runs.push(x, x + piece, -1, stripX, stripY);
            stripX += piece;
            x += piece;
          }
        }
        t = end;
      }
    }
    this.bandStart[bands] = runs.length / RUN_WORDS;
    // The screen's worth of pixels read goes now, not when collected.
    if (typeof buffer.transfer === 'function') buffer.transfer(0);
    this.runs = Int32Array.from(runs);
    const stripsHeight = stripX === 0 ? stripY : stripY + TILE;
    if (stripsHeight > 0) {
      this.strips = makeCanvas(width, stripsHeight);
      const ctx = this.strips.getContext('2d', { alpha: false });
      for (let b = 0; b < bands; b++) {
        const y = b * TILE,
          h = Math.min(height, y + TILE) - y;
        for (let r = this.bandStart[b] * RUN_WORDS; r < this.bandStart[b + 1] * RUN_WORDS; r += RUN_WORDS) {
          if (this.runs[r + RUN_COLOUR] !== -1) continue;
          const x = this.runs[r + RUN_X0],
            w = this.runs[r + RUN_X1] - x;
          ctx.drawImage(full, x, y, w, h, this.runs[r + RUN_AT_X], this.runs[r + RUN_AT_Y], w, h);
        }
      }
    }
    this.width = width;
    this.height = height;
    this.ready = true;
  }

  // The device pixels kept (the strips; a colour takes next to nothing).
  bytes() {
    return this.strips === null ? 0 : this.strips.width * this.strips.height * 4;
  }

  // Puts the cabinet back over [x0, x1) x [y0, y1) of the screen.
  restore(ctx, x0, y0, x1, y1) {
    const runs = this.runs,
      last = Math.min(Math.ceil(y1 / TILE), this.bandStart.length - 1);
    for (let b = Math.max(0, Math.floor(y0 / TILE)); b < last; b++) {
      const top = Math.max(y0, b * TILE),
        bottom = Math.min(y1, b * TILE + TILE, this.height);
      if (bottom <= top) continue;
      for (let r = this.bandStart[b] * RUN_WORDS; r < this.bandStart[b + 1] * RUN_WORDS; r += RUN_WORDS) {
        if (runs[r + RUN_X1] <= x0) continue;
        if (runs[r + RUN_X0] >= x1) break;
        const left = Math.max(x0, runs[r + RUN_X0]),
          right = Math.min(x1, runs[r + RUN_X1]);
        const colour = runs[r + RUN_COLOUR];
        if (colour !== -1) {
          ctx.fillStyle = this.colours[colour];
          ctx.fillRect(left, top, right - left, bottom - top);
        } else {
          ctx.drawImage(
            this.strips,
            runs[r + RUN_AT_X] + left - runs[r + RUN_X0],
            runs[r + RUN_AT_Y] + top - b * TILE,
            right - left,
            bottom - top,
            left,
            top,
            right - left,
            bottom - top,
          );
        }
      }
    }
  }
}

// The colour every pixel of [x0, x1) x [y0, y1) has, as 0xRRGGBB, or -1.
function plainColour(pixels, width, x0, y0, x1, y1) {
  const first = pixels[y0 * width + x0];
  for (let y = y0; y < y1; y++) {
    for (let i = y * width + x0, end = y * width + x1; i < end; i++) if (pixels[i] !== first) return -1;
  }
  // The pixels are bytes R, G, B, A in memory order.
  return ((first & 255) << 16) | (first & 0xff00) | ((first >>> 16) & 255);
}

function cssOf(rgb) {
  return `rgb(${rgb >>> 16},${(rgb >>> 8) & 255},${rgb & 255})`;
}
