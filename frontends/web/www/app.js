// The page around the game: loads the module and the art, sizes the canvas
// to the screen, steps and paints the game on every animation frame, turns
// touches, clicks and keys into presses, keeps focusable buttons over the
// canvas for keyboards and screen readers (a panel's in a dialog), puts the
// machine's words in the page and the view's announcements in a live region,
// and pauses while the page is hidden.
//
// Index of this file:
// - the page's elements, faults, keys, links and the seed of ?seed=N
// - App: starting, fitting the screen, pausing, the frame loop (tick,
//   paintNow), the words (say), the focusable buttons (placeTargets), the
//   panels as dialogs (showPanel, focusPanel, trapTab), touches and keys
// - boot: the art, the module (or ?test's test build) and the sound, then App

import { Painter, loadArt } from './painter.js';
import {
  R_CELLS,
  R_COLUMNS,
  R_HINT,
  R_LINES,
  R_PANEL,
  R_SAID,
  R_TEXTS,
  R_TITLE,
  TARGET_WORDS,
  T_CLOSES,
  T_H,
  T_LIVE,
  T_NAME,
  T_PRESSED,
  T_W,
  T_X,
  T_Y,
  moduleNames,
  readWords,
} from './paint/items.js';
import { shareRecord, sharedRecordIn, unpackRecord } from './share.js';
import { Sound } from './sound.js';
import { PageStorage } from './storage.js';

const stage = document.getElementById('stage');
const machine = document.getElementById('machine');
const canvas = document.getElementById('screen');
const controls = document.getElementById('controls');
const panel = document.getElementById('panel');
const panelTitle = document.getElementById('panel-title');
const panelWords = document.getElementById('panel-words');
// The machine's words, there to be read; only the view's announcements and
// the status line's reports are spoken as they come.
const words = {
  message: document.getElementById('say-message'),
  plays: document.getElementById('say-plays'),
  bank: document.getElementById('say-bank'),
  status: document.getElementById('say-status'),
  hint: document.getElementById('hint'),
};
const said = document.getElementById('said');
const params = new URLSearchParams(location.search);

// Shows one plain line in place of the game when it cannot run.
function showFault(line) {
  const fault = document.getElementById('fault');
  fault.textContent = `Fruit Trails cannot start: ${line}`;
  fault.hidden = false;
  stage.hidden = true;
}

// The desktop's keys, sent to the game as the character they type.
// The arrows, which type no character, by the arrows' code points.
const NAMED_KEYS = { Enter: 13, Escape: 27, ' ': 32, Spacebar: 32, ArrowUp: 0x2191, ArrowDown: 0x2193 };
function keyCode(e) {
  if (e.key in NAMED_KEYS) return NAMED_KEYS[e.key];
  if (e.key.length === 1) return e.key.toLowerCase().charCodeAt(0);
  return 0;
}

function openLink(address) {
  let url;
  try {
    url = new URL(address);
  } catch {
    return;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return;
  window.open(url.href, '_blank', 'noopener,noreferrer');
}

// What the page runs on, for the view (0 a desktop, 1 a tablet, 2 a phone):
// a touch screen whose shorter side is under 600 CSS px is a phone's.
const PHONE_SHORTER_SIDE = 600;
function deviceKind() {
  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  if (!touch) return 0;
  return Math.min(screen.width, screen.height) < PHONE_SHORTER_SIDE ? 2 : 1;
}

// The site's settings file beside the page (links.conf): its text, null when
// the site has none, or why it could not be fetched. The game reads it.
function fetchSiteSettings() {
  return fetch('links.conf').then(
    (r) => (r.status === 404 ? null : r.ok ? r.text().then((text) => ({ text })) : { error: `HTTP ${r.status}` }),
    () => ({ error: 'no connection' }),
  );
}

function seedFromPage() {
  const asked = params.get('seed');
  if (asked !== null && /^\d{1,15}$/.test(asked)) {
    const n = Number(asked);
    return [Math.floor(n / 4294967296), n % 4294967296];
  }
  const fresh = new Uint32Array(2);
  crypto.getRandomValues(fresh);
  return [fresh[0], fresh[1]];
}

class App {
  constructor(module, art, sound, storage) {
    this.module = module;
    this.sound = sound;
    this.storage = storage;
    readWords(module);
    const kinds = moduleNames(module, module._ft_kind_count(), (i) => module._ft_kind_name(i));
    const arts = moduleNames(module, module._ft_art_count(), (i) => module._ft_art_name(i));
    this.painter = new Painter(canvas, module, art, kinds, arts);
    // The time of the last frame, kept where a number costs no allocation.
    this.clock = new Float64Array(1);
    this.running = false;
    this.needsPaint = true;
    this.said = { message: -2, plays: -2, bank: -2, status: -2, hint: -2 };
    this.targetSerial = -1;
    this.panelSerial = -1;
    this.buttons = [];
    // The panels open, the lowest first, each with the name of the button
    // that had the focus when it opened over the one below.
    this.openPanels = [];
    // The safe area the view last placed the machine for, and the size of
    // the design it chose for it (1080 wide upright, 2160 side by side).
    this.screen = { width: -1, height: -1, ratio: 0 };
    this.designWidth = module._ft_design_width();
    this.designHeight = module._ft_design_height();
    // True while the view asks a phone on its side to be turned upright: no
    // game frames run and no sound plays.
    this.upright = false;
    this.tick = this.tick.bind(this);
  }

  start() {
    this.fit();
    window.addEventListener('resize', () => this.fit());
    if (window.visualViewport) window.visualViewport.addEventListener('resize', () => this.fit());
    if (screen.orientation) screen.orientation.addEventListener('change', () => this.fit());
    // The safe area changes with no resize too (a notch turned aside).
    new ResizeObserver(() => this.fit()).observe(stage);
    document.addEventListener('visibilitychange', () => this.visibilityChanged());
    window.addEventListener('pagehide', () => this.module._ft_page_gone());
    window.addEventListener('pageshow', (e) => {
      if (e.persisted) this.storage.claimGame().then(() => this.module._ft_page_back());
    });
    machine.addEventListener('pointerdown', (e) => this.pointerDown(e));
    // Some browsers let sound out only at the end of a touch.
    machine.addEventListener('pointerup', () => this.sound.unlock());
    window.addEventListener('keydown', (e) => this.keyDown(e));
    // No zoom, no scroll, no bounce, no long-press menu on the game.
    for (const type of ['gesturestart', 'dblclick', 'contextmenu']) {
      document.addEventListener(type, (e) => e.preventDefault());
    }
    document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
    const motion = window.matchMedia('(prefers-reduced-motion: reduce)');
    const applyMotion = () => this.module._ft_set_reduced_motion(motion.matches ? 1 : 0);
    applyMotion();
    motion.addEventListener('change', applyMotion);
    this.paintNow();
    this.resume();
  }

  // The view places the machine for the safe area's shape and the device (a
  // tall phone gets a taller machine, a screen wider than tall the machine
  // side by side); the canvas takes the design's shape, as large as fits
  // inside the safe area, centred, with a pixel for every device pixel.
  fit() {
    const style = getComputedStyle(stage);
    const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const ratio = window.devicePixelRatio || 1;
    if (width === this.screen.width && height === this.screen.height && ratio === this.screen.ratio) return;
    this.screen = { width, height, ratio };
    if (width > 0 && height > 0) {
      this.module._ft_set_screen(width, height, deviceKind());
      this.designWidth = this.module._ft_design_width();
      this.designHeight = this.module._ft_design_height();
      this.targetSerial = -1;
      this.setUpright(this.module._ft_asks_upright() === 1);
    }
    const scale = Math.max(0.01, Math.min(width / this.designWidth, height / this.designHeight));
    // Rounded, not cut: the side that fills the area fills it to the pixel.
    const cssWidth = Math.max(1, Math.min(Math.floor(width), Math.round(this.designWidth * scale)));
    const cssHeight = Math.max(1, Math.min(Math.floor(height), Math.round(this.designHeight * scale)));
    machine.style.width = `${cssWidth}px`;
    machine.style.height = `${cssHeight}px`;
    this.painter.resize(cssWidth, cssHeight, ratio, this.designWidth);
    this.paintNow();
  }

  // The card asking to turn the phone upright pauses the game under it;
  // turned back, the game goes on from where it stood.
  setUpright(asks) {
    if (asks === this.upright) return;
    this.upright = asks;
    this.sound.pause(asks || document.hidden);
    if (!asks) this.module._ft_resume();
  }

  resume() {
    if (this.running) return;
    this.running = true;
    this.clock[0] = 0;
    this.module._ft_resume();
    requestAnimationFrame(this.tick);
  }

  visibilityChanged() {
    if (document.hidden) {
      this.running = false;
      this.sound.pause(true);
      this.module._ft_flush();
    } else {
      this.sound.pause(this.upright);
      this.resume();
    }
  }

  tick(now) {
    if (!this.running) return;
    const seconds = this.clock[0] === 0 ? 0 : (now - this.clock[0]) / 1000;
    this.clock[0] = now;
    const stepped = !this.upright && this.module._ft_advance(seconds) > 0;
    if (stepped || this.needsPaint) this.paintNow(this.needsPaint);
    requestAnimationFrame(this.tick);
  }

  // Paints this moment, unless it looks exactly as the last painted one.
  paintNow(always = true) {
    const m = this.module;
    const count = m._ft_draw();
    if (always || m._ft_frame_changed()) this.painter.paint(count);
    this.needsPaint = false;
    this.say();
    const panelSerial = m.HEAP32[(m._ft_reading() >> 2) + R_PANEL];
    if (m._ft_target_serial() !== this.targetSerial || panelSerial !== this.panelSerial) this.placeTargets();
  }

  // The machine's words in the page: the message line, plays, bank, the
  // status line and the hint, each rewritten only when it changes; and the
  // line the view announces now, if any, in the live region.
  say() {
    const m = this.module;
    const message = m._ft_message_text(),
      plays = m._ft_plays_text(),
      bank = m._ft_bank_text();
    const status = m._ft_status_text();
    // Asking for them may have numbered texts the painter has not seen.
    this.painter.syncTexts();
    const texts = this.painter.texts;
    const reading = m._ft_reading() >> 2;
    this.sayOne('message', message, texts);
    this.sayOne('plays', plays, texts);
    this.sayOne('bank', bank, texts);
    this.sayOne('status', status, texts);
    this.sayOne('hint', m.HEAP32[reading + R_HINT], texts);
    const line = m.HEAP32[reading + R_SAID];
    if (line >= 0) said.textContent = texts[line];
  }

  sayOne(what, id, texts) {
    if (this.said[what] === id) return;
    this.said[what] = id;
    words[what].textContent = id >= 0 ? texts[id] : '';
  }

  // One real button over each control that can be pressed now, in the
  // order the game lists them, named as a player would name them, disabled
  // while a press would do nothing, a Hold button pressed while its reel is
  // held; a panel's in its dialog.
  placeTargets() {
    const m = this.module,
      texts = this.painter.texts;
    this.painter.syncTexts();
    this.targetSerial = m._ft_target_serial();
    const count = m._ft_target_count();
    const f32 = m.HEAPF32,
      i32 = m.HEAP32;
    const reading = m._ft_reading() >> 2;
    const title = i32[reading + R_TITLE];
    if (i32[reading + R_PANEL] !== this.panelSerial) {
      this.panelSerial = i32[reading + R_PANEL];
      this.showPanel(reading);
    }
    const host = title >= 0 ? panel : controls;
    const focused = this.buttons.indexOf(document.activeElement);
    const focusedName = focused >= 0 ? this.buttons[focused].getAttribute('aria-label') : null;
    // Into the dialog as a panel opens, out as it closes, in their order.
    if (this.buttons.length > 0 && this.buttons[0].parentNode !== host) {
      for (const b of this.buttons) host.appendChild(b);
    }
    let closes;
    while (this.buttons.length < count) {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'target';
      const index = this.buttons.length;
      b.addEventListener('click', () => {
        this.sound.unlock();
        m._ft_press_target(index);
        this.shareIfAsked();
        this.paintNow();
      });
      host.appendChild(b);
      this.buttons.push(b);
    }
    let w = m._ft_targets() >> 2;
    for (let i = 0; i < this.buttons.length; i++, w += TARGET_WORDS) {
      const b = this.buttons[i];
      b.hidden = i >= count;
      if (b.hidden) continue;
      b.style.left = `${(f32[w + T_X] / this.designWidth) * 100}%`;
      b.style.top = `${(f32[w + T_Y] / this.designHeight) * 100}%`;
      b.style.width = `${(f32[w + T_W] / this.designWidth) * 100}%`;
      b.style.height = `${(f32[w + T_H] / this.designHeight) * 100}%`;
      const name = texts[i32[w + T_NAME]];
      if (b.getAttribute('aria-label') !== name) b.setAttribute('aria-label', name);
      const pressed = i32[w + T_PRESSED];
      if (i32[w + T_LIVE]) b.removeAttribute('aria-disabled');
      else b.setAttribute('aria-disabled', 'true');
      if (pressed < 0) b.removeAttribute('aria-pressed');
      else b.setAttribute('aria-pressed', pressed > 0);
      if (i32[w + T_CLOSES]) closes ??= b;
    }
    this.focusPanel(title >= 0 ? texts[title] : null, closes, focusedName, focused >= 0 && focused < count);
  }

  // The button of this name that can be pressed now, if any.
  button(name) {
    return this.buttons.find((b) => !b.hidden && b.getAttribute('aria-label') === name);
  }

  // Where the keyboard's focus goes as the buttons change: to a panel's
  // close or continue control as it opens, back to where it was as it
  // closes (to the panel below, if one lay under it), and otherwise it
  // stays with the button of the same name.
  focusPanel(title, closes, focusedName, stillShown) {
    const open = this.openPanels;
    let to = focusedName && this.button(focusedName);
    if (title !== (open.at(-1)?.title ?? null)) {
      const below = open.findIndex((p) => p.title === title);
      const from = below >= 0 || title === null ? open[below + 1]?.from : null;
      if (below < 0 && title !== null) open.push({ title, from: focusedName });
      else open.length = below + 1;
      to = (from && this.button(from)) || closes;
      if (!to && title === null) document.activeElement?.blur();
    } else if (!to && !stillShown) to = closes ?? this.buttons.find((b) => !b.hidden);
    to?.focus();
  }

  // The shown panel's title and words, laid out as text in its dialog: its
  // table (the first row its headings), then its lines.
  showPanel(reading) {
    const i32 = this.module.HEAP32,
      texts = this.painter.texts;
    const [title, lines, columns, cells, at] = [R_TITLE, R_LINES, R_COLUMNS, R_CELLS, R_TEXTS].map(
      (word) => i32[reading + word],
    );
    const text = (tag, i) => {
      const e = document.createElement(tag);
      e.textContent = texts[i32[(at >> 2) + i]];
      return e;
    };
    panel.hidden = title < 0;
    panelTitle.textContent = title >= 0 ? texts[title] : '';
    const shown = [];
    if (columns > 0) {
      const table = document.createElement('table');
      for (let i = 0; i < cells; i++) {
        if (i % columns === 0) table.insertRow();
        table.rows[table.rows.length - 1].append(text(i < columns ? 'th' : 'td', lines + i));
      }
      shown.push(table);
    }
    for (let i = 0; i < lines; i++) shown.push(text('p', i));
    panelWords.replaceChildren(...shown);
  }

  // Tab and Shift+Tab go round the dialog's buttons and never leave it.
  trapTab(e) {
    const inside = this.buttons.filter((b) => !b.hidden && b.parentNode === panel);
    if (e.key !== 'Tab' || panel.hidden || !inside.length) return;
    e.preventDefault();
    const at = inside.indexOf(document.activeElement);
    inside[at < 0 ? 0 : (at + (e.shiftKey ? inside.length - 1 : 1)) % inside.length].focus();
  }

  pointerDown(e) {
    if (!e.isPrimary && e.pointerType === 'mouse') return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    this.sound.unlock();
    const r = canvas.getBoundingClientRect();
    const x = ((e.clientX - r.left) / r.width) * this.designWidth;
    const y = ((e.clientY - r.top) / r.height) * this.designHeight;
    if (x < 0 || y < 0 || x >= this.designWidth || y >= this.designHeight) return;
    // The press shows in this very frame, not the next.
    if (this.module._ft_press_at(x, y)) this.paintNow();
    this.shareIfAsked();
  }

  keyDown(e) {
    this.sound.unlock();
    this.trapTab(e);
    if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
    // A focused button takes Enter and Space itself.
    if ((e.key === 'Enter' || e.key === ' ') && e.target instanceof HTMLButtonElement) return;
    const code = keyCode(e);
    if (code !== 0 && this.module._ft_key(code)) {
      e.preventDefault();
      this.paintNow();
    }
    this.shareIfAsked();
  }

  // Text handed to the game, in the module's memory it keeps for the page.
  handText(text) {
    const bytes = new TextEncoder().encode(text);
    const at = this.module._ft_page_text(bytes.length);
    this.module.HEAPU8.set(bytes, at);
  }

  // A line on the status line.
  report(line) {
    this.handText(line);
    this.module._ft_report_page_text();
    this.paintNow();
  }

  // A press asked to share a game: its link goes on the clipboard (or to the
  // system's share sheet).
  shareIfAsked() {
    const m = this.module;
    const at = m._ft_take_share();
    if (!at) return;
    const record = new TextDecoder().decode(m.HEAPU8.slice(at, at + m._ft_share_length()));
    shareRecord(record).then(
      (line) => this.report(line),
      (e) => this.report(`the game cannot be shared: ${e && e.message ? e.message : e}`),
    );
  }

  // Opened from a shared link: the game plays again, then the player's own
  // machine comes back; a reload no longer replays it.
  watchSharedLink() {
    const packed = sharedRecordIn(location.hash);
    if (packed === null) return;
    history.replaceState(null, '', `${location.pathname}${location.search}`);
    unpackRecord(packed).then(
      (record) => {
        this.handText(record);
        this.module._ft_watch_page_text();
        this.paintNow();
      },
      (e) => this.report(`the shared game cannot be shown: ${e.message}`),
    );
  }
}

async function boot() {
  // Opened with ?test, the test build and its hook take the players' place.
  const hook = params.has('test') ? await import('./test/hook.js') : null;
  if (hook) await hook.loadTestBuild();
  if (typeof createFruitTrails !== 'function') throw new Error('the game\u2019s code did not load');
  const sound = new Sound();
  const storage = new PageStorage();
  // Asked for while the game loads: the game starts knowing whether it keeps
  // the game in progress.
  const claimed = storage.claimGame();
  let game = null;
  const settings = fetchSiteSettings();
  let siteSettings = null;
  const host = {
    siteSettings: () => siteSettings,
    playClip: (clip) => sound.playClip(clip),
    music: (index, on) => sound.setMusic(index, on),
    openLink,
    storageRead: (key) => storage.read(key),
    storageWrite: (key, value) => storage.write(key, value),
    gameLock: (release) => storage.gameLockState(release),
    recordsLock: () => storage.recordsLock(() => game._ft_records_write()),
    setVolume: (volume) => sound.setVolume(volume),
    // The game says when; where there is nothing to vibrate (a browser
    // without it, a desktop's) the setting is not offered.
    canVibrate: typeof navigator.vibrate === 'function' && matchMedia('(pointer: coarse)').matches,
    vibrate: (ms) => navigator.vibrate(ms),
  };
  const damaged = () => new Error('the game\u2019s WebAssembly is missing or damaged');
  const loaded = new Promise((resolve, reject) => {
    createFruitTrails({ host, onAbort: () => reject(damaged()) }).then(resolve, () => reject(damaged()));
  });
  const [module, art] = await Promise.all([loaded, loadArt(), claimed]);
  game = module;
  siteSettings = await settings;
  const [high, low] = seedFromPage();
  module._ft_start(high, low);
  const app = new App(module, art, sound, storage);
  app.start();
  app.watchSharedLink();
  sound.attach(module);
  if (hook) hook.attach(app);
}

boot().catch((e) => showFault(e && e.message ? e.message : String(e)));
