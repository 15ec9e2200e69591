// Paints the game's draw list on a Canvas 2D. The list is read straight out
// of the module's memory through typed-array views; everything that looks
// the same from frame to frame (the cabinet, a lamp in a colour, a text, a
// display's dots) is drawn once into a bitmap of its own and copied after
// that, so a frame is mostly drawImage calls and allocates nothing.

export const DESIGN_WIDTH = 1080;
export const DESIGN_HEIGHT = 1920;

// The words of one item of the draw list (frontends/web/BRIDGE.md).
const KIND = 0, ART = 1, LIT = 2, SYMBOL = 3, REEL = 4, ID = 5;
const X = 6, Y = 7, W = 8, H = 9, CLIP_X = 10, CLIP_Y = 11, CLIP_W = 12, CLIP_H = 13;
const COLOR = 14, COLOR2 = 15, RADIUS = 16, TEXT = 17, FONT_SIZE = 18, WRAP = 19, DOTS = 20;
export const ITEM_WORDS = 21;
// The words of one dot-matrix display.
const D_X = 0, D_Y = 1, D_W = 2, D_H = 3, D_COLUMNS = 4, D_PITCH = 5, D_ORIGIN_X = 6, D_ORIGIN_Y = 7;
const D_DOTS = 8, D_TEXT = 9;
export const DISPLAY_WORDS = 10;
const DOT_ROWS = 7;

export const FONT_FAMILY = 'system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif';
const SYMBOL_FILES = ['', 'cherry', 'lemon', 'orange', 'plum', 'straw', 'melon', 'bell', 'bar', 'seven', 'diamond'];
const SHADE_HEIGHT = 60;
const GOLD = '#f2c14e', GOLD_DARK = '#8a5a12';

// The art files each art name of the draw list is drawn from.
const ART_FILES = {
  Lamp: 'assets/lamp.svg',
  Button: 'assets/button.svg',
  PanelButton: 'assets/panel_button.svg',
  Exchange: 'assets/exchange.svg',
  BonusMark: 'assets/bonus.svg',
  AdvertPicture: 'assets/vortane.svg',
};
// Art stretched to its rectangle with its rounded corners kept; the rest is fitted.
const STRETCHED = new Set(['Lamp', 'Button', 'PanelButton']);
const GLASSY = new Set(['Lamp', 'Button', 'PanelButton']);
const GLOWING = new Set(['Lamp', 'Button']);

// Every file of art the painter needs, for the loader and the offline cache.
export function artFiles() {
  const files = Object.values(ART_FILES).concat(['assets/gloss.svg']);
  for (let s = 1; s < SYMBOL_FILES.length; s++) files.push(`assets/symbols/${SYMBOL_FILES[s]}.svg`);
  return files;
}

function loadImage(src) {
  const img = new Image();
  img.src = src;
  return img.decode().then(() => img, () => {
    throw new Error(`the picture ${src} is missing or damaged`);
  });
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
    this.colors = new Map(); // packed RGBA -> CSS colour
    this.composites = new Map(); // shape key -> Map(colour -> bitmap)
    this.textBitmaps = new Map(); // item id -> { key, bitmap }
    this.displayBitmaps = [];
    this.backdrop = null;
    this.shades = null;
    // The handler of each kind of item, by the number the list uses for it.
    const handlers = {
      Cabinet: this.box, Board: this.box, TitlePlate: this.box, GamblePanel: this.box, ReelFrame: this.box,
      ReelWindow: this.box, LcdBezel: this.box, Socket: this.box, Slot: this.box, DisplayFrame: this.box,
      CounterWindow: this.box, WinLineMarker: this.marker,
      Lamp: this.composite, SymbolLamp: this.composite, Button: this.composite,
      Highlight: this.fill, Dim: this.fill, Text: this.text, DotDisplay: this.dots,
      ReelSymbol: this.reelSymbol, ReelMark: this.reelMark, ReelShade: this.reelShade,
      Card: this.card, Picture: this.picture, Box: this.fill,
    };
    this.handlers = kindNames.map((name) => handlers[name] || this.fill);
    this.artNames = artNames;
    this.clipped = false;
    this.clipId = -1;
  }

  // The canvas now covers cssWidth x cssHeight CSS pixels at this many device pixels each.
  resize(cssWidth, cssHeight, dpr) {
    const w = Math.round(cssWidth * dpr), h = Math.round(cssHeight * dpr);
    this.canvas.width = w;
    this.canvas.height = h;
    this.canvas.style.width = `${cssWidth}px`;
    this.canvas.style.height = `${cssHeight}px`;
    this.scale = w / DESIGN_WIDTH;
    this.composites.clear();
    this.textBitmaps.clear();
    this.displayBitmaps.length = 0;
    this.backdrop = null;
    this.shades = null;
  }

  color(packed) {
    let css = this.colors.get(packed);
    if (css === undefined) {
      const r = packed >>> 24, g = (packed >>> 16) & 255, b = (packed >>> 8) & 255, a = packed & 255;
      css = `rgba(${r},${g},${b},${(a / 255).toFixed(3)})`;
      this.colors.set(packed, css);
    }
    return css;
  }

  // The texts the list refers to by number; only new ones are decoded.
  syncTexts() {
    const m = this.module;
    const generation = m._ft_text_generation();
    if (generation !== this.textGeneration) {
      this.texts.length = 0;
      this.textBitmaps.clear();
      this.textGeneration = generation;
    }
    const count = m._ft_text_count();
    for (let id = this.texts.length; id < count; id++) {
      const at = m._ft_text(id);
      this.texts.push(this.decoder.decode(m.HEAPU8.subarray(at, at + m._ft_text_length(id))));
    }
  }

  // Draws the items [at, at + count) of the list starting at byte `pointer`.
  paintList(ctx, pointer, count) {
    const m = this.module;
    const i32 = m.HEAP32, f32 = m.HEAPF32, u32 = m.HEAPU32;
    let w = pointer >> 2;
    for (let n = 0; n < count; n++, w += ITEM_WORDS) {
      if (f32[w + CLIP_W] > 0) this.clipTo(ctx, f32, w);
      else if (this.clipped) this.unclip(ctx);
      this.handlers[i32[w + KIND]].call(this, ctx, i32, f32, u32, w);
    }
    if (this.clipped) this.unclip(ctx);
  }

  clipTo(ctx, f32, w) {
    const key = f32[w + CLIP_X] * 4096 + f32[w + CLIP_Y];
    if (this.clipped && this.clipId === key) return;
    if (this.clipped) ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.rect(f32[w + CLIP_X], f32[w + CLIP_Y], f32[w + CLIP_W], f32[w + CLIP_H]);
    ctx.clip();
    this.clipped = true;
    this.clipId = key;
  }

  unclip(ctx) {
    ctx.restore();
    this.clipped = false;
  }

  // A whole frame: the cabinet (drawn once) and this frame's items over it.
  paint(count) {
    const m = this.module, ctx = this.ctx;
    this.syncTexts();
    if (this.backdrop === null) this.drawBackdrop();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(this.backdrop, 0, 0);
    ctx.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    this.paintList(ctx, m._ft_items(), count);
  }

  drawBackdrop() {
    const m = this.module;
    this.backdrop = makeCanvas(this.canvas.width, this.canvas.height);
    const ctx = this.backdrop.getContext('2d', { alpha: false });
    ctx.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT);
    this.paintList(ctx, m._ft_backdrop(), m._ft_backdrop_count());
  }

  // Backdrop shapes: rounded boxes shaded from color at the top to color2 at the bottom.
  box(ctx, i32, f32, u32, w) {
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
    const top = u32[w + COLOR], bottom = u32[w + COLOR2];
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

  // A win-line marker: an arrow pointing at the reels from the side it stands on.
  marker(ctx, i32, f32, u32, w) {
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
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

  fill(ctx, i32, f32, u32, w) {
    const c = u32[w + COLOR];
    if ((c & 255) === 0) return;
    ctx.fillStyle = this.color(c);
    ctx.fillRect(f32[w + X], f32[w + Y], f32[w + W], f32[w + H]);
  }

  artImage(name, symbol) {
    if (name === 'Symbol') return this.art.get(`assets/symbols/${SYMBOL_FILES[symbol]}.svg`);
    return this.art.get(ART_FILES[name]);
  }

  // A lamp, a button or a symbol lamp: its drawing in greys multiplied by its
  // colour, lit ones glowing, glass ones with their shine; made once for each
  // size and colour.
  composite(ctx, i32, f32, u32, w) {
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
    const pw = Math.round(width * this.scale), ph = Math.round(height * this.scale);
    const art = i32[w + ART], symbol = i32[w + SYMBOL], c = u32[w + COLOR];
    const shape = ((art * 16 + symbol) * 4096 + pw) * 4096 + ph;
    let byColour = this.composites.get(shape);
    if (byColour === undefined) {
      byColour = new Map();
      this.composites.set(shape, byColour);
    }
    let bitmap = byColour.get(c);
    if (bitmap === undefined) {
      bitmap = this.makeComposite(this.artNames[art], symbol, pw, ph, c, i32[w + LIT] !== 0);
      byColour.set(c, bitmap);
    }
    ctx.drawImage(bitmap, x, y, width, height);
  }

  drawArt(ctx, name, symbol, pw, ph) {
    const img = this.artImage(name, symbol);
    if (!img) return;
    if (STRETCHED.has(name)) {
      // Nine pieces: the corners stay round whatever the button's shape.
      const side = Math.min(pw, ph);
      const src = img.naturalWidth || 96;
      const corner = src * 0.3, dst = side * 0.3;
      const sx = [0, corner, src - corner, src], dx = [0, dst, pw - dst, pw];
      const dy = [0, dst, ph - dst, ph];
      for (let r = 0; r < 3; r++) {
        for (let q = 0; q < 3; q++) {
          ctx.drawImage(img, sx[q], sx[r], sx[q + 1] - sx[q], sx[r + 1] - sx[r], dx[q], dy[r], dx[q + 1] - dx[q],
            dy[r + 1] - dy[r]);
        }
      }
      return;
    }
    const iw = img.naturalWidth || 1, ih = img.naturalHeight || 1;
    const fit = Math.min(pw / iw, ph / ih);
    ctx.drawImage(img, (pw - iw * fit) / 2, (ph - ih * fit) / 2, iw * fit, ih * fit);
  }

  makeComposite(name, symbol, pw, ph, packed, lit) {
    // The art drawn once on its own: a stretched drawing is nine pieces, and
    // cutting the colour to its outline must take all of them in one pass.
    const shape = makeCanvas(pw, ph);
    this.drawArt(shape.getContext('2d'), name, symbol, pw, ph);
    const out = makeCanvas(pw, ph);
    const ctx = out.getContext('2d');
    const r = packed >>> 24, g = (packed >>> 16) & 255, b = (packed >>> 8) & 255, a = (packed & 255) / 255;
    ctx.drawImage(shape, 0, 0);
    ctx.globalCompositeOperation = 'multiply';
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.fillRect(0, 0, pw, ph);
    ctx.globalCompositeOperation = 'destination-in';
    ctx.drawImage(shape, 0, 0);
    ctx.globalCompositeOperation = 'source-over';
    if (lit && GLOWING.has(name)) {
      const glow = ctx.createRadialGradient(pw / 2, ph / 2, 0, pw / 2, ph / 2, Math.max(pw, ph) * 0.5);
      glow.addColorStop(0, `rgba(${(r + 2 * 255) / 3 | 0},${(g + 2 * 255) / 3 | 0},${(b + 2 * 255) / 3 | 0},0.9)`);
      glow.addColorStop(1, `rgba(${r},${g},${b},0)`);
      ctx.globalCompositeOperation = 'source-atop';
      ctx.fillStyle = glow;
      ctx.fillRect(0, 0, pw, ph);
      ctx.globalCompositeOperation = 'source-over';
    }
    if (GLASSY.has(name)) {
      const gloss = this.art.get('assets/gloss.svg');
      if (gloss) ctx.drawImage(gloss, 0, 0, pw, ph);
    }
    if (a >= 1) return out;
    // The colour's opacity fades the whole lamp.
    const faded = makeCanvas(pw, ph);
    const fctx = faded.getContext('2d');
    fctx.globalAlpha = a;
    fctx.drawImage(out, 0, 0);
    return faded;
  }

  font(size) {
    return `bold ${size}px ${FONT_FAMILY}`;
  }

  // A text, centred in its rectangle, on one line or wrapped; kept as a
  // bitmap until its words, colour or size change.
  text(ctx, i32, f32, u32, w) {
    const id = i32[w + ID], textId = i32[w + TEXT];
    if (textId < 0) return;
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
    const c = u32[w + COLOR], size = f32[w + FONT_SIZE];
    const key = (textId * 4294967296 + c) * 1 + size / 1024;
    let entry = this.textBitmaps.get(id);
    if (entry === undefined || entry.key !== key || entry.width !== width || entry.height !== height) {
      entry = { key, width, height, bitmap: this.makeText(this.texts[textId], c, size, f32[w + WRAP], width, height) };
      this.textBitmaps.set(id, entry);
    }
    ctx.drawImage(entry.bitmap, x - entry.bitmap.padX, y, width + 2 * entry.bitmap.padX, height);
  }

  makeText(words, packed, size, wrap, width, height) {
    const s = this.scale;
    // Text may stand a little wider than its rectangle, as a caption does.
    const padX = width * 0.25;
    const out = makeCanvas((width + 2 * padX) * s, height * s);
    out.padX = padX;
    const ctx = out.getContext('2d');
    ctx.setTransform(s, 0, 0, s, 0, 0);
    ctx.font = this.font(size);
    ctx.fillStyle = this.color(packed);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    const lines = wrap > 0 ? this.wrap(ctx, words, wrap) : [words];
    const lineHeight = size * 1.2;
    const top = height / 2 - (lineHeight * (lines.length - 1)) / 2;
    lines.forEach((line, i) => ctx.fillText(line, padX + width / 2, top + i * lineHeight, width + 2 * padX));
    return out;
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
    const m = this.module;
    const index = i32[w + DOTS];
    const d = (m._ft_displays() >> 2) + index * DISPLAY_WORDS;
    const textId = i32[d + D_TEXT], c = u32[w + COLOR];
    let entry = this.displayBitmaps[index];
    if (entry === undefined || entry.text !== textId || entry.color !== c) {
      entry = { text: textId, color: c, bitmap: this.makeDots(i32, f32, d, c) };
      this.displayBitmaps[index] = entry;
    }
    ctx.drawImage(entry.bitmap, f32[d + D_X], f32[d + D_Y], f32[d + D_W], f32[d + D_H]);
  }

  makeDots(i32, f32, d, packed) {
    const m = this.module, s = this.scale;
    const width = f32[d + D_W], height = f32[d + D_H];
    const out = makeCanvas(width * s, height * s);
    const ctx = out.getContext('2d');
    ctx.setTransform(s, 0, 0, s, 0, 0);
    ctx.fillStyle = '#0b0704';
    roundRectPath(ctx, 0, 0, width, height, 8);
    ctx.fill();
    const columns = i32[d + D_COLUMNS], pitch = f32[d + D_PITCH];
    const ox = f32[d + D_ORIGIN_X], oy = f32[d + D_ORIGIN_Y];
    const bits = m.HEAPU8, at = i32[d + D_DOTS];
    const radius = pitch * 0.38;
    const lit = this.color(packed);
    const r = packed >>> 24, g = (packed >>> 16) & 255, b = (packed >>> 8) & 255;
    const faint = `rgba(${r},${g},${b},0.12)`;
    for (const pass of [false, true]) {
      ctx.fillStyle = pass ? lit : faint;
      ctx.beginPath();
      for (let col = 0; col < columns; col++) {
        const rows = bits[at + col];
        for (let row = 0; row < DOT_ROWS; row++) {
          if (((rows >> row) & 1) !== (pass ? 1 : 0)) continue;
          const cx = ox + (col + 0.5) * pitch, cy = oy + (row + 0.5) * pitch;
          ctx.moveTo(cx + radius, cy);
          ctx.arc(cx, cy, radius, 0, Math.PI * 2);
        }
      }
      ctx.fill();
    }
    return out;
  }

  symbolBitmap(symbol, width, height) {
    const pw = Math.round(width * this.scale), ph = Math.round(height * this.scale);
    const shape = ((15 * 16 + symbol) * 4096 + pw) * 4096 + ph;
    let byColour = this.composites.get(shape);
    if (byColour === undefined) {
      byColour = new Map();
      this.composites.set(shape, byColour);
      const out = makeCanvas(pw, ph);
      this.drawArt(out.getContext('2d'), 'Symbol', symbol, pw, ph);
      byColour.set(0, out);
    }
    return byColour.get(0);
  }

  reelSymbol(ctx, i32, f32, u32, w) {
    const width = f32[w + W], height = f32[w + H];
    ctx.drawImage(this.symbolBitmap(i32[w + SYMBOL], width, height), f32[w + X], f32[w + Y], width, height);
  }

  // A number mark in the ink of the trail it climbs, or the bonus star.
  reelMark(ctx, i32, f32, u32, w) {
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
    const mark = i32[w + SYMBOL];
    if (this.artNames[i32[w + ART]] === 'BonusMark') {
      ctx.drawImage(this.art.get(ART_FILES.BonusMark), x, y, width, height);
      return;
    }
    ctx.fillStyle = this.color(u32[w + COLOR]);
    ctx.beginPath();
    ctx.arc(x + width / 2, y + height / 2, width / 2, 0, Math.PI * 2);
    ctx.fill();
    ctx.fillStyle = '#fff';
    ctx.font = this.font(height * 0.7);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(DIGITS[mark] || '', x + width / 2, y + height / 2 + height * 0.04);
  }

  // The curve of a reel: its window darkened towards the top and bottom.
  reelShade(ctx, i32, f32, u32, w) {
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
    const reel = i32[w + REEL];
    if (this.shades === null) this.shades = [];
    let shade = this.shades[reel];
    if (shade === undefined) {
      const c = this.color(u32[w + COLOR]);
      const none = 'rgba(0,0,0,0)';
      const top = ctx.createLinearGradient(0, y, 0, y + SHADE_HEIGHT);
      top.addColorStop(0, c);
      top.addColorStop(1, none);
      const bottom = ctx.createLinearGradient(0, y + height - SHADE_HEIGHT, 0, y + height);
      bottom.addColorStop(0, none);
      bottom.addColorStop(1, c);
      shade = { top, bottom };
      this.shades[reel] = shade;
    }
    ctx.fillStyle = shade.top;
    ctx.fillRect(x, y, width, SHADE_HEIGHT);
    ctx.fillStyle = shade.bottom;
    ctx.fillRect(x, y + height - SHADE_HEIGHT, width, SHADE_HEIGHT);
  }

  // A panel's or the advert's card: a dark card with a bright edge.
  card(ctx, i32, f32, u32, w) {
    const x = f32[w + X], y = f32[w + Y], width = f32[w + W], height = f32[w + H];
    const advert = this.artNames[i32[w + ART]] === 'AdvertCard';
    roundRectPath(ctx, x, y, width, height, 48);
    ctx.fillStyle = advert ? '#12052a' : '#1d0e3a';
    ctx.fill();
    ctx.lineWidth = 8;
    ctx.strokeStyle = advert ? '#5ce1ff' : GOLD;
    ctx.stroke();
    roundRectPath(ctx, x + 10, y + 10, width - 20, height - 20, 40);
    ctx.lineWidth = 3;
    ctx.strokeStyle = advert ? '#b48cff' : GOLD_DARK;
    ctx.stroke();
  }

  picture(ctx, i32, f32, u32, w) {
    const img = this.artImage(this.artNames[i32[w + ART]], i32[w + SYMBOL]);
    if (img) ctx.drawImage(img, f32[w + X], f32[w + Y], f32[w + W], f32[w + H]);
  }
}

const DIGITS = ['', '1', '2', '3'];
