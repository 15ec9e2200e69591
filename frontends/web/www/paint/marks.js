// What is drawn on and over the reels besides their symbols: the number
// marks of the trails (in the ink of the trail a mark climbs) and the bonus
// star, and the shading that curves each reel's window.

import { ART, COLOR, ID, REEL, SYMBOL } from './items.js';
import { makeCanvas } from './bitmaps.js';
import { plainArt } from './art.js';
import { font, inked } from './text.js';

const DIGITS = ['', '1', '2', '3'];
const SHADE_HEIGHT = 60;

function makeMark(p, out, digit, packed, pw, ph) {
  const ctx = p.words.pen(pw, ph);
  ctx.fillStyle = p.color(packed);
  ctx.beginPath();
  ctx.arc(pw / 2, ph / 2, pw / 2, 0, Math.PI * 2);
  ctx.fill();
  ctx.fillStyle = '#fff';
  ctx.font = font(ph * 0.7);
  ctx.fillText(digit, pw / 2, ph / 2 + ph * 0.04);
  inked(p, out, pw, ph);
}

// The painter's handler of a reel mark: a number mark, or the bonus star.
export function reelMark(p, ctx, i32, f32, u32, w) {
  const art = i32[w + ART],
    mark = i32[w + SYMBOL];
  if (art === p.bonusArt) {
    plainArt(p, ctx, i32[w + ID], 'BonusMark', 0);
    return;
  }
  const c = i32[w + COLOR];
  const slot = p.slots.get(i32[w + ID]);
  slot.fits(p.pw, p.ph, art, mark, -1, 0);
  let bitmap = slot.find(c);
  if (bitmap === null) bitmap = slot.keep(c, sharedMark(p, mark, c));
  p.blit(ctx, bitmap, p.px, p.py);
}

// Marks come and go with the symbols they ride on: those of one size, number
// and ink share one bitmap.
function sharedMark(p, mark, packed) {
  const key = `${p.pw}x${p.ph}/${mark}/${packed}`;
  let bitmap = p.marks.get(key);
  if (bitmap === undefined) {
    bitmap = makeCanvas(p.pw, p.ph);
    makeMark(p, bitmap, DIGITS[mark] || '', packed, p.pw, p.ph);
    p.marks.set(key, bitmap);
  }
  return bitmap;
}

// The painter's handler of a reel's shade: its window darkened towards the
// top and bottom, drawn once for each reel.
export function reelShade(p, ctx, i32, f32, u32, w) {
  const reel = i32[w + REEL];
  let shade = p.shades[reel];
  if (shade === undefined) {
    const band = Math.round(SHADE_HEIGHT * p.scale);
    const c = p.color(u32[w + COLOR]);
    const none = 'rgba(0,0,0,0)';
    const make = (from, to) => {
      const out = makeCanvas(p.pw, band);
      const g = out.getContext('2d');
      const gradient = g.createLinearGradient(0, 0, 0, band);
      gradient.addColorStop(0, from);
      gradient.addColorStop(1, to);
      g.fillStyle = gradient;
      g.fillRect(0, 0, p.pw, band);
      return out;
    };
    shade = { top: make(c, none), bottom: make(none, c), band };
    p.shades[reel] = shade;
  }
  p.blit(ctx, shade.top, p.px, p.py);
  p.blit(ctx, shade.bottom, p.px, p.py + p.ph - shade.band);
}
