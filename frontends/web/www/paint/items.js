// The words of the draw list as the game's bridge lays them out
// (frontends/web/BRIDGE.md): an item of the list, and a dot-matrix display
// an item points at. Every part of the painter reads the list through these.

// The design is always this wide; its height is the view's (taller on a tall phone).
export const DESIGN_WIDTH = 1080;

// The words of one item of the draw list.
export const KIND = 0,
  ART = 1,
  LIT = 2,
  SYMBOL = 3,
  REEL = 4,
  ID = 5;
export const X = 6,
  Y = 7,
  W = 8,
  H = 9,
  CLIP_X = 10,
  CLIP_Y = 11,
  CLIP_W = 12,
  CLIP_H = 13;
export const COLOR = 14,
  COLOR2 = 15,
  RADIUS = 16,
  TEXT = 17,
  FONT_SIZE = 18,
  WRAP = 19,
  DOTS = 20;
export const ITEM_WORDS = 21;

// The words of one dot-matrix display. Its first two, x and y, repeat its
// item's place, which is where the painter copies the drawn dots.
export const D_W = 2,
  D_H = 3,
  D_COLUMNS = 4,
  D_PITCH = 5,
  D_ORIGIN_X = 6,
  D_ORIGIN_Y = 7;
export const D_DOTS = 8,
  D_TEXT = 9;
export const DISPLAY_WORDS = 10;
// A display's column is one byte, a bit for each of its rows.
export const DOT_ROWS = 7;
