#pragma once
// What a painter draws: flat items in design units (the portrait 1080 x 1920
// screen, y growing down), in drawing order, each naming its kind, its
// drawing, its colour and whether it is lit. A painter needs nothing else of
// the game to draw a frame, so every front end shows the same machine.

#include <cstdint>
#include <string_view>

#include "platform/controls.h"
#include "shell/screen_layout.h"

namespace ft::view {

inline constexpr float kDesignWidth = 1080;
inline constexpr float kDesignHeight = 1920;
// The narrowest phone the machine is made readable and pressable on, in CSS
// pixels: there the design's 1080 units span this many.
inline constexpr float kPhoneCssWidth = 390;

enum class ItemKind : std::uint8_t {
  // The cabinet, the same in every frame (ScreenView::Backdrop).
  Cabinet,        // the whole screen, shaded from color at the top to color2 at the bottom
  Board,          // the feature board's panel, gold-edged
  TitlePlate,     // the plate under the jackpot title
  GamblePanel,    // the panel of the gamble row
  ReelFrame,      // the chrome round the three reels
  ReelWindow,     // one reel's paper window
  WinLineMarker,  // the red arrows either side of the win line (rect: the reels' frame)
  LcdBezel,       // the message line's bezel
  Socket,         // the dark socket under a machine button
  Slot,           // the slot under a small lamp, left visibly empty while it is hidden
  DisplayFrame,   // the frame round a dot-matrix display
  CounterWindow,  // the window of the plays or bank counter
  // The controls, in the layout's order.
  Lamp,        // a lamp (art Lamp), tinted by color
  SymbolLamp,  // a symbol drawing tinted by color (symbol: its code)
  Button,      // a button (art Button, PanelButton or Exchange), tinted by color
  Highlight,   // a cell over the reels, filled with color
  Text,        // text in color, fontSize high, one line or wrapped at wrapWidth
  DotDisplay,  // a dot-matrix display (dots: its index in ScreenView::Displays())
  ReelSymbol,  // a symbol on a reel (symbol: its code), cut to clip
  ReelMark,    // a number mark (symbol 1-3, color the ink of its trail) or the bonus mark (9), cut to clip
  ReelShade,   // the curve of a reel and its win line, over the window rect
  // Over the machine.
  Dim,      // the whole screen darkened while a panel or the advert shows
  Card,     // a panel's card (art PanelCard or AdvertCard)
  Picture,  // a drawing shown whole, fitted to rect (art AdvertPicture)
};

enum class Art : std::uint8_t {
  None,
  Lamp,           // lamp.svg, stretched, corners kept
  Button,         // button.svg, stretched, corners kept
  PanelButton,    // panel_button.svg, stretched, corners kept
  Exchange,       // exchange.svg, fitted
  Symbol,         // assets/symbols/*.svg by symbol code, fitted
  BonusMark,      // bonus.svg
  PanelCard,      // a panel's card
  AdvertCard,     // the house advert's card
  AdvertPicture,  // vortane.svg
};

struct Item {
  ItemKind kind = ItemKind::Text;
  Art art = Art::None;
  // Lit or not, from the named colour that the control's controller gave it.
  bool lit = false;
  // Symbol code 1-10 of Symbol art and reel symbols; the mark of a reel mark.
  std::uint8_t symbol = 0;
  std::uint8_t reel = 0;  // 1-3 for reel symbols, marks and shades
  // The same number in every frame for the same thing drawn, so a painter
  // can keep what it made for it (a text's picture, a composed lamp).
  int id = -1;
  Rect rect;
  Rect clip;  // ReelSymbol and ReelMark only: the reel window they are seen through
  Color color;
  Color color2;           // the bottom colour of a shaded backdrop item
  float radius = 0;       // corner radius of backdrop items
  std::string_view text;  // Text: what it says (it stays valid until the next frame)
  float fontSize = 0;     // Text: the letters' pixel size in design units
  float wrapWidth = 0;    // Text: 0 for one line, else the width to wrap at
  int dots = -1;          // DotDisplay: index in ScreenView::Displays()
};

}  // namespace ft::view
