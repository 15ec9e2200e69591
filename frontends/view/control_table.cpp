#include "frontends/view/control_table.h"

#include <array>
#include <unordered_map>

namespace ft::view {

namespace {

constexpr std::array<std::string_view, 5> kStepNumbers = {"1", "2", "3", "4", "5"};

class Table {
 public:
  void Add(const void* control, ControlRole role) { roles_[control] = role; }
  template <typename T, std::size_t N>
  void AddAll(const std::array<T, N>& controls, ControlRole role) {
    for (const T& c : controls) Add(&c, role);
  }
  const ControlRole* Find(const void* control) const {
    const auto it = roles_.find(control);
    return it == roles_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<const void*, ControlRole> roles_;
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
      t.Add(&l.TrailStepImages[trail][k], {Look::StepLamp, kTrailPalettes[trail], 0, kStepNumbers[k]});
    }
    t.AddAll(l.TrailStepLabels[trail], {Look::TrailLamp, kTrailPalettes[trail]});
  }
  for (std::size_t group = 0; group < l.SymbolLamps.size(); ++group) {
    t.AddAll(l.SymbolLamps[group],
             {Look::SymbolLamp, Palette::SymbolLamp, static_cast<std::uint8_t>(group + 1)});
  }
  for (const Label* lamp : {&l.Step1Text, &l.Step2Text, &l.Step3Text})
    t.Add(lamp, {Look::GambleStepLamp, Palette::GambleStep});
  t.AddAll(l.ReelHighlight, {Look::Highlight, Palette::Highlight});
  t.Add(&l.VortaneText, {Look::Title, Palette::Title});

  t.Add(&l.LCDText, {Look::DotDisplay, Palette::None, 0, {}, 26});
  t.Add(&l.HiLoText, {Look::DotDisplay, Palette::None, 0, {}, 2});
  for (const Label* caption :
       {&l.Hold1ButtonText, &l.Hold2ButtonText, &l.Hold3ButtonText, &l.CollectButtonText, &l.StartButtonText,
        &l.HiButtonText, &l.LoButtonText, &l.StepButtonText, &l.BoardCollectText, &l.CreditsText, &l.RateText,
        &l.CreditsCloseText, &l.PrivacyPolicyText, &l.DeveloperPageText, &l.RateButtonText, &l.OtherGameText,
        &l.RateCloseText}) {
    t.Add(caption, {Look::Caption});
  }
  t.Add(&l.PlaysText, {Look::Counter});
  t.Add(&l.BankText, {Look::Counter});
  t.Add(&l.CreditsCanvas, {Look::PanelCard});
  t.Add(&l.RateMyAppCanvas, {Look::PanelCard});
  for (const auto* reel : {&l.Reel1, &l.Reel2, &l.Reel3}) t.AddAll(*reel, {Look::ReelSymbol});
  return t;
}

}  // namespace

std::vector<EntryRole> RolesOf(const ScreenLayout& layout) {
  const Table table = TableOf(layout);
  std::vector<EntryRole> roles;
  roles.reserve(layout.entries().size());
  for (const ControlEntry& e : layout.entries()) {
    const ControlRole* role = table.Find(e.control);
    roles.push_back(role != nullptr ? EntryRole{true, *role} : EntryRole{});
  }
  return roles;
}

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
      return {&reel.alphaFull, &reel.alphaHalf};
    case Palette::None:
      break;
  }
  return {nullptr, nullptr};
}

bool IsLit(Palette palette, const Color& color, const Game& game) {
  const ColourPair pair = ColoursOf(palette, game);
  return pair.lit == nullptr || color == *pair.lit;
}

}  // namespace ft::view
