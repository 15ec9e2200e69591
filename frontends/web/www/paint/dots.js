// The dot-matrix displays, drawn into a bitmap of the display's own and
// redrawn only when its text or colour changes. A display's face (the glass
// with every dot faint, and one lit dot) is drawn once for its size and
// colour, with the dots' places worked out once in whole device pixels; a
// change of text then copies the glass and the lit dot onto each lit place,
// and allocates nothing.

import {
  COLOR,
  DISPLAY_WORDS,
  DOTS,
  DOT_ROWS,
  D_COLUMNS,
  D_DOTS,
  D_H,
  D_ORIGIN_X,
  D_ORIGIN_Y,
  D_PITCH,
  D_TEXT,
  D_W,
} from './items.js';
import { blue, green, makeCanvas, red, roundRectPath } from './bitmaps.js';

// A display keeps the faces of this many colours (a flashing one takes two).
const FACES_PER_DISPLAY = 4;

// A display's glass and lit dot in one colour at one size, and where each
// column's and row's dot stands (the dot's top left corner).
class Face {
  constructor(p, f32, i32, d, packed) {
    const pw = p.pw,
      ph = p.ph;
    this.pw = pw;
    this.ph = ph;
    this.colour = packed;
    const columns = i32[d + D_COLUMNS];
    this.columns = columns;
    const sx = pw / f32[d + D_W],
      sy = ph / f32[d + D_H];
    const pitch = f32[d + D_PITCH];
    const radius = pitch * 0.38 * sx;
    // The lit dot, centred in a square of an even size.
    const half = Math.ceil(radius) + 1;
    this.dot = makeCanvas(2 * half, 2 * half);
    const dot = this.dot.getContext('2d');
    dot.fillStyle = p.color(packed);
    dot.beginPath();
    dot.arc(half, half, radius, 0, Math.PI * 2);
    dot.fill();
    this.xs = new Int32Array(columns);
    this.ys = new Int32Array(DOT_ROWS);
    for (let col = 0; col < columns; col++)
      this.xs[col] = Math.round((f32[d + D_ORIGIN_X] + (col + 0.5) * pitch) * sx) - half;
    for (let row = 0; row < DOT_ROWS; row++)
      this.ys[row] = Math.round((f32[d + D_ORIGIN_Y] + (row + 0.5) * pitch) * sy) - half;
    this.glass = makeCanvas(pw, ph);
    const glass = this.glass.getContext('2d');
    glass.setTransform(sx, 0, 0, sy, 0, 0);
    glass.fillStyle = '#0b0704';
    roundRectPath(glass, 0, 0, f32[d + D_W], f32[d + D_H], 8);
    glass.fill();
    glass.setTransform(1, 0, 0, 1, 0, 0);
    glass.fillStyle = `rgba(${red(packed)},${green(packed)},${blue(packed)},0.12)`;
    glass.beginPath();
    for (let col = 0; col < columns; col++) {
      for (let row = 0; row < DOT_ROWS; row++) {
        glass.moveTo(this.xs[col] + half + radius, this.ys[row] + half);
        glass.arc(this.xs[col] + half, this.ys[row] + half, radius, 0, Math.PI * 2);
      }
    }
    glass.fill();
  }

  fits(pw, ph, columns, packed) {
    return this.pw === pw && this.ph === ph && this.columns === columns && this.colour === packed;
  }
}

// The face of display `index` in this colour at the item's size, drawn if
// there is none yet.
function faceOf(p, f32, i32, d, index, packed) {
  let faces = p.dotFaces[index];
  if (faces === undefined) {
    faces = { list: [], next: 0 };
    p.dotFaces[index] = faces;
  }
  const columns = i32[d + D_COLUMNS];
  for (let i = 0; i < faces.list.length; i++) {
    if (faces.list[i].fits(p.pw, p.ph, columns, packed)) return faces.list[i];
  }
  const face = new Face(p, f32, i32, d, packed);
  faces.list[faces.next] = face;
  faces.next = (faces.next + 1) % FACES_PER_DISPLAY;
  return face;
}

function drawDots(p, out, face, i32, d) {
  const ctx = out.getContext('2d');
  ctx.drawImage(face.glass, 0, 0);
  const bits = p.module.HEAPU8,
    at = i32[d + D_DOTS];
  const xs = face.xs,
    ys = face.ys,
    dot = face.dot;
  for (let col = 0; col < face.columns; col++) {
    const rows = bits[at + col];
    for (let row = 0; row < DOT_ROWS; row++) {
      if (((rows >> row) & 1) === 1) ctx.drawImage(dot, xs[col], ys[row]);
    }
  }
}

// The painter's handler of a display item.
export function dots(p, ctx, i32, f32, u32, w) {
  const index = i32[w + DOTS];
  const d = (p.module._ft_displays() >> 2) + index * DISPLAY_WORDS;
  const c = i32[w + COLOR];
  const slot = p.displaySlots.get(index);
  slot.fits(p.pw, p.ph, -1, -1, i32[d + D_TEXT], 0);
  let bitmap = slot.find(c);
  if (bitmap === null) {
    bitmap = slot.take(c, p.pw, p.ph);
    drawDots(p, bitmap, faceOf(p, f32, i32, d, index, c), i32, d);
  }
  p.blit(ctx, bitmap, p.px, p.py);
}
