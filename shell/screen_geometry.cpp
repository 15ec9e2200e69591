// Where every control of the machine sits on the portrait 1080 x 1920 screen:
// the feature board at the top, the reels in the middle, the message line and
// the buttons at the bottom.

#include <string>

#include "shell/screen_layout.h"

namespace ft {

namespace {

// The board: three ladders of 16 steps, step 1 at the bottom.
constexpr float kStepTop = 70;    // top of step 16
constexpr float kStepPitch = 48;  // one step of a ladder
constexpr float kStepHeight = 42;
constexpr Rect kTrailColumn[3] = {{20, 0, 270, 0}, {365, 0, 210, 0}, {790, 0, 270, 0}};
constexpr Rect kExchangeColumn[2] = {{297, 0, 62, 0}, {722, 0, 62, 0}};
constexpr float kSymbolColumnX = 582;  // three symbol lamps beside the cash trail
constexpr float kSymbolLampSize = 40;

float StepY(int step) { return kStepTop + static_cast<float>(16 - step) * kStepPitch; }

Rect StepRect(int trail, int step) {
  Rect c = kTrailColumn[trail - 1];
  return {c.x, StepY(step), c.w, kStepHeight};
}

// The reels: three windows of three rows, the win line in the middle row.
constexpr float kReelTop = 1040;
constexpr float kReelRowHeight = 140;
constexpr float kReelWidth = 300;
constexpr float kReelX[3] = {45, 390, 735};

}  // namespace

Rect ScreenLayout::ReelWindow(int reel) const {
  return {kReelX[reel - 1], kReelTop, kReelWidth, kReelRowHeight * 3};
}

void ScreenLayout::AddEntries() {
  // The board's title label, lit during the jackpot animation.
  Add("VortaneText", ControlKind::Label, &VortaneText, {20, 8, 1040, 54});

  for (int t = 1; t <= 3; ++t) {
    for (int k = 1; k <= 16; ++k) {
      std::string name = "Trail" + std::to_string(t) + "_" + std::to_string(k);
      if (k <= 5) {
        Add(name, ControlKind::Image, &TrailStepImage(t, k), StepRect(t, k));
      } else {
        Add(name, ControlKind::Label, &TrailStepLabel(t, k), StepRect(t, k));
      }
    }
  }
  for (int g = 1; g <= 10; ++g) {
    for (int i = 1; i <= 3; ++i) {
      std::string name = std::string(SymbolName(g)) + std::to_string(i);
      float x = kSymbolColumnX + static_cast<float>(i - 1) * (kSymbolLampSize + 4);
      // Each group stands beside the cash-trail step that its line of three starts.
      float y = StepY(g + 5) + (kStepHeight - kSymbolLampSize) / 2;
      Add(name, ControlKind::Image, &SymbolLamps[g - 1][i - 1], {x, y, kSymbolLampSize, kSymbolLampSize});
    }
  }
  for (int k = 0; k < 10; ++k) {
    float y = StepY(6 + k);
    Add("Exchange1[" + std::to_string(k) + "]", ControlKind::Button, &Exchange1[k],
        {kExchangeColumn[0].x, y, kExchangeColumn[0].w, kStepHeight});
    Add("Exchange2[" + std::to_string(k) + "]", ControlKind::Button, &Exchange2[k],
        {kExchangeColumn[1].x, y, kExchangeColumn[1].w, kStepHeight});
  }

  // The gamble panel under the ladders.
  constexpr float kGambleY = 860;
  Add("Step1Text", ControlKind::Label, &Step1Text, {20, kGambleY, 80, 50});
  Add("Step2Text", ControlKind::Label, &Step2Text, {110, kGambleY, 80, 50});
  Add("Step3Text", ControlKind::Label, &Step3Text, {200, kGambleY, 80, 50});
  Add("HiButton", ControlKind::Button, &HiButton, {300, kGambleY, 150, 100});
  Add("HiButtonText", ControlKind::Label, &HiButtonText, {300, kGambleY, 150, 100});
  Add("HiLoText", ControlKind::Label, &HiLoText, {465, kGambleY, 150, 100});
  Add("LoButton", ControlKind::Button, &LoButton, {630, kGambleY, 150, 100});
  Add("LoButtonText", ControlKind::Label, &LoButtonText, {630, kGambleY, 150, 100});
  Add("StepButton", ControlKind::Button, &StepButton, {20, kGambleY + 56, 260, 44});
  Add("StepButtonText", ControlKind::Label, &StepButtonText, {20, kGambleY + 56, 260, 44});
  Add("BoardCollectButton", ControlKind::Button, &BoardCollectButton, {800, kGambleY, 260, 100});
  Add("BoardCollectText", ControlKind::Label, &BoardCollectText, {800, kGambleY, 260, 100});

  // The reels and the nine highlight cells over them.
  AddSymbolImages(1, Reel1);
  AddSymbolImages(2, Reel2);
  AddSymbolImages(3, Reel3);
  for (int i = 0; i < 9; ++i) {
    int reel = i % 3 + 1;
    int row = i / 3;  // 0: the row above the win line, 1: the win line, 2: the row below
    Rect w = ReelWindow(reel);
    Add("ReelHighlight[" + std::to_string(i) + "]", ControlKind::Image, &ReelHighlight[i],
        {w.x, w.y + static_cast<float>(row) * kReelRowHeight, w.w, kReelRowHeight});
  }

  // The message line, the counters and the machine's buttons.
  Add("LCDText", ControlKind::Label, &LCDText, {40, 1500, 1000, 96});
  Add("PlaysText", ControlKind::Label, &PlaysText, {40, 1610, 480, 60});
  Add("BankText", ControlKind::Label, &BankText, {560, 1610, 480, 60});
  Button* holds[3] = {&Hold1Button, &Hold2Button, &Hold3Button};
  Label* holdTexts[3] = {&Hold1ButtonText, &Hold2ButtonText, &Hold3ButtonText};
  for (int n = 0; n < 3; ++n) {
    Rect r{kReelX[n] + 30, 1690, kReelWidth - 60, 100};
    Add("Hold" + std::to_string(n + 1) + "Button", ControlKind::Button, holds[n], r);
    Add("Hold" + std::to_string(n + 1) + "ButtonText", ControlKind::Label, holdTexts[n], r);
  }
  Add("CollectButton", ControlKind::Button, &CollectButton, {45, 1810, 440, 96});
  Add("CollectButtonText", ControlKind::Label, &CollectButtonText, {45, 1810, 440, 96});
  Add("StartButton", ControlKind::Button, &StartButton, {595, 1810, 440, 96});
  Add("StartButtonText", ControlKind::Label, &StartButtonText, {595, 1810, 440, 96});

  // The two panels, drawn over everything while shown.
  Add("CreditsCanvas", ControlKind::Panel, &CreditsCanvas, {90, 420, 900, 1000});
  Add("CreditsText", ControlKind::Label, &CreditsText, {130, 460, 820, 500}, PanelId::Credits);
  Add("PrivacyPolicyButton", ControlKind::Button, &PrivacyPolicyButton, {130, 1000, 820, 100},
      PanelId::Credits);
  Add("PrivacyPolicyText", ControlKind::Label, &PrivacyPolicyText, {130, 1000, 820, 100}, PanelId::Credits);
  Add("DeveloperPageButton", ControlKind::Button, &DeveloperPageButton, {130, 1120, 820, 100},
      PanelId::Credits);
  Add("DeveloperPageText", ControlKind::Label, &DeveloperPageText, {130, 1120, 820, 100}, PanelId::Credits);
  Add("CreditsCloseButton", ControlKind::Button, &CreditsCloseButton, {130, 1260, 820, 100},
      PanelId::Credits);
  Add("CreditsCloseText", ControlKind::Label, &CreditsCloseText, {130, 1260, 820, 100}, PanelId::Credits);

  Add("RateMyAppCanvas", ControlKind::Panel, &RateMyAppCanvas, {90, 520, 900, 800});
  Add("RateText", ControlKind::Label, &RateText, {130, 560, 820, 260}, PanelId::RateMyApp);
  Add("RateButton", ControlKind::Button, &RateButton, {130, 860, 820, 100}, PanelId::RateMyApp);
  Add("RateButtonText", ControlKind::Label, &RateButtonText, {130, 860, 820, 100}, PanelId::RateMyApp);
  Add("OtherGameButton", ControlKind::Button, &OtherGameButton, {130, 980, 820, 100}, PanelId::RateMyApp);
  Add("OtherGameText", ControlKind::Label, &OtherGameText, {130, 980, 820, 100}, PanelId::RateMyApp);
  Add("RateCloseButton", ControlKind::Button, &RateCloseButton, {130, 1140, 820, 100}, PanelId::RateMyApp);
  Add("RateCloseText", ControlKind::Label, &RateCloseText, {130, 1140, 820, 100}, PanelId::RateMyApp);
}

void ScreenLayout::AddSymbolImages(int reel, std::array<Image, kStripLength>& images) {
  for (int i = 0; i < kStripLength; ++i) {
    Add("Reel" + std::to_string(reel) + "[" + std::to_string(i) + "]", ControlKind::SymbolImage, &images[i],
        {0, 0, kReelWidth, kReelRowHeight});
    entries_.back().reel = reel;
  }
  firstSymbolEntry_[static_cast<std::size_t>(reel - 1)] = entries_.size() - kStripLength;
}

}  // namespace ft
