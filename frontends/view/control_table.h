#pragma once
// What each control of the screen layout is to the eye: the table beside the
// layout that says, for every control, how it is drawn and which named
// colours of its controller mean lit. Controls are known by their place in
// the layout, never by their names.

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/view/draw_list.h"
#include "game/game.h"
#include "shell/screen_layout.h"

namespace ft::view {

enum class Look : std::uint8_t {
  MachineButton,   // Start, the holds and Collect under the reels
  BoardButton,     // the board's hi, lo, step and collect buttons
  PanelButton,     // a button on a panel
  ExchangeButton,  // an exchange button between the trails
  StepLamp,        // trail steps 1-5, images captioned with their step number
  TrailLamp,       // trail steps 6-16, labels whose colour is their lamp
  GambleStepLamp,  // the three hi-lo step lamps
  SymbolLamp,      // the symbol lamps beside the cash trail
  Highlight,       // a cell over the reels
  Title,           // the jackpot title over the board
  Caption,         // the words on a button or a panel
  Counter,         // the plays and bank counters, in windows of their own
  DotDisplay,      // the message line and the hi-lo number
  PanelCard,       // a panel's card
  ReelSymbol,      // a symbol image on a reel
};

// The pair of named colours that a control's controller lights it with.
enum class Palette : std::uint8_t {
  None,         // not a lamp: always shown as it is
  ReelButton,   // the reel controller's redDark / redLight
  BoardButton,  // the board's redDarkButton / redLight
  Trail1,       // blueDark / blueLight
  Trail2,       // the board's redDark / redLight
  Trail3,       // greenDark / greenLight
  GambleStep,   // greenDark / greenLight
  SymbolLamp,   // alphaHalf / alphaNone: on the board half-transparent is off
  Exchange,     // alphaHalf / alphaNone, flashing
  Highlight,    // alphaFull / alphaHalf: on the reels half-yellow is on
  Title,        // the board's redDark / redLight
};

struct ControlRole {
  constexpr ControlRole() = default;
  constexpr ControlRole(Look l, Palette p = Palette::None, std::uint8_t s = 0, std::string_view c = {},
                        int n = 0, const void* o = nullptr)
      : look(l), palette(p), symbol(s), caption(c), characters(n), on(o) {}

  Look look = Look::Caption;
  Palette palette = Palette::None;
  std::uint8_t symbol = 0;   // symbol lamps: the symbol code
  std::string_view caption;  // step lamps 1-5: their step number
  int characters = 0;        // dot displays: how many characters fit
  const void* on = nullptr;  // a caption: the button or lamp it is written on
};

// The role of every entry of the layout, in the order of its entries; known
// is false for an entry that the table lacks (a test keeps the table whole).
struct EntryRole {
  bool known = false;
  ControlRole role;
};
std::vector<EntryRole> RolesOf(const ScreenLayout& layout);

// The controller's named colours for a palette, unlit and lit.
struct ColourPair {
  const Color* unlit;
  const Color* lit;
};
ColourPair ColoursOf(Palette palette, const Game& game);

// True when the colour is the palette's lit colour. Anything else, its unlit
// colour or a colour the controller never gives, shows unlit; a control of
// no palette is always lit.
bool IsLit(Palette palette, const Color& color, const Game& game);

// How a control shows the colour its controller gave it: lit at full
// brightness (lighter than the game's colour where its text needs it),
// unlit dim; a colour of no palette, or one its controller never gives, as
// it is.
struct Appearance {
  Color fill;
  bool lit = false;
};
Appearance AppearanceOf(Palette palette, const Color& color, const Game& game);

// What the eye sees of a drawing tinted by a colour, near its middle where a
// caption sits: the drawings are greys (a lamp's lens, a button's body) or
// colours of their own (a panel's blue button).
Color FaceOf(Art art, const Color& tint);

}  // namespace ft::view
