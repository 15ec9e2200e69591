// The cash features on the reels: Spin A Win, Pick A Win, Hidden Cash, Cash
// Flash and Stoppa Fruit, and the guided spin that lands a chosen line.

#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"
#include "shell/text_format.h"

namespace ft {

namespace {

// One of the nine highlight cells, whatever was written to the index.
constexpr int WrapCell(int cell) { return cell >= 0 && cell < 9 ? cell : 0; }

}  // namespace

void ReelControllerScript::StartGuidedSpin() {
  collectButton->image.color = redDark;
  startButton->image.color = redDark;
  spinLength1 = spinLength2 = spinLength3 = kGuidedRunSteps;
  currentSpin1 = currentSpin2 = currentSpin3 = 0;
}

// Each reel runs its length a step a frame, then jumps forward to its target
// in one frame. True once every reel has run and stands on its target.
bool ReelControllerScript::GuidedSpin(int target1, int target2, int target3) {
  const int targets[3] = {target1, target2, target3};
  bool landed = true;
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    const auto target = static_cast<float>(targets[n - 1]);
    if (r.currentSpin < r.spinLength) {
      RunReelOneStep(n);
    } else {
      for (int i = 0; r.position != target && i < kMostStepsToAnyPosition; ++i) MoveReel(n);
    }
    landed = landed && r.currentSpin == r.spinLength && r.position == target;
  }
  return landed;
}

void ReelControllerScript::SpinAWinStart() {
  spinAWinAmount = Draw(1, 3);
  spinAWinReelPos = kLineUpPosition[spinAWinAmount];  // Cherries, Lemons or Oranges
  StartGuidedSpin();
  shared_.gameState = GameState::SpinAWin;
}

// The landed line is judged like a spin's, which offers the cash trail.
void ReelControllerScript::SpinAWin() {
  if (!GuidedSpin(spinAWinReelPos, spinAWinReelPos, spinAWinReelPos)) return;
  CheckWin();
  reel1End = reel2End = reel3End = 0;
}

void ReelControllerScript::PickAWinStart() {
  pickAWinAmount = Draw(3, 7);
  pickAWinReelPos = kLineUpPosition[pickAWinAmount];  // a line worth £5 to £30
  StartGuidedSpin();
  shared_.pickAWinSpins = SaturatingSub(shared_.pickAWinSpins, 1);
  shared_.gameState = GameState::PickAWin;
}

// With no spins left the landing is taken by itself.
void ReelControllerScript::PickAWinSpin() {
  if (!GuidedSpin(pickAWinReelPos, pickAWinReelPos, pickAWinReelPos)) return;
  reel1End = reel2End = reel3End = 0;
  shared_.gameState = GameState::PickAWinChoose;
  if (shared_.pickAWinSpins < 1) TakePickAWin();
}

bool ReelControllerScript::PickAWinChoiceWouldAct() const {
  return shared_.gameState == GameState::PickAWinChoose;
}

void ReelControllerScript::TakePickAWin() {
  if (!PickAWinChoiceWouldAct()) return;
  addToBank = kSymbolValue[SymbolAt(1, SaturatingSub(pickAWinReelPos, 1))];  // the value of the line landed
  Sounds().WinCashSound();
  shared_.gameState = GameState::AddToBank;
}

void ReelControllerScript::PickAWinSpinAgain() {
  if (!PickAWinChoiceWouldAct()) return;
  PickAWinStart();
}

// The amounts are never shown: the player picks a reel blind.
void ReelControllerScript::HiddenCash() { SetMessage("PICK A REEL!"); }

// Three amounts change about once a second; the twelfth change stops them.
void ReelControllerScript::cashFlash() {
  cashFlashTimer += Dt();
  if (cashFlashTimer > 1) {
    cashFlash1 = Draw(1, 3);
    cashFlash2 = Draw(1, 3);
    cashFlash3 = Draw(1, 3);
    cashFlashTimer = 0;
    Sounds().PickSound();
    if (trailController->TakePickerDraw() <= 0) CashFlashStop();
  }
  lcdText->text =
      MessageBuilder().Add("£").Add(cashFlash1).Add("  £").Add(cashFlash2).Add("  £").Add(cashFlash3).view();
}

bool ReelControllerScript::CashFlashStopWouldAct() const { return shared_.gameState == GameState::CashFlash; }

void ReelControllerScript::CashFlashStop() {
  if (!CashFlashStopWouldAct()) return;
  Sounds().WinCashSound();
  addToBank = SaturatingAdd(SaturatingAdd(cashFlash1, cashFlash2), cashFlash3);
  shared_.gameState = GameState::AddToBank;
}

// A highlight jumps at random over the nine cells in view, at most fifteen
// times a second; the rows under the cells are read afresh every frame.
void ReelControllerScript::StoppaFruit() {
  reelHighlightTimer += 15 * Dt();
  if (reelHighlightTimer > 1) {
    reelHighlightValue = Draw(0, 8);
    for (Image* h : reelHighlight) h->color = alphaFull;
    reelHighlight[WrapCell(reelHighlightValue)]->color = alphaHalf;
    reelHighlightTimer = 0;
    Sounds().PickSound();
  }
  for (int n = 1; n <= 3; ++n) {
    int p = StripPosition(Reel(n).position);
    stoppaPos[n - 1] = p >= kStripLength ? 0 : p;             // the row drawn above the win line
    stoppaPos[n + 2] = p - 1;                                 // the win line
    stoppaPos[n + 5] = p - 2 < 0 ? kStripLength - 1 : p - 2;  // the row drawn below it
  }
}

bool ReelControllerScript::StoppaFruitStopWouldAct() const {
  return shared_.gameState == GameState::StoppaFruit;
}

void ReelControllerScript::StoppaFruitStop() {
  if (!StoppaFruitStopWouldAct()) return;
  int cell = WrapCell(reelHighlightValue);
  stoppaFruitCheck = stoppaPos[cell];
  int code = SymbolAt(cell % 3 + 1, stoppaFruitCheck);
  stoppaFruitCashWin = kSymbolValue[code];
  addToBank = stoppaFruitCashWin;
  Sounds().WinCashSound();
  shared_.gameState = GameState::AddToBank;
}

}  // namespace ft
