#include "shell/screen_layout.h"

#include <array>

#include "shell/text_format.h"

namespace ft {

std::string_view SymbolName(int code) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "Cherry", "Lemon", "Orange", "Plum", "Straw", "Melon", "Bell", "Bar", "Seven", "Diamond"};
  return code >= 1 && code <= 10 ? kNames[code - 1] : std::string_view{};
}

ScreenLayout::ScreenLayout() {
  entries_.reserve(400);
  AddEntries();
  AddBindings();
  WriteCaptions();
  PaintUnlitLamps();
  PlaceSymbolImages();
}

// Until the game first lights them, the buttons show as unlit lamps and the
// step lamps as off; the message line and the hi-lo number glow amber like a
// machine's dot-matrix display.
void ScreenLayout::PaintUnlitLamps() {
  constexpr Color kButtonOff{0.8f, 0, 0, 1};
  constexpr Color kStepLampOff{0, 0.6f, 0, 1};
  constexpr Color kDotMatrixAmber{1, 0.55f, 0.1f, 1};
  for (Button* b : {&StartButton, &Hold1Button, &Hold2Button, &Hold3Button, &CollectButton, &HiButton,
                    &LoButton, &StepButton, &BoardCollectButton}) {
    b->image.color = kButtonOff;
  }
  for (Label* l : {&Step1Text, &Step2Text, &Step3Text}) l->color = kStepLampOff;
  LCDText.color = kDotMatrixAmber;
  HiLoText.color = kDotMatrixAmber;
}

void ScreenLayout::Add(std::string name, ControlKind kind, void* control, Rect rect, PanelId panel) {
  entries_.push_back(ControlEntry{std::move(name), kind, control, rect, panel});
}

const ControlEntry* ScreenLayout::Find(std::string_view name) const {
  for (const ControlEntry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

void ScreenLayout::Bind(const Button& button, std::initializer_list<Operation> operations, PanelId panel) {
  bindings_.push_back(Binding{&button, std::vector<Operation>(operations), panel});
}

// Start also stops whatever is running on the reels or the message line; the
// machine's Collect also takes what is on offer; one press does one thing
// (see Binding).
void ScreenLayout::AddBindings() {
  Bind(StartButton, {Operation::SpinReels, Operation::BonusStop, Operation::BigShotStop,
                     Operation::CashFlashStop, Operation::StoppaFruitStop, Operation::PickAWinSpinAgain});
  Bind(CollectButton,
       {Operation::CancelHold, Operation::ShowCredits, Operation::TakePickAWin, Operation::CollectTrail});
  Bind(Hold1Button, {Operation::NudgeReel1});
  Bind(Hold2Button, {Operation::NudgeReel2});
  Bind(Hold3Button, {Operation::NudgeReel3});
  Bind(HiButton, {Operation::GambleHi});
  Bind(LoButton, {Operation::GambleLo});
  Bind(StepButton, {Operation::StepHiLo});
  Bind(BoardCollectButton, {Operation::CollectTrail});
  for (int k = 0; k < 10; ++k) {
    Bind(Exchange1[k], {SwapTrailOperation(k + 1)});
    Bind(Exchange2[k], {SwapTrailOperation(k + 11)});
  }
  Bind(PrivacyPolicyButton, {Operation::PrivacyPolicy}, PanelId::Credits);
  Bind(DeveloperPageButton, {Operation::QuenwickLink}, PanelId::Credits);
  Bind(CreditsCloseButton, {Operation::HideCredits}, PanelId::Credits);
  Bind(RateButton, {Operation::RateMyApp}, PanelId::RateMyApp);
  Bind(OtherGameButton, {Operation::VortaneApp}, PanelId::RateMyApp);
  Bind(RateCloseButton, {Operation::HideRateMyApp}, PanelId::RateMyApp);
}

// The fixed captions; the trail steps' captions are the board's, which
// writes them from its prize tables when it is made.
void ScreenLayout::WriteCaptions() {
  VortaneText.text = "FRUIT TRAILS JACKPOT £100";
  HiButtonText.text = "HI";
  LoButtonText.text = "LO";
  StepButtonText.text = "STEP";
  BoardCollectText.text = "COLLECT";
  StartButtonText.text = "START";
  Step1Text.text = "1";
  Step2Text.text = "2";
  Step3Text.text = "3";
  CreditsText.text = "FRUIT TRAILS  BY THE FRUIT TRAILS TEAM";
  PrivacyPolicyText.text = "PRIVACY POLICY";
  DeveloperPageText.text = "MORE FROM THE DEVELOPER";
  CreditsCloseText.text = "CLOSE";
  RateText.text = "ENJOYING FRUIT TRAILS?";
  RateButtonText.text = "RATE THIS GAME";
  OtherGameText.text = "PLAY VORTANE";
  RateCloseText.text = "NOT NOW";
}

float ScreenLayout::RestingY(int position) {
  // 26 images one pitch apart, kept between -575 and 1925: the window that
  // the wrap lines leave them in at rest.
  float y = kWinLineY + static_cast<float>(position - 1) * kSymbolPitch;
  if (y > 1925) y -= kStripLength * kSymbolPitch;
  return y;
}

void ScreenLayout::PlaceSymbolImages() {
  for (int reel = 1; reel <= 3; ++reel) {
    std::array<Image, kStripLength>& images = ReelImages(reel);
    for (int i = 0; i < kStripLength; ++i) images[i].position = {0, RestingY(i + 1)};
  }
}

const Binding* ScreenLayout::BindingOf(const Button& button) const {
  for (const Binding& b : bindings_) {
    if (b.button == &button) return &b;
  }
  return nullptr;
}

const Panel* ScreenLayout::PanelOf(PanelId id) const {
  switch (id) {
    case PanelId::Credits:
      return &CreditsCanvas;
    case PanelId::RateMyApp:
      return &RateMyAppCanvas;
    case PanelId::None:
      break;
  }
  return nullptr;
}

bool ScreenLayout::PanelShowing(PanelId id) const {
  const Panel* p = PanelOf(id);
  return p == nullptr || p->visible;
}

}  // namespace ft
