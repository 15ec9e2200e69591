// The game's drawings: which file each art name of the draw list is drawn
// from, loading them, and drawing them once at each size they are shown at
// (lamps and buttons also once in each colour), to be copied after that.

import { ART, COLOR, ID, LIT, SYMBOL } from './items.js';
import { alpha, blue, freeCanvas, green, makeCanvas, red } from './bitmaps.js';

const SYMBOL_FILES = ['', 'cherry', 'lemon', 'orange', 'plum', 'straw', 'melon', 'bell', 'bar', 'seven', 'diamond'];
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

// The art drawn at the sizes and in the colours the screen shows it.
export class ArtBitmaps {
  constructor(art) {
    this.art = art;
    this.rasters = new Map(); // art drawn at one size, by name and size
    this.squares = new Map(); // stretched art drawn large, by name
    this.composites = new Map(); // lamps by art, size and colour
  }

  // The screen's size changed: every size drawn at is gone.
  resized() {
    this.rasters.clear();
    this.composites.clear();
  }

  // A frame is painted: the large drawings the rasters were cut from are
  // let go (a new size, rarely needed, draws its own again).
  painted() {
    if (this.squares.size === 0) return;
    this.squares.forEach(freeCanvas);
    this.squares.clear();
  }

  image(name, symbol) {
    if (name === 'Gloss') return this.art.get(GLOSS_FILE);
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
    const img = this.image(name, symbol);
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

  // Lamps of one size and colour share one bitmap.
  composite(name, symbol, pw, ph, packed, lit) {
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
}

// The painter's handlers of art items. Each draws the item at word w into
// p's box of device pixels (p.px, p.py, p.pw, p.ph).

// A lamp, a button or a symbol lamp: its drawing in greys multiplied by its
// colour, lit ones glowing, glass ones with their shine; made once for each
// size and colour it takes.
export function lamp(p, ctx, i32, f32, u32, w) {
  const pw = p.pw,
    ph = p.ph,
    art = i32[w + ART],
    symbol = i32[w + SYMBOL],
    c = i32[w + COLOR];
  const slot = p.slots.get(i32[w + ID]);
  slot.fits(pw, ph, art, symbol, -1, 0);
  let bitmap = slot.find(c);
  if (bitmap === null)
    bitmap = slot.keep(c, p.bitmaps.composite(p.artNames[art], symbol, pw, ph, c, i32[w + LIT] !== 0));
  p.blit(ctx, bitmap, p.px, p.py);
}

// Art that takes no colour, drawn at its item's size.
export function plainArt(p, ctx, id, name, symbol) {
  const slot = p.slots.get(id);
  slot.fits(p.pw, p.ph, -1, symbol, -1, 0);
  let bitmap = slot.find(0);
  if (bitmap === null) bitmap = slot.keep(0, p.bitmaps.raster(name, symbol, p.pw, p.ph));
  p.blit(ctx, bitmap, p.px, p.py);
}

export function reelSymbol(p, ctx, i32, f32, u32, w) {
  plainArt(p, ctx, i32[w + ID], 'Symbol', i32[w + SYMBOL]);
}

export function picture(p, ctx, i32, f32, u32, w) {
  plainArt(p, ctx, i32[w + ID], p.artNames[i32[w + ART]], i32[w + SYMBOL]);
}
