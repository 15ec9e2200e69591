// The dot-matrix displays: the glass with every dot faint and the lit ones
// bright, drawn into a bitmap of the display's own and redrawn only when its
// text or colour changes.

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
import { blue, green, red, roundRectPath } from './bitmaps.js';

function makeDots(p, out, i32, f32, d, packed) {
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
  const bits = p.module.HEAPU8,
    at = i32[d + D_DOTS];
  const radius = pitch * 0.38;
  const faint = `rgba(${red(packed)},${green(packed)},${blue(packed)},0.12)`;
  for (const lit of [false, true]) {
    ctx.fillStyle = lit ? p.color(packed) : faint;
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
    makeDots(p, bitmap, i32, f32, d, c);
  }
  p.blit(ctx, bitmap, p.px, p.py);
}
