/*
 * Gives each control in the screen layout its role for drawing and turns the game's current
 * colours into the ones drawn. RolesOf builds a table keyed by control address, then reads it back
 * in the order of the layout's entries. For lamps and buttons, ColoursOf picks the pair of game
 * colours a palette switches between, and IsLit and AppearanceOf compare a control's present
 * colour with that pair, so the colour itself is the only record of whether it is lit. FaceOf then
 * gives the colour that lies behind a caption.
 */
#include "frontends/view/control_table.h"

#include <algorithm>
#include <array>

#include "frontends/view/sorted_map.h"

namespace ft::view {

namespace {

// The size also bounds the loop over each trail's step images, where index 0 takes "1" and index 4
// takes "5".
constexpr std::array<std::string_view, 5> kStepNumbers = {"1", "2", "3", "4", "5"};

// Keys are addresses inside one ScreenLayout, so a table answers only for the layout it was built
// from, not for a copy of it.
class Table {
 public:
  // The control's type is dropped here, so the address must be the very one the layout's entry
  // holds. Adding an address twice leaves the later role.
  void Add(const void* control, ControlRole role) { roles_[control] = role; }
  template <typename T, std::size_t N>
  void AddAll(const std::array<T, N>& controls, ControlRole role) {
    // The loop must bind by reference: a copy would put the address of a temporary in the table,
    // and no layout entry would match it.
    for (const T& c : controls) Add(&c, role);
  }
  // The result points into the table, so it must be used or copied while the table lives; null
  // means the control was given no role.
  const ControlRole* Find(const void* control) const {
    const auto it = roles_.find(control);
    return it == roles_.end() ? nullptr : &it->second;
  }

 private:
  SortedMap<const void*, ControlRole> roles_;
};

// Every control of the layout and what it is.
Table TableOf(const ScreenLayout& l) {
  Table t;
  const ControlRole machineButton{Look::MachineButton, Palette::ReelButton};
  for (const Button* b : {&l.StartButton, &l.Hold1Button, &l.Hold2Button, &l.Hold3Button, &l.CollectButton}) {
    t.Add(b, machineButton);
  }
  const ControlRole boardButton{Look::BoardButton, Palette::BoardButton};
  for (const Button* b : {&l.HiButton, &l.LoButton, &l.StepButton, &l.BoardCollectButton})
    t.Add(b, boardButton);
  for (const Button* b : {&l.CreditsCloseButton, &l.PrivacyPolicyButton, &l.DeveloperPageButton,
                          &l.RateButton, &l.OtherGameButton, &l.RateCloseButton}) {
    t.Add(b, {Look::PanelButton});
  }
  t.AddAll(l.Exchange1, {Look::ExchangeButton, Palette::Exchange});
  t.AddAll(l.Exchange2, {Look::ExchangeButton, Palette::Exchange});

  constexpr std::array<Palette, 3> kTrailPalettes = {Palette::Trail1, Palette::Trail2, Palette::Trail3};
  for (std::size_t trail = 0; trail < 3; ++trail) {
    for (std::size_t k = 0; k < kStepNumbers.size(); ++k) {
      // The 0 only fills the group's place, so that the step's number can follow it.
      t.Add(&l.TrailStepImages[trail][k], {Look::StepLamp, kTrailPalettes[trail], 0, kStepNumbers[k]});
    }
    t.AddAll(l.TrailStepLabels[trail], {Look::TrailLamp, kTrailPalettes[trail]});
  }
  for (std::size_t group = 0; group < l.SymbolLamps.size(); ++group) {
    // Groups count from 1 here: the first array of lamps gets 1, leaving 0 for roles without a
    // group. The cast is needed because braces refuse to narrow a size_t.
    t.AddAll(l.SymbolLamps[group],
             {Look::SymbolLamp, Palette::SymbolLamp, static_cast<std::uint8_t>(group + 1)});
  }
  for (const Label* lamp : {&l.Step1Text, &l.Step2Text, &l.Step3Text})
    t.Add(lamp, {Look::GambleStepLamp, Palette::GambleStep});
  t.AddAll(l.ReelHighlight, {Look::Highlight, Palette::Highlight});
  t.Add(&l.VortaneText, {Look::Title, Palette::Title});

  t.Add(&l.LCDText, {Look::DotDisplay, Palette::None, 0, {}, 26});
  t.Add(&l.HiLoText, {Look::DotDisplay, Palette::None, 0, {}, 2});
  // The words on the buttons, each with the button it is written on.
  const std::pair<const Label*, const Button*> kWritten[] = {{&l.Hold1ButtonText, &l.Hold1Button},
                                                             {&l.Hold2ButtonText, &l.Hold2Button},
                                                             {&l.Hold3ButtonText, &l.Hold3Button},
                                                             {&l.CollectButtonText, &l.CollectButton},
                                                             {&l.StartButtonText, &l.StartButton},
                                                             {&l.HiButtonText, &l.HiButton},
                                                             {&l.LoButtonText, &l.LoButton},
                                                             {&l.StepButtonText, &l.StepButton},
                                                             {&l.BoardCollectText, &l.BoardCollectButton},
                                                             {&l.CreditsCloseText, &l.CreditsCloseButton},
                                                             {&l.PrivacyPolicyText, &l.PrivacyPolicyButton},
                                                             {&l.DeveloperPageText, &l.DeveloperPageButton},
                                                             {&l.RateButtonText, &l.RateButton},
                                                             {&l.OtherGameText, &l.OtherGameButton},
                                                             {&l.RateCloseText, &l.RateCloseButton}};
  // Each caption's role carries a pointer to its button inside the layout, so the roles must not
  // outlive the layout.
  for (const auto& [caption, button] : kWritten)
    t.Add(caption, ControlRole(Look::Caption, Palette::None, 0, std::string_view{}, 0, button));
  for (const Label* words : {&l.CreditsText, &l.RateText}) t.Add(words, {Look::Caption});
  t.Add(&l.PlaysText, {Look::Counter});
  t.Add(&l.BankText, {Look::Counter});
  t.Add(&l.CreditsCanvas, {Look::PanelCard});
  t.Add(&l.RateMyAppCanvas, {Look::PanelCard});
  for (const auto* reel : {&l.Reel1, &l.Reel2, &l.Reel3}) t.AddAll(*reel, {Look::ReelSymbol});
  return t;
}

}  // namespace

// Result i belongs to entry i of the layout. An entry missing from the table still gets a default
// EntryRole, which keeps the two lists in step.
std::vector<EntryRole> RolesOf(const ScreenLayout& layout) {
  const Table table = TableOf(layout);
  std::vector<EntryRole> roles;
  roles.reserve(layout.entries().size());
  for (const ControlEntry& e : layout.entries()) {
    const ControlRole* role = table.Find(e.control);
    // The role is copied, since the table it points into ends with this function.
    roles.push_back(role != nullptr ? EntryRole{true, *role} : EntryRole{});
  }
  return roles;
}

// Each case gives the dark shade first. The pointers lead to the game's own colours, so they hold
// only while the game does; a palette without colours gives two nulls, which callers must check.
ColourPair ColoursOf(Palette palette, const Game& game) {
  const ReelControllerScript& reel = game.reel;
  const TrailControllerScript& board = game.board;
  switch (palette) {
    case Palette::ReelButton:
      return {&reel.redDark, &reel.redLight};
    case Palette::BoardButton:
      return {&board.redDarkButton, &board.redLight};
    case Palette::Trail1:
      return {&board.blueDark, &board.blueLight};
    case Palette::Trail2:
    case Palette::Title:
      return {&board.redDark, &board.redLight};
    case Palette::Trail3:
    case Palette::GambleStep:
      return {&board.greenDark, &board.greenLight};
    case Palette::SymbolLamp:
    case Palette::Exchange:
      return {&board.alphaHalf, &board.alphaNone};
    case Palette::Highlight:
      // alphaHalf stands second here but first for the symbol lamps, so the same shade name marks
      // opposite states.
      return {&reel.alphaFull, &reel.alphaHalf};
    case Palette::None:
      break;
  }
  return {nullptr, nullptr};
}

bool IsLit(Palette palette, const Color& color, const Game& game) {
  const ColourPair pair = ColoursOf(palette, game);
  // The null test must come first, as it guards the dereference. A control without a palette thus
  // counts as lit.
  return pair.lit == nullptr || color == *pair.lit;
}

namespace {

// A lit lamp is lightened towards white so that black letters read on it.
constexpr float kLitLightening = 0.55f;
// An unlit lamp keeps a third of its colour.
constexpr float kUnlitDimming = 0.3f;
// The title lit and unlit: always light enough to read on its plate.
constexpr Color kTitleLit{1, 0.55f, 0.55f, 1};
constexpr Color kTitleUnlit{0.74f, 0.54f, 0.54f, 1};
// The grey of the lamp and button drawings where their caption sits, and
// the colour of the panels' blue button.
constexpr float kGreyFace = 0.7f;
constexpr Color kPanelButtonFace{0.118f, 0.435f, 0.816f, 1};

// Moves each channel by a share of its distance to white: at 0.55, 0.2 becomes 0.64 and 1 stays 1.
// Alpha is kept.
Color Lightened(const Color& c, float by) {
  return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a};
}
// Alpha is raised to at least 1, so an unlit lamp whose game colour is half transparent is still
// drawn solid: 0.5 red at alpha 0.5 becomes 0.15 at alpha 1.
Color Dimmed(const Color& c, float keep) { return {c.r * keep, c.g * keep, c.b * keep, std::max(c.a, 1.0f)}; }

}  // namespace

Appearance AppearanceOf(Palette palette, const Color& color, const Game& game) {
  const ColourPair pair = ColoursOf(palette, game);
  if (pair.lit == nullptr) return {color, true};
  const bool lit = color == *pair.lit;
  // A colour that is neither of the pair is shown untouched and counts as unlit.
  if (!lit && !(color == *pair.unlit)) return {color, false};
  switch (palette) {
    case Palette::Highlight:
      // The highlight is a wash over the reels: the game's colours show as they are.
      return {color, lit};
    case Palette::Title:
      return {lit ? kTitleLit : kTitleUnlit, lit};
    default:
      return {lit ? Lightened(color, kLitLightening) : Dimmed(color, kUnlitDimming), lit};
  }
}

// Multiplies the drawing's own colour by the tint and makes it opaque: a tint channel of 0.5 on
// the grey gives 0.35, and a white tint leaves the panel button's blue as it is. Other art returns
// the tint with its alpha.
Color FaceOf(Art art, const Color& tint) {
  switch (art) {
    case Art::Lamp:
    case Art::Button:
      return {tint.r * kGreyFace, tint.g * kGreyFace, tint.b * kGreyFace, 1};
    case Art::PanelButton:
      return {kPanelButtonFace.r * tint.r, kPanelButtonFace.g * tint.g, kPanelButtonFace.b * tint.b, 1};
    default:
      return tint;
  }
}

}  // namespace ft::view
